/*
 * Checks the pulse table and the lookup of a row by factor and pulse count. The rows must not
 * descend in pulses per unit, and the lookup gives the row number of an exact pair or -1.
 */
#include "Quorix/EnergyCounter/Table.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(EnergyCounterTable, AscendingPulsesPerUnit)
{
    const auto& table = EnergyCounterTable();
    for (int i = 1; i < EnergyCounterTableSize; ++i) {
        const auto perUnit = [&](int idx) {
            return FactorInHundredths(table[std::size_t(idx)].Factor) * table[std::size_t(idx)].Pulses;
        };
        // Equal neighbours are allowed. The product is in hundredths: 0.05 with 13 pulses is 65,
        // just after 0.01 with 63.
        EXPECT_LE(perUnit(i - 1), perUnit(i)) << i;
    }
    EXPECT_EQ(table.back().Factor, TEnergyCounterFactor::ef2_50);
    EXPECT_EQ(table.back().Pulses, 63);
}

TEST(EnergyCounterTable, FindPowerSettingIndex)
{
    using enum TEnergyCounterFactor;
    EXPECT_EQ(FindPowerSettingIndex(ef0_01, 1), 0);
    EXPECT_EQ(FindPowerSettingIndex(ef0_01, 63), 62);
    EXPECT_EQ(FindPowerSettingIndex(ef0_05, 13), 63);
    // 20 times 0.05 is listed as one whole unit.
    EXPECT_EQ(FindPowerSettingIndex(ef1_00, 1), 70);
    // The lookup compares the pair and not its product: 0.05 x 20 equals row 70, yet it is not
    // found.
    EXPECT_EQ(FindPowerSettingIndex(ef0_05, 20), -1);
    EXPECT_EQ(FindPowerSettingIndex(ef1_00, 4), 114);
    EXPECT_EQ(FindPowerSettingIndex(ef2_50, 26), 174);
    EXPECT_EQ(FindPowerSettingIndex(ef2_50, 27), -1);
    // The last row, so valid row numbers run from 0 to 207.
    EXPECT_EQ(FindPowerSettingIndex(ef2_50, 63), 207);
    EXPECT_EQ(FindPowerSettingIndex(ef1_00, 0), -1);
}
