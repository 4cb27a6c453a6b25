#include "Quorix/Firmware/Loader.h"
#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The build-time tool that makes the image library from enciphered HEX files.
TEST(FirmwareLibraryTool, AnEmptyFolderGivesALibraryWithoutImages)
{
    QTemporaryDir folder;
    QString errors;
    const QString library = MakeFirmwareLibrary(folder.path(), {}, &errors);
    ASSERT_FALSE(library.isEmpty()) << errors.toStdString();
    TFirmwareLoader catalogue(library);
    EXPECT_TRUE(catalogue.Firmwares()[TModuleType::KMQ10].IsEmpty());
    EXPECT_TRUE(catalogue.LoadErrors().isEmpty());
}

TEST(FirmwareLibraryTool, AFileThatDoesNotDecipherIntoSoundRecordsStopsTheLibrary)
{
    QTemporaryDir folder;
    const QByteArray image = HexText(SyntheticFirmware(0x6047, TModuleType::KMQ10, 0x1112));
    ASSERT_FALSE(MakeFirmwareLibrary(folder.path(), {{QStringLiteral("KMQ10"), image}}).isEmpty());
    // The same text again, but not enciphered: under the password it deciphers into noise.
    QFile plain(folder.filePath(QStringLiteral("images/KMQ15.hex")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(image);
    plain.close();
    const QByteArray before = [&] {
        QFile f(folder.filePath(QLatin1String(FirmwareLibraryFileName)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QString errors;
    EXPECT_TRUE(MakeFirmwareLibrary(folder.path(), {{QStringLiteral("KMQ10"), image}}, &errors).isEmpty());
    EXPECT_TRUE(errors.startsWith(QStringLiteral("KMQ15.hex: "))) << errors.toStdString();
    // The library made before stays as it was.
    QFile after(folder.filePath(QLatin1String(FirmwareLibraryFileName)));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST(FirmwareLibraryTool, AnImageTheProgramDoesNotLoadIsPackedWithAWarning)
{
    QTemporaryDir folder;
    QString errors;
    const QByteArray image = HexText(SyntheticFirmware(0x6047, TModuleType::KMQ10, 0x1112));
    EXPECT_FALSE(MakeFirmwareLibrary(folder.path(), {{QStringLiteral("KMQ99"), image}}, &errors).isEmpty());
    EXPECT_TRUE(errors.contains(QStringLiteral("KMQ99.hex: warning"))) << errors.toStdString();
}

} // namespace
