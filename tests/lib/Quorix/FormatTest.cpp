#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Quorix;

namespace {

struct TFormatCase
{
    const char* Pattern;
    std::vector<FormatArg> Args;
    const char* Text;
};

// Format takes its arguments as an initializer list; the cases hold up to two.
QString Apply(const TFormatCase& c, const QLocale& locale)
{
    switch (c.Args.size()) {
    case 0: return Format(c.Pattern, {}, locale);
    case 1: return Format(c.Pattern, {c.Args[0]}, locale);
    default: return Format(c.Pattern, {c.Args[0], c.Args[1]}, locale);
    }
}

void ExpectTexts(const std::vector<TFormatCase>& cases, const QLocale& locale)
{
    for (const TFormatCase& c : cases)
        EXPECT_EQ(Apply(c, locale).toStdString(), c.Text) << c.Pattern;
}

} // namespace

TEST(Format, GeneralNumbersSwitchToTheExponentFormAtTheOriginalsLimits)
{
    ExpectTexts({
                    // Above: more integer digits than the precision.
                    {"%.3g", {999.0}, "999"},
                    {"%.3g", {999.4}, "999"},
                    {"%.3g", {999.5}, "1E+003"},
                    {"%.3g", {1500.0}, "1.5E+003"},
                    {"%.3g", {-1500.0}, "-1.5E+003"},
                    {"%g", {1e14}, "100000000000000"},
                    {"%g", {1e15}, "1E+015"},
                    // Below: fixed down to 1E-5, after rounding to the precision.
                    {"%.3g", {0.00005}, "0.00005"},
                    {"%.3g", {-0.00005}, "-0.00005"},
                    {"%.3g", {0.00001}, "0.00001"},
                    {"%.3g", {0.0000099999}, "0.00001"},
                    {"%.3g", {0.0000099}, "9.9E-006"},
                    {"%.3g", {0.000005}, "5E-006"},
                    {"%.3g", {1.5e-20}, "1.5E-020"},
                    // Significant digits, no trailing zeros or point.
                    {"%.3g", {0.0001234}, "0.000123"},
                    {"%.3g", {2.50}, "2.5"},
                    {"%.3g", {9.996}, "10"},
                    {"%.3g", {0.0}, "0"},
                    {"%.3g", {12}, "12"},
                    {"%g", {0.1}, "0.1"},
                    {"%g", {1.0 / 3}, "0.333333333333333"},
                    {"%g", {1234567.0}, "1234567"},
                    {"%8.3g", {2.5}, "     2.5"},
                },
                QLocale::c());
}

TEST(Format, ScientificFixedAndThousands)
{
    ExpectTexts({
                    // %e: the precision counts every digit; three exponent digits at least.
                    {"%.3e", {1500.0}, "1.50E+003"},
                    {"%.2e", {-0.00012}, "-1.2E-004"},
                    {"%e", {1.5}, "1.50000000000000E+000"},
                    {"%.3e", {0.0}, "0.00E+000"},
                    {"%.2e", {1e123}, "1.0E+123"},
                    // %f: two decimals unless a precision is given; integers are numbers too.
                    {"%f", {1.5}, "1.50"},
                    {"%.1f", {-2.04}, "-2.0"},
                    {"%.0f", {2.4}, "2"},
                    {"%.3f", {1}, "1.000"},
                    {"%7.2f", {3.14159}, "   3.14"},
                    {"%n", {1234567.891}, "1,234,567.89"},
                    {"%.0n", {-1234.0}, "-1,234"},
                    {"%n", {999.0}, "999.00"},
                },
                QLocale::c());
}

