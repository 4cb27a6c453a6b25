/*
 * Makes a firmware library in a test's folder: each HEX text is enciphered in memory and written
 * as a .hex file to a subfolder, then an external tool packs that subfolder into one library file.
 * The call blocks until the tool ends or 60 seconds have passed.
 */
#include "support/FirmwareLibrary.h"

#include "Quorix/Encryption.h"
#include "Quorix/Firmware.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace QuorixTest {

using namespace Quorix;

QByteArray EncipherFirmware(const QByteArray& hexText)
{
    // QBuffer takes a pointer to a non-const array, so the text is copied first.
    QByteArray plain = hexText;
    QBuffer input(&plain);
    input.open(QIODevice::ReadOnly);
    QByteArray enciphered;
    QBuffer output(&enciphered);
    output.open(QIODevice::WriteOnly);
    TCrypt32::EncryptStream(input, output, TEncryptionMode::emEncrypt, FirmwareLibraryPassword());
    return enciphered;
}

QString MakeFirmwareLibrary(const QString& folder, const std::vector<std::pair<QString, QByteArray>>& images,
                            QString* errors)
{
    const QString imageFolder = folder + QStringLiteral("/images");
    QDir().mkpath(imageFolder);
    for (const auto& [name, text] : images) {
        QFile file(imageFolder + QLatin1Char('/') + name + QStringLiteral(".hex"));
        // On a failed open or write the tool never runs, and errors keeps what the caller had in
        // it.
        if (!file.open(QIODevice::WriteOnly) || file.write(EncipherFirmware(text)) < 0)
            return {};
    }
    const QString library = folder + QLatin1Char('/') + QLatin1String(FirmwareLibraryFileName);
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A tool built with the address sanitizer would exit non-zero over leaks alone, and the exit
    // code decides below.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(QUORIX_FIRMWARE_LIBRARY_TOOL), {QStringLiteral(QUORIX_RCC), imageFolder, library});
    const bool made = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (errors)
        *errors = QString::fromLocal8Bit(tool.readAllStandardError());
    return made ? library : QString();
}

} // namespace QuorixTest
