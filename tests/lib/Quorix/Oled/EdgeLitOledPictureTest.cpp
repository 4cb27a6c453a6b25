/*
 * Exercises the edge-lit OLED picture and its lines: the initial state, what a factory reset
 * clears and what it keeps, the limits of the stored byte length, and how a line tells icon from
 * text. The picture hands out references to its lines, bitmap and byte area, so the tests write
 * through those and read the effect back from the same object.
 */
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Exception.h"
#include "support/OledPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Quorix;
using QuorixTest::WhiteIcon;

TEST(EdgeLitOledPicture, NewPictureHasNineEmptyNumberedLines)
{
    const TEdgeLitOledPicture picture;
    for (int i = 0; i < TEdgeLitOledPicture::LineCount; ++i) {
        EXPECT_EQ(picture.Lines(i).LineNumber(), i);
        EXPECT_TRUE(picture.Lines(i).IsEmpty());
    }
    // Valid indexes run from 0 to 8, so 9 is the first one past the end; both sides raise instead
    // of returning some line.
    EXPECT_THROW(picture.Lines(9), Exception);
    EXPECT_THROW(picture.Lines(-1), Exception);
    EXPECT_EQ(picture.Size(), 11);
    EXPECT_FALSE(picture.Bold());
    EXPECT_FALSE(picture.ModuleRead());
    EXPECT_EQ(picture.EncodedLength(), 0);
    EXPECT_TRUE(std::all_of(picture.EncodedBytes().begin(), picture.EncodedBytes().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(picture.Bitmap().isNull());
}

TEST(EdgeLitOledPicture, FactoryDefaultsKeepBitmapAndStoredBytes)
{
    TEdgeLitOledPicture picture;
    picture.SetSize(20);
    picture.SetBold(true);
    picture.SetModuleRead(true);
    picture.Lines(3).SetTextMiddle("Hall");
    picture.Lines(8).SetPictureRight(WhiteIcon(4, 4));
    // The bitmap, the bytes and their length are set here because the reset must leave them as
    // they are, while size, flags and lines go back to defaults.
    picture.Bitmap() = WhiteIcon(128, 128);
    picture.EncodedBytes()[0] = 0x40;
    picture.EncodedBytes()[1] = 0xFF;
    picture.SetEncodedLength(2);

    picture.FactoryDefaults();
    EXPECT_EQ(picture.Size(), OledFontSize);
    EXPECT_FALSE(picture.Bold());
    EXPECT_FALSE(picture.ModuleRead());
    EXPECT_TRUE(picture.Lines(3).IsEmpty());
    EXPECT_TRUE(picture.Lines(8).IsEmpty());
    EXPECT_EQ(picture.EncodedLength(), 2);
    EXPECT_EQ(picture.EncodedBytes()[1], 0xFF);
    EXPECT_EQ(picture.Bitmap().size(), QSize(128, 128));
}

TEST(EdgeLitOledPicture, StoredLengthStaysWithinTheByteArea)
{
    TEdgeLitOledPicture picture;
    picture.SetEncodedLength(2048);
    EXPECT_EQ(picture.EncodedLength(), 2048);
    // 2048 is the largest length accepted. A refused length raises before anything is stored, so
    // the earlier 2048 is still there afterwards.
    EXPECT_THROW(picture.SetEncodedLength(2049), Exception);
    EXPECT_THROW(picture.SetEncodedLength(-1), Exception);
    EXPECT_EQ(picture.EncodedLength(), 2048);
}

TEST(EdgeLitOledLine, IconAndTextFlags)
{
    struct Case { const char* name; std::function<void(TEdgeLitOledLine&)> set; bool icon; bool text; };
    const Case cases[] = {
        {"nothing", [](TEdgeLitOledLine&) {}, false, false},
        {"right text", [](TEdgeLitOledLine& l) { l.SetTextRight("x"); }, false, true},
        {"middle picture", [](TEdgeLitOledLine& l) { l.SetPictureMiddle(WhiteIcon(1, 1)); }, true, false},
        {"left text and picture", [](TEdgeLitOledLine& l) { l.SetTextLeft("x"); l.SetPictureLeft(WhiteIcon(2, 2)); }, true, true},
        {"empty picture", [](TEdgeLitOledLine& l) { l.SetPictureRight(QImage()); }, false, false},
    };
    // A null image set as picture does not count as an icon, so that line stays empty.
    for (const Case& c : cases) {
        TEdgeLitOledLine line(0);
        c.set(line);
        EXPECT_EQ(line.HasIcon(), c.icon) << c.name;
        EXPECT_EQ(line.HasText(), c.text) << c.name;
        EXPECT_EQ(line.IsEmpty(), !c.icon && !c.text) << c.name;
        line.FactoryDefaults();
        EXPECT_TRUE(line.IsEmpty()) << c.name;
    }
}
