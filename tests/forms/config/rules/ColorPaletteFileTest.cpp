// The colour palette file: its exact layout, a round trip through a palette, and the files the
// reader refuses as a whole, each naming its line.
#include "forms/config/rules/ColorPaletteFile.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Exception.h"
#include "Quorix/Utils/Text.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <iterator>

using namespace Quorix;

namespace {

// A file with the data lines, and the info lines after the version.
QByteArray PaletteText(const QString& data, const QString& info = {})
{
    return (QStringLiteral("[Info]\r\nVersion=1\r\n") + info + QStringLiteral("[Data]\r\n") + data).toUtf8();
}

TEST(ColorPaletteFile, IsWrittenWithByteOrderMarkCrLfAndOneLinePerEntry)
{
    TColorPalettes palettes(16);
    palettes.FactoryDefaults();
    palettes.Item(1).SetRemark(QStringLiteral("Hall"));
    for (int i = 0; i < 16; ++i)
        palettes.Item(i).SetWhite(uint8_t(i * 17));
    const QByteArray written = WritePaletteFile(&palettes);
    // The whites, which the data lines have no field for, are one key of the info section.
    ASSERT_TRUE(written.startsWith("\xEF\xBB\xBF[Info]\r\nVersion=1\r\n"
                                   "White=0,17,34,51,68,85,102,119,136,153,170,187,204,221,238,255\r\n"
                                   "[Data]\r\n0;254;0;0;63;Red;\r\n1;254;40;0;127;Red-orange;Hall\r\n"));
    const TColorPalette& last = palettes.Item(15);
    EXPECT_TRUE(written.endsWith(QStringLiteral("\r\n15;%1;%2;%3;%4;%5;\r\n")
                                     .arg(last.Red()).arg(last.Green()).arg(last.Blue()).arg(last.Saturation())
                                     .arg(last.Name()).toUtf8()));
    EXPECT_EQ(WritePaletteFile(nullptr), QByteArray("\xEF\xBB\xBF[Info]\r\nVersion=1\r\n[Data]\r\n"));
}

TEST(ColorPaletteFile, AThirtyTwoEntryPaletteComesBackWithItsFixedEntries)
{
    TColorPalettes saved(32);
    saved.FactoryDefaults();
    saved.Item(0).SetInitial(QStringLiteral("Dark"), 5, 1, 2, 3, 0);
    saved.Item(31).SetInitial(QStringLiteral("Glow"), 6, 4, 5, 6, 0);
    saved.Item(7).SetRemark(QStringLiteral("Kitchen ë"));
    saved.Item(7).SetWhite(33);
    TColorPalettes loaded(32);
    loaded.FactoryDefaults();
    loaded.Item(7).SetWhite(99);
    loaded.Item(8).SetWhite(98);
    ApplyPaletteFile(loaded, ReadPaletteFile(WritePaletteFile(&saved), 32));
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.Item(i).Name(), saved.Item(i).Name());
        EXPECT_EQ(loaded.Item(i).GetColor(), saved.Item(i).GetColor());
        EXPECT_EQ(loaded.Item(i).Saturation(), saved.Item(i).Saturation());
        EXPECT_EQ(loaded.Item(i).Remark(), saved.Item(i).Remark());
        EXPECT_EQ(loaded.Item(i).CanEdit(), saved.Item(i).CanEdit());
        EXPECT_EQ(loaded.Item(i).White(), saved.Item(i).White());
    }
    EXPECT_EQ(loaded.Item(7).White(), 33);

    // A file without whites leaves every entry's white as it is.
    ApplyPaletteFile(loaded, ReadPaletteFile(PaletteText(QStringLiteral("7;1;2;3;4;Sea;\r\n8;1;2;3;4;Sky;\r\n")), 32));
    EXPECT_EQ(loaded.Item(7).Name(), "Sea");
    EXPECT_EQ(loaded.Item(7).White(), 33);
    EXPECT_EQ(loaded.Item(8).White(), 0);
}

