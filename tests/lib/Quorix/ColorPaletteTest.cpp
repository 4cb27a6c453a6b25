/*
 * Checks that the size given to TColorPalettes decides its factory content and which entries may
 * be edited: 32 and 16 each have their own set of colours, other sizes have none. The setters
 * respect the edit lock, while SetInitial and FactoryDefaults write the stored values directly.
 */
#include "Quorix/ColorPalette.h"

#include "Quorix/Exception.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(ColorPalettes, ThirtyTwoEntriesWithFixedFirstAndLast)
{
    TColorPalettes palettes(32);
    ASSERT_EQ(palettes.Count(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(palettes.Item(i).CanEdit(), i != 0 && i != 31) << i;
    EXPECT_EQ(palettes.Item(0).Name(), "Off");
    EXPECT_EQ(palettes.Item(31).Name(), "Ambient");
    const TColorPalette& violet = palettes.Item(16);
    EXPECT_EQ(violet.Name(), "Violet 1");
    EXPECT_EQ(violet.Saturation(), 32);
    EXPECT_EQ(violet.GetColor(), 0xFF0033u); // red 51 lowest, green 0, blue 255
    EXPECT_EQ(palettes.Item(1).Saturation(), 127);
    EXPECT_EQ(palettes.Item(30).Green(), 109);

    TColorPalette& off = palettes.Item(0);
    // On a locked entry the name, colour and saturation setters do nothing and raise no error;
    // only the remark is accepted.
    off.SetRed(200);
    off.SetName("Mine");
    off.SetSaturation(5);
    off.SetRemark("kept");
    EXPECT_EQ(off.Red(), 0);
    EXPECT_EQ(off.Name(), "Off");
    EXPECT_EQ(off.Saturation(), 0);
    EXPECT_EQ(off.Remark(), "kept");
    // SetInitial gets past the lock without lifting it, and empties the remark. Red 1, green 2 and
    // blue 3 pack to 0x030201, red lowest.
    off.SetInitial("Night", 20, 1, 2, 3, 4);
    EXPECT_EQ(off.Name(), "Night");
    EXPECT_EQ(off.GetColor(), 0x030201u);
    EXPECT_EQ(off.White(), 4);
    EXPECT_EQ(off.Saturation(), 20);
    EXPECT_TRUE(off.Remark().isEmpty());
    EXPECT_FALSE(off.CanEdit());
    EXPECT_THROW(palettes.Item(32), Exception);
}

TEST(ColorPalettes, SixteenEditableEntriesRefuseHighSaturations)
{
    TColorPalettes palettes(16);
    const std::pair<int, int> saturations[] = {{0, 63}, {1, 127}, {2, 0}, {3, 0}, {4, 0}, {6, 63}, {14, 0}};
    for (const auto& [index, saturation] : saturations)
        EXPECT_EQ(palettes.Item(index).Saturation(), saturation) << index;
    EXPECT_EQ(palettes.Item(3).Name(), "Orange");
    EXPECT_EQ(palettes.Item(13).White(), 170);
    EXPECT_EQ(palettes.Item(15).Name(), "Off");

    TColorPalette& red = palettes.Item(0);
    ASSERT_TRUE(red.CanEdit());
    // 128 is refused, not cut down to 127, so the factory value 63 stays.
    red.SetSaturation(128);
    EXPECT_EQ(red.Saturation(), 63);
    red.SetSaturation(127);
    red.SetGreen(9);
    EXPECT_EQ(red.Saturation(), 127);
    // Resets the entries in place: the reference taken before the call still shows the result.
    palettes.FactoryDefaults();
    EXPECT_EQ(red.Saturation(), 63);
    EXPECT_EQ(red.Green(), 0);
}

TEST(ColorPalettes, OtherSizesGetNoFactoryColours)
{
    TColorPalettes palettes(20);
    EXPECT_FALSE(palettes.Item(0).CanEdit());
    // The last entry is locked at size 32, but not here.
    EXPECT_TRUE(palettes.Item(19).CanEdit());
    EXPECT_TRUE(palettes.Item(5).Name().isEmpty());
    EXPECT_EQ(TColorPalettes(-1).Count(), 0);
}
