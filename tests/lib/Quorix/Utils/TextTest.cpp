/*
 * Checks number parsing, hex formatting, splitting and conversion to bytes. The parsers differ in
 * how they report bad text: a false result, a zero, a caller's default or an exception. Splitting
 * exists in a trimming and a verbatim form. The last test pairs the strict code page conversion
 * with the function that lists the characters it refuses.
 */
#include "Quorix/Exception.h"
#include "Quorix/Utils/Text.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(Text, FormatHexWord)
{
    EXPECT_EQ(FormatHexWord(255), "00FF");
    EXPECT_EQ(FormatHexWord(0), "0000");
    // Four digits are a minimum, so larger values are not cut; a negative one shows its 32-bit
    // pattern.
    EXPECT_EQ(FormatHexWord(0x12345), "12345");
    EXPECT_EQ(FormatHexWord(-1), "FFFFFFFF");
}

TEST(Text, TryStrToInt)
{
    struct Case { const char* text; bool ok; int value; };
    // Blanks may lead but not trail, and the sign stands before the hex prefix. Hex accepts any
    // 32-bit pattern, so $FFFFFFFF is -1, while decimal text must fit the signed range.
    for (const Case& c : {Case{"12", true, 12}, Case{"-12", true, -12}, Case{"+7", true, 7}, Case{"  3", true, 3},
                          Case{"$ff", true, 255}, Case{"0x1F", true, 31}, Case{"x10", true, 16}, Case{"-$10", true, -16},
                          Case{"2147483647", true, INT_MAX}, Case{"-2147483648", true, INT_MIN},
                          Case{"$FFFFFFFF", true, -1}, Case{"2147483648", false, 0}, Case{"$100000000", false, 0},
                          Case{"", false, 0}, Case{"-", false, 0}, Case{"$", false, 0}, Case{"3 ", false, 0},
                          Case{"1e3", false, 0}, Case{"$-1", false, 0}, Case{"0x", false, 0}}) {
        int value = -99;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(ParseIntOrZero("42"), 42);
    EXPECT_EQ(ParseIntOrZero("4x"), 0);
    EXPECT_EQ(ParseHexDef("1a", -1), 26);
    // Expects bare digits: a prefix makes the text invalid and yields the default.
    EXPECT_EQ(ParseHexDef("0x1a", -1), -1);
    EXPECT_EQ(ParseHexDef("", 7), 7);
}

TEST(Text, Splitting)
{
    const QString text = " a ; b ;";
    // A separator at the end leaves an empty last part, and empty text gives one empty part, not
    // an empty list.
    EXPECT_EQ(SplitToStringList(text, ";"), QStringList({"a", "b", ""}));
    EXPECT_EQ(SplitToArray(text, ";"), QStringList({" a ", " b ", ""}));
    EXPECT_EQ(SplitToStringList("", ";"), QStringList({""}));
    EXPECT_EQ(SplitToArray("", ";"), QStringList({""}));
    EXPECT_EQ(SplitToStringList("\tx\r\n::y", "::"), QStringList({"x", "y"}));
    EXPECT_EQ(SplitToArray("abc", ""), QStringList({"abc"}));
    // Matches do not overlap: the search goes on behind each one, so "aaa" holds "aa" once.
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("aaa", "aa"), 1);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
    EXPECT_EQ(CountOccurrences("a;b;c", ";"), 2);
}

TEST(Text, StringsToBytes)
{
    // The explicit length is needed because the first byte is zero and would end the literal.
    EXPECT_EQ(StringsToBytes({"0", "255", "$7F", "0x10"}), QByteArray("\x00\xFF\x7F\x10", 4));
    EXPECT_TRUE(StringsToBytes({}).isEmpty());
    // One bad entry rejects the whole list, even after valid ones.
    for (const QStringList& bad : {QStringList{"1", "256"}, QStringList{"-1"}, QStringList{"1", "z"}}) {
        try {
            StringsToBytes(bad);
            ADD_FAILURE() << bad.join(',').toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Not a byte");
        }
    }
}

TEST(Text, TheCodePageHoldsLatin1AndNamesWhatItCannot)
{
    const QString held = QString::fromUtf16(u"aé\u00FF");
    EXPECT_EQ(ToAnsi(held), QByteArray("a\xE9\xFF"));
    EXPECT_TRUE(NonAnsiChars(held).isEmpty());
    // U+1F600 lies above U+FFFF, so QString stores it as two code units that must stay together.
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString text = held + QString::fromUtf16(u"€b") + smiley;
    EXPECT_EQ(NonAnsiChars(text), QString::fromUtf16(u"€") + smiley) << "a surrogate pair whole";
    EXPECT_THROW(ToAnsi(text), Exception);
}
