/*
 * Checks the table of known firmware builds, which LoadHistories fills anew for each test. The
 * tests pin counts and positions per module type, the builds that end their line, and the lookup
 * by build number. The expected numbers mirror the table's contents, so a change to the table has
 * to be followed here.
 */
#include "Quorix/Firmware/History.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

class FirmwareHistories : public ::testing::Test
{
protected:
    FirmwareHistories() { LoadHistories(Table); }

    const TFirmwareHistories& Of(TModuleType type) const { return Table[std::size_t(type)]; }

    // Indexed by the numeric value of the module type; a type without builds has an empty list.
    TFirmwareHistoryTable Table;
};

TEST_F(FirmwareHistories, TheTableHoldsEveryKnownBuildInOrderPerType)
{
    int total = 0;
    for (const TFirmwareHistories& list : Table)
        total += list.Count();
    EXPECT_EQ(total, 859);
    EXPECT_EQ(Of(TModuleType::KMQ01).Count(), 4);
    EXPECT_EQ(Of(TModuleType::KMQ01).Item(0).Build(), 0x0627);
    EXPECT_EQ(Of(TModuleType::KMQ01).Item(3).Build(), 0x0736);
    // Joined rows give each type the whole list.
    EXPECT_EQ(Of(TModuleType::KMQ17).Count(), 11);
    EXPECT_EQ(Of(TModuleType::KMQ55).Item(8).Build(), 0x2235);
    EXPECT_EQ(Of(TModuleType::KMQ29_20).Item(2).Build(), 0x2516);
    EXPECT_EQ(Of(TModuleType::UNUSED).Count(), 0);
    EXPECT_EQ(Of(TModuleType::KMQ13_20).Count(), 0);
}

TEST_F(FirmwareHistories, FiveBuildsCannotBeUpgradedAndNoneIsCritical)
{
    // Counting over the whole table shows that the builds looked up below are the full set: one
    // for KMQ41, one for KMQ35 and three for KMQ43.
    int notUpdatable = 0;
    for (const TFirmwareHistories& list : Table)
        for (int i = 0; i < list.Count(); ++i) {
            notUpdatable += list.Item(i).IsNotFurtherUpdatable() ? 1 : 0;
            EXPECT_FALSE(list.Item(i).IsCritical());
        }
    EXPECT_EQ(notUpdatable, 5);
    EXPECT_TRUE(Of(TModuleType::KMQ41).FindBuild(0x1551)->IsNotFurtherUpdatable());
    EXPECT_TRUE(Of(TModuleType::KMQ35).FindBuild(0x1551)->IsNotFurtherUpdatable());
    for (uint16_t build : {0x1534, 0x1817, 0x1934})
        EXPECT_TRUE(Of(TModuleType::KMQ43).FindBuild(build)->IsNotFurtherUpdatable());
    EXPECT_FALSE(Of(TModuleType::KMQ43).FindBuild(0x1535)->IsNotFurtherUpdatable());
}

TEST_F(FirmwareHistories, FindBuildGivesTheFirstEntryWithTheBuild)
{
    const TFirmwareHistories& kmq31 = Of(TModuleType::KMQ31);
    EXPECT_TRUE(kmq31.ContainsBuild(0x1803));
    EXPECT_FALSE(kmq31.ContainsBuild(0x1804));
    int first = -1;
    for (int i = 0; i < kmq31.Count() && first < 0; ++i)
        if (kmq31.Item(i).Build() == 0x1803)
            first = i;
    // Compares addresses, not values, so a later entry with the same build would fail.
    EXPECT_EQ(kmq31.FindBuild(0x1803), &kmq31.Item(first));
}

} // namespace
