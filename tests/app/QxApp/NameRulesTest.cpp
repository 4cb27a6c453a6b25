// Names as modules store them: the fix of a name and the line that tells it.
#include "app/QxApp/NameRules.h"

#include "Quorix/Utils/Text.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {
// The pointer must end in a zero unit, because fromUtf16 gets no length and reads up to it.
QString Utf16(const char16_t* text)
{
    return QString::fromUtf16(text);
}
// The ü is in Latin-1 and stays, while the snowman and the two CJK characters are not, so three
// question marks are expected.
const QString Kitchen = Utf16(u"Küche ☃ 温度");
const QString Smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
} // namespace

TEST(NameRules, AModuleGetsLatin1CutToItsCaptionSize)
{
    struct
    {
        QString Text;
        // A MaxLength of 0 means no limit: the 21-character garage name stays whole with 0 and is
        // cut to 16 characters with 16.
        int MaxLength;
        QString Fixed;
        bool Replaced, Cut;
    } const cases[] = {
        {Utf16(u"Küche"), 16, Utf16(u"Küche"), false, false},
        {Kitchen, 16, Utf16(u"Küche ? ??"), true, false},
        {Smiley + Utf16(u" up"), 0, Utf16(u"? up"), true, false},
        // 0xFF ends a name in module memory.
        {Utf16(u"Gÿm"), 16, Utf16(u"G?m"), true, false},
        {Utf16(u"Relay 2 in the garage"), 16, Utf16(u"Relay 2 in the g"), false, true},
        {Utf16(u"温度温度温度"), 4, Utf16(u"????"), true, true},
        {Utf16(u"Relay 2 in the garage"), 0, Utf16(u"Relay 2 in the garage"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const TNameFix fix = FixName(c.Text, c.MaxLength);
        EXPECT_EQ(fix.Text, c.Fixed);
        EXPECT_EQ(fix.Replaced, c.Replaced);
        EXPECT_EQ(fix.Cut, c.Cut);
        // Storable text depends on the characters alone, so a Latin-1 name that is merely too long
        // still counts as storable.
        EXPECT_EQ(IsStorableText(c.Text), !c.Replaced);
    }
}

TEST(NameRules, AnInsertionLosesItsOwnEndAndTheCursorFollows)
{
    struct
    {
        QString Text;
        // Position counts UTF-16 units before the call. In "a😀b" the cursor after the smiley is 1
        // + 2 = 3, and it becomes 2 once a single "?" stands there.
        int MaxLength, Position;
        QString Fixed;
        int FixedPosition;
    } const cases[] = {
        {Utf16(u"KitXYZchen"), 8, 6, Utf16(u"KitXchen"), 4}, // "XYZ" pasted after "Kit"
        {Utf16(u"a") + Smiley + Utf16(u"b"), 0, 3, Utf16(u"a?b"), 2},
        {Utf16(u"abcdef"), 4, 1, Utf16(u"abcd"), 1}, // nothing inserted before the cursor: the end goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        int position = c.Position;
        // FixName reads the cursor through the pointer and writes it back. "KitXYZchen" is 2 over
        // its limit of 8, so the Y and Z just before cursor 6 go and the cursor moves to 4.
        EXPECT_EQ(FixName(c.Text, c.MaxLength, &position).Text, c.Fixed);
        EXPECT_EQ(position, c.FixedPosition);
    }
    // Six characters were replaced and then cut to 4, so both sentences must appear, in this
    // order.
    EXPECT_EQ(NameFixNotice(FixName(Utf16(u"温度温度温度"), 4), 4),
              "Characters that a module cannot store were replaced by \"?\". The name was cut to 4 characters.");
    EXPECT_TRUE(NameFixNotice(FixName(Utf16(u"Küche"), 16), 16).isEmpty());
}
