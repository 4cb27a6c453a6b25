// Makes the firmware image library: a Qt binary resource file that holds every image file of a
// folder under the image's name (the file name without ".hex"). The files are Intel HEX texts
// enciphered with the library's container cipher. Each image is built as the program will load it
// (its name's module type, that type's processor, its build) from a whole HEX text under the
// password the program was configured with, and a module type of two images has both; otherwise
// the library is not made, and every file at fault is named.
//
//   quorix_firmware_library <rcc program> <image folder> <library file>

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Firmware/Parser.h"
#include "Quorix/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <set>

using namespace Quorix;

namespace {

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

QString ImageFileName(const QString& name)
{
    return name + QStringLiteral(".hex");
}

// Reads the image file into the parser; raises when it does not decipher into a whole HEX text.
void ParseImage(TFirmwareParser& parser, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    parser.ParseText(DecipherFirmwareText(file));
    if (!parser.EndsWithEndOfFile())
        throw Exception(QStringLiteral("The HEX text does not end with its end-of-file record: it is not whole."));
}

bool IsLoadedName(const QString& name)
{
    const auto& resources = FirmwareResources();
    return std::any_of(resources.begin(), resources.end(),
                       [&](const TFirmwareResource& r) { return name == QLatin1String(r.Name); });
}

// The complaint about each image in the folder that the program would skip, or load without the
// other image of its module type; empty when every image loads whole.
QStringList CheckImages(const QDir& folder)
{
    QStringList errors;
    TFirmwareTable table;
    BuildFirmwares(
        table, [&](const QString& name) { return folder.exists(ImageFileName(name)); },
        [&](TFirmwareParser& parser, const QString& name) { ParseImage(parser, folder.filePath(ImageFileName(name))); },
        [&](const QString& name, const QString& reason) {
            errors << ImageFileName(name) + QStringLiteral(": ") + reason;
        });

    // A module type whose processors take one image each gets them all, or none.
    std::set<TModuleType> checked;
    for (const TFirmwareResource& resource : FirmwareResources()) {
        if (!ModuleTypeInfo(resource.Type).MultiProcessor || !checked.insert(resource.Type).second)
            continue;
        QStringList present;
        QStringList missing;
        for (const TFirmwareResource& r : FirmwareResources())
            if (r.Type == resource.Type)
                (folder.exists(ImageFileName(QLatin1String(r.Name))) ? present : missing)
                    << ImageFileName(QLatin1String(r.Name));
        for (const QString& image : present)
            for (const QString& absent : missing)
                errors << image + QStringLiteral(": the other image of its module type, ") + absent
                              + QStringLiteral(", is missing; the program writes them together.");
    }
    return errors;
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
    for (const QFileInfo& image : images)
        if (!IsLoadedName(image.completeBaseName()))
            Err() << image.fileName() << ": warning: the program loads no image of this name" << Qt::endl;
    const QStringList errors = CheckImages(QDir(folder));
    for (const QString& error : errors)
        Err() << error << Qt::endl;
    if (!errors.isEmpty())
        return 1;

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