TEST(Format, IntegersTextsWidthsAndIndexes)
{
    ExpectTexts({
                    {"%d", {-42}, "-42"},
                    {"%.3d", {7}, "007"},
                    {"%.3d", {-7}, "-007"},
                    {"%u", {42u}, "42"},
                    // %x is upper case; the precision pads with zeros; negative 32-bit values
                    // show their two's complement.
                    {"%x", {255}, "FF"},
                    {"%.4x", {0x1a}, "001A"},
                    {"%.2x", {0x1234}, "1234"},
                    {"%x", {-1}, "FFFFFFFF"},
                    {"%s", {"abc"}, "abc"},
                    {"%.2s", {"abcd"}, "ab"},
                    // Widths pad with blanks, on the right with "-", and never cut.
                    {"[%5d]", {42}, "[   42]"},
                    {"[%-5d]", {42}, "[42   ]"},
                    {"[%3d]", {12345}, "[12345]"},
                    {"[%5s]", {"ab"}, "[   ab]"},
                    {"[%-4x]", {10}, "[A   ]"},
                    {"[%6.3d]", {5}, "[   005]"},
                    // An index picks the argument; the next placeholder takes the one after it.
                    {"%1:s-%0:s-%s", {"a", "b"}, "b-a-b"},
                    {"%1:d %0:x", {10, 11}, "11 A"},
                    {"100%%", {}, "100%"},
                    {"%S and %D", {"up", 3}, "up and 3"},
                },
                QLocale::c());
}

TEST(Format, NumbersUseTheDecimalAndGroupSeparatorsOfTheLocale)
{
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    ExpectTexts({
                    {"%.2f", {2.5}, "2,50"},
                    {"%.3g", {1500.0}, "1,5E+003"},
                    {"%.3g", {0.00005}, "0,00005"},
                    {"%.3e", {1500.0}, "1,50E+003"},
                    {"%n", {1234567.891}, "1.234.567,89"},
                    {"%d", {1234567}, "1234567"},
                },
                dutch);
}

TEST(Format, NumbersThatAreNoneShowAsTheOriginalWritesThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    ExpectTexts({
                    {"%g", {std::nan("")}, "NAN"},
                    {"%.3g", {inf}, "INF"},
                    {"%f", {-inf}, "-INF"},
                    {"%e", {inf}, "INF"},
                    {"%n", {std::nan("")}, "NAN"},
                },
                QLocale::c());
}

TEST(Format, APlaceholderThatCannotBeFilledRaises)
{
    for (const char* pattern : {"%d %d", "%2:d", "%q", "abc%", "%.", "%5"})
        EXPECT_THROW(Format(pattern, {1}, QLocale::c()), Exception) << pattern;
    EXPECT_THROW(Format("%d", {"text"}, QLocale::c()), Exception);
    EXPECT_THROW(Format("%f", {"text"}, QLocale::c()), Exception);
    EXPECT_THROW(Format("%s", {5}, QLocale::c()), Exception);
}

// A percentage on screen is written as the interface language writes it, as its translated texts
// are: glued to the number in English and Dutch, after a no-break space in French.
TEST(Format, PercentTextsFollowTheInterfaceLanguage)
{
    const struct
    {
        const char* Language;
        const char* Whole;
        const char* Fraction;
        const char* Suffix;
    } cases[] = {
        {"en", "50%", "0,100%", "%"},
        {"nl", "50%", "0,100%", "%"},
        {"fr", "50\u00a0%", "0,100\u00a0%", "\u00a0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        const QuorixTest::TInterfaceLanguage installed(QString::fromLatin1(c.Language));
        ASSERT_EQ(installed.Error(), QString());
        EXPECT_EQ(PercentText(50), QString::fromUtf8(c.Whole));
        EXPECT_EQ(PercentText(QStringLiteral("0,100")), QString::fromUtf8(c.Fraction));
        EXPECT_EQ(PercentText(QString()), QString::fromUtf8(c.Suffix));
    }
}

// A quoted piece of outside text ends in an ellipsis only where the text went on, and never
// between the two halves of a character.
TEST(Format, AQuotedPieceIsShortAndWhole)
{
    const QString forty(40, u'a');
    const QString pair = QString::fromUtf16(u"\U0001F976");
    const struct
    {
        QString Text;
        QString Quoted;
    } cases[] = {
        {QString(), QString()},
        {forty, forty},
        {forty + u'b', forty + u'\u2026'},
        {QString(38, u'a') + pair, QString(38, u'a') + pair},
        {QString(39, u'a') + pair, QString(39, u'a') + u'\u2026'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedPiece(c.Text), c.Quoted) << c.Text.size();
}
