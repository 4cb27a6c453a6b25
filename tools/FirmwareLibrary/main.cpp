// Makes the firmware image library: a Qt binary resource file that holds every image file of a
// folder under the image's name (the file name without ".hex"). The files are Intel HEX texts
// enciphered with the library's container cipher; each one must decipher, under the password the
// program was configured with, into sound HEX records, or the library is not made.
//
//   quorix_firmware_library <rcc program> <image folder> <library file>

#include "Quorix/Encryption.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Firmware/Parser.h"
#include "Quorix/SaveFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <exception>

using namespace Quorix;

namespace {

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

// Raises when the file does not decipher into sound HEX records.
void CheckImage(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    QByteArray text;
    QBuffer plain(&text);
    plain.open(QIODevice::WriteOnly);
    TCrypt32::EncryptStream(file, plain, TEncryptionMode::emDecrypt, FirmwareLibraryPassword());
    TFirmwareParser parser; // keeps no bytes, checks every record
    parser.ParseText(text);
}

bool IsLoadedName(const QString& name)
{
    const auto& resources = FirmwareResources();
    return std::any_of(resources.begin(), resources.end(),
                       [&](const TFirmwareResource& r) { return name == QLatin1String(r.Name); });
}

QString ResourceList(const QFileInfoList& images)
{
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const QFileInfo& image : images)
        qrc += QStringLiteral("<file alias=\"%1\">%2</file>\n")
                   .arg(image.completeBaseName().toHtmlEscaped(), image.absoluteFilePath().toHtmlEscaped());
    return qrc + QStringLiteral("</qresource>\n</RCC>\n");
}

int MakeLibrary(const QString& rcc, const QString& folder, const QString& target)
{
    const QFileInfoList images =
        QDir(folder).entryInfoList({QStringLiteral("*.hex")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& image : images) {
        try {
            CheckImage(image.absoluteFilePath());
        } catch (const std::exception& e) {
            Err() << image.fileName() << ": " << QString::fromUtf8(e.what()) << Qt::endl;
            return 1;
        }
        if (!IsLoadedName(image.completeBaseName()))
            Err() << image.fileName() << ": warning: the program loads no image of this name" << Qt::endl;
    }

    QTemporaryDir work;
    QFile qrc(work.filePath(QStringLiteral("library.qrc")));
    if (!work.isValid() || !qrc.open(QIODevice::WriteOnly)
        || qrc.write(ResourceList(images).toUtf8()) < 0 || !qrc.flush()) {
        Err() << "cannot write the resource list" << Qt::endl;
        return 1;
    }
    qrc.close();
    const QString built = work.filePath(QStringLiteral("library.rcc"));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(rcc, {QStringLiteral("--binary"), QStringLiteral("--no-compress"), QStringLiteral("-o"), built,
                        qrc.fileName()});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        Err() << "rcc failed" << Qt::endl;
        return 1;
    }

    // The library is replaced only once it is complete.
    QFile source(built);
    if (!source.open(QIODevice::ReadOnly)) {
        Err() << "cannot read " << built << Qt::endl;
        return 1;
    }
    try {
        SaveWholeFile(target, source.readAll());
    } catch (const Exception& e) {
        Err() << e.Message() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        Err() << "usage: quorix_firmware_library <rcc program> <image folder> <library file>" << Qt::endl;
        return 2;
    }
    return MakeLibrary(args[1], args[2], args[3]);
}