// Names and remarks from a project or a module may hold what a data line's field cannot: ";", a
// line break, blanks at their ends. They come back whole (a name as a module holds it); a reader
// that knows only the data lines reads them with "," for ";" and a blank for a line break, and each
// line keeps its seven fields.
TEST(ColorPaletteFile, NamesAndRemarksComeBackWhole)
{
    const struct
    {
        QString Text;
        QString Field;
    } texts[] = {
        {QStringLiteral("Warm;soft"), QStringLiteral("Warm,soft")},
        {QStringLiteral(";a;b;"), QStringLiteral(",a,b,")},
        {QStringLiteral("Hall\r\nstairs"), QStringLiteral("Hall  stairs")},
        {QStringLiteral("Cr\rLf\n"), QStringLiteral("Cr Lf")},
        {QStringLiteral(" Sea "), QStringLiteral("Sea")},
        {QStringLiteral("50%;%3B"), QStringLiteral("50%,%3B")},
        {QStringLiteral("Zee \u00EB;\U0001F30A"), QStringLiteral("Zee \u00EB,\U0001F30A")},
        {QStringLiteral("Plain"), QStringLiteral("Plain")},
    };
    TColorPalettes saved(16);
    saved.FactoryDefaults();
    for (int i = 0; i < int(std::size(texts)); ++i) {
        saved.Item(i).SetName(texts[i].Text);
        saved.Item(15 - i).SetRemark(texts[i].Text);
    }
    const QByteArray file = WritePaletteFile(&saved);
    TColorPalettes loaded(16);
    loaded.FactoryDefaults();
    ApplyPaletteFile(loaded, ReadPaletteFile(file, 16));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(loaded.Item(i).Name(), StorableText(saved.Item(i).Name())) << i;
        EXPECT_EQ(loaded.Item(i).Remark(), saved.Item(i).Remark()) << i;
    }

    // Without the keys of the info section, as other readers see the file.
    QStringList lines = QString::fromUtf8(file).split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Name")) || line.startsWith(QLatin1String("Remark")); });
    const QStringList data = lines.mid(lines.indexOf(QStringLiteral("[Data]")) + 1, 16);
    for (const QString& line : data)
        EXPECT_EQ(line.count(QLatin1Char(';')), 6) << line.toStdString();
    const auto plain = ReadPaletteFile(lines.join(QStringLiteral("\r\n")).toUtf8(), 16);
    ASSERT_EQ(plain.size(), 16u);
    for (int i = 0; i < int(std::size(texts)); ++i) {
        EXPECT_EQ(plain[std::size_t(i)].Name, texts[i].Field) << i;
        EXPECT_EQ(plain[15 - std::size_t(i)].Remark, texts[i].Field) << i;
    }

    // A data line edited by hand since is read as it stands.
    const QByteArray edited = QString::fromUtf8(file).replace(QStringLiteral(";Warm,soft;"), QStringLiteral(";Cold;")).toUtf8();
    EXPECT_EQ(ReadPaletteFile(edited, 16)[0].Name, QStringLiteral("Cold"));
}

TEST(ColorPaletteFile, ReadsFieldsAsTheyAreWritten)
{
    // Blanks around fields are trimmed, the info section and blank lines are passed over, fields
    // past the seventh are ignored: a ";" in a name splits the line there.
    const auto entries = ReadPaletteFile(PaletteText(QStringLiteral(" 3 ; 1;2 ;3; 127 ; Sea ; Blue;\r\n\r\n"
                                                                    "4;0;0;0;200;Sun;set;extra\r\n[Info]\r\n5;x\r\n")),
                                         16);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (TPaletteFileEntry{3, 1, 2, 3, 127, QStringLiteral("Sea"), QStringLiteral("Blue"), std::nullopt}));
    EXPECT_EQ(entries[1], (TPaletteFileEntry{4, 0, 0, 0, 200, QStringLiteral("Sun"), QStringLiteral("set"), std::nullopt}));

    // A saturation of 128 or more keeps the entry's own.
    TColorPalettes palettes(16);
    palettes.FactoryDefaults();
    palettes.Item(4).SetSaturation(9);
    ApplyPaletteFile(palettes, entries);
    EXPECT_EQ(palettes.Item(4).Saturation(), 9);
    EXPECT_EQ(palettes.Item(3).Saturation(), 127);
}

