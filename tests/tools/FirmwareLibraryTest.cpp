#include "Quorix/Firmware/Loader.h"
#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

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

// Each image is checked as the program will load it: one that the program would skip or load
// short refuses the whole library, naming the file and what is wrong with it, and the library made
// before stays as it was.
TEST(FirmwareLibraryTool, AnImageTheProgramWouldSkipOrLoadShortStopsTheLibrary)
{
    const auto text = [](TModuleType type, uint16_t build, int processorNumber = 0) {
        return SyntheticFirmware(ModuleTypeInfo(type).Processors[std::size_t(processorNumber)], type, build);
    };
    const QByteArray relays = HexText(text(TModuleType::KMQ48, 0x2320));
    // Cut at a line boundary: the end-of-file record and the last two data records are gone; the
    // build bytes, early in the text, are still there.
    QList<QByteArray> lines = relays.split('\n');
    lines.resize(lines.size() - 4);
    const QByteArray cut = lines.join('\n') + '\n';
    THexBytes noBuild = text(TModuleType::KMQ10, 0x1112);
    noBuild.erase(0x200004);
    const QByteArray analogMain = HexText(text(TModuleType::KMQ46, 0x2120));
    THexBytes analogSecond = text(TModuleType::KMQ46, 0x0102, 1);
    analogSecond.erase(0xF003FF);

    struct Row
    {
        const char* Case;
        std::vector<std::pair<QString, QByteArray>> Images;
        QString Error;
    };
    const Row rows[] = {
        {"cut short", {{"KMQ48", cut}},
         "KMQ48.hex: The HEX text does not end with its end-of-file record: it is not whole."},
        {"another processor's image", {{"KMQ10", relays}}, "KMQ10.hex: Could not find data for Addr 2097156"},
        {"no build bytes", {{"KMQ10", HexText(noBuild)}}, "KMQ10.hex: Could not find data for Addr 2097156"},
        {"one of two images broken", {{"KMQ46_QUORIX", analogMain}, {"KMQ46_AD", HexText(analogSecond)}},
         "KMQ46_AD.hex: Could not find data for Addr 15729663"},
        {"one of two images alone", {{"KMQ46_QUORIX", analogMain}},
         "KMQ46_QUORIX.hex: the other image of its module type, KMQ46_AD.hex, is missing; the program writes them "
         "together."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        QTemporaryDir folder;
        const QString library =
            MakeFirmwareLibrary(folder.path(), {{QStringLiteral("KMQ15"), HexText(text(TModuleType::KMQ15, 0x1219))}});
        ASSERT_FALSE(library.isEmpty());
        QFile made(library);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        const QByteArray before = made.readAll();
        made.close();
        QString errors;
        EXPECT_TRUE(MakeFirmwareLibrary(folder.path(), row.Images, &errors).isEmpty());
        EXPECT_TRUE(errors.split(QLatin1Char('\n')).contains(row.Error)) << errors.toStdString();
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        EXPECT_TRUE(made.readAll() == before) << "the library made before was replaced";
    }
}

TEST(FirmwareLibraryTool, AnImageEncipheredUnderAnotherPasswordSaysSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("images"))));
    // The text as it is, not enciphered: under the password it deciphers into noise.
    QFile plain(folder.filePath(QStringLiteral("images/KMQ15.hex")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(HexText(SyntheticFirmware(0x6047, TModuleType::KMQ15, 0x1219)));
    plain.close();
    QString errors;
    EXPECT_TRUE(MakeFirmwareLibrary(folder.path(), {}, &errors).isEmpty());
    EXPECT_EQ(errors, "KMQ15.hex: The image does not decipher into HEX text under the firmware password.\n");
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