TEST(ColorPaletteFile, RefusesABadLineNamingIt)
{
    const struct
    {
        const char* Data;
        int Size;
        const char* Message;
    } cases[] = {
        {"0;1;2;3;4;a\r\n", 16, "Line 4 of the palette file: a palette entry has 7 fields"},
        {"0;1;2;3;4;a;b\r\n16;1;2;3;4;a;b\r\n", 16, "Line 5 of the palette file: the palette has no entry \"16\""},
        {"-1;1;2;3;4;a;b\r\n", 32, "Line 4 of the palette file: the palette has no entry \"-1\""},
        {"x;1;2;3;4;a;b\r\n", 32, "the palette has no entry \"x\""},
        {"0;256;2;3;4;a;b\r\n", 16, "Line 4 of the palette file: \"256\" is not a whole number from 0 to 255"},
        {"0;1;2.5;3;4;a;b\r\n", 16, "\"2.5\" is not a whole number"},
        {"0;1;2;;4;a;b\r\n", 16, "\"\" is not a whole number"},
        {"0;1;2;3;-4;a;b\r\n", 16, "\"-4\" is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Data);
        try {
            ReadPaletteFile(PaletteText(QString::fromUtf8(c.Data)), c.Size);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(ReadPaletteFile("0;1;2;3;4;a;b\r\n", 16), Exception);

    // Whites of another count, or one that is no whole number from 0 to 255, and a whole name or
    // remark of an entry the palette lacks refuse the file.
    const QString sixteen = QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,");
    const struct
    {
        QString Info;
        const char* Message;
    } whites[] = {
        {QStringLiteral("White=1,2,3\r\n"), "Line 3 of the palette file: \"White\" holds 3 values where the palette has 16"},
        {QStringLiteral("White=\r\n"), "\"White\" holds 1 value where the palette has 16"},
        {QStringLiteral("White=") + sixteen + QStringLiteral("15,16\r\n"), "holds 17 values"},
        {QStringLiteral("White=") + sixteen + QStringLiteral("256\r\n"), "\"256\" is not a whole number from 0 to 255"},
        {QStringLiteral("White=") + sixteen + QStringLiteral("-1\r\n"), "\"-1\" is not a whole number"},
        {QStringLiteral("White=") + sixteen + QStringLiteral("x\r\n"), "\"x\" is not a whole number"},
        {QStringLiteral("Name16=a%3Bb\r\n"), "Line 3 of the palette file: the palette has no entry \"16\""},
        {QStringLiteral("Remark99999999999=b\r\n"), "the palette has no entry \"99999999999\""},
    };
    for (const auto& c : whites) {
        SCOPED_TRACE(c.Info.toStdString());
        try {
            ReadPaletteFile(PaletteText(QStringLiteral("0;1;2;3;4;a;b\r\n"), c.Info), 16);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.Message().toStdString();
        }
    }
    // A field of any length is quoted in short.
    const QString quoted = QLatin1Char('"') + QString(40, u'7') + QStringLiteral("\u2026\"");
    const struct
    {
        QString Data;
        QString Message;
    } longFields[] = {
        {QString(1 << 20, u'7') + QStringLiteral(";1;2;3;4;a;b\r\n"),
         QStringLiteral("the palette has no entry ") + quoted},
        {QStringLiteral("0;") + QString(1 << 20, u'7') + QStringLiteral(";2;3;4;a;b\r\n"),
         quoted + QStringLiteral(" is not a whole number from 0 to 255")},
    };
    for (const auto& c : longFields) {
        try {
            ReadPaletteFile(PaletteText(c.Data), 16);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Line 4 of the palette file: ") + c.Message))
                << e.Message().left(200).toStdString();
        }
    }
    const auto read = ReadPaletteFile(PaletteText(QStringLiteral("2;1;2;3;4;a;b\r\n"),
                                                  QStringLiteral(" White = ") + sixteen + QStringLiteral(" 15 \r\n")),
                                      16);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].White, 2);
}

} // namespace
