/*
 * Checks the table of module types: chosen rows in full, rules that hold across the whole table,
 * the reserved addresses of some types, and the lookup of a type by name. The sampled rows include
 * the exceptions that the whole-table test allows for by index, so a change to one of those rows
 * usually touches both tests. The tests share no state and can run in any order.
 */
#include "Quorix/Core/Module/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace Quorix;
using C = TModuleCategory;

TEST(ModuleTypeTable, SampleRows)
{
    struct Case { TModuleType type; const char* name; const char* displayName; double current; TModuleCategories categories;
                  TMicroControllerModel p0, p1; bool multi, broadcast, supported; };
    // The rows cover the special cases: names that differ from the display name (KMQ44, KMQ42_20),
    // two processors with and without the multi-processor flag (KMQ46, KMDALI), and unsupported
    // types (KMQ13_20, KMQ41_2).
    const Case cases[] = {
        {TModuleType::KMQ01, "KMQ01", "KMQ01", 0.03, {C::mcInputs}, 0x6047, 0, false, false, true},
        {TModuleType::KMQ04_20, "KMQ04-20", "KMQ04-20", 0, {C::mcConfiguration}, 0x6704, 0, false, true, true},
        {TModuleType::KMQ13_20, "KMQ13_20", "KMQ13_20", 0, {C::mcHeating}, 0x6047, 0, false, false, false},
        {TModuleType::KMQ42, "KMQ42", "KMQ42", 0.025, {C::mcInputs, C::mcHeating, C::mcSensors}, 0xE059, 0, false, false, true},
        {TModuleType::KMQ44, "VIZ21-R", "KMQ44", 0.03, {C::mcDimmers}, 0x6047, 0, false, false, true},
        {TModuleType::kmMETEO, "KMMETEO", "KMMETEO", 0.03, {C::mcSensors}, 0x6047, 0, false, false, true},
        {TModuleType::KMQ46, "KMQ46", "KMQ46", 0.55, {C::mcInputs, C::mcSensors}, 0xE059, 0x6061, true, false, true},
        {TModuleType::KMDALI, "KMDALI", "KMDALI", 0.3, {C::mcRelays, C::mcDimmers}, 0x4204, 0x4204, false, true, true},
        {TModuleType::KMQ41_2, "KMQ41-2", "KMQ41-2", 0.02, {C::mcSensors}, 0x2B30, 0, false, false, false},
        {TModuleType::KMQ42_20, "KMQ42-20", "KQ42-20", 0.3, {C::mcInputs, C::mcHeating}, 0x6704, 0, false, true, true},
        {TModuleType::KMQ29_20, "KMQ29-20", "KMQ29-20", 0, {C::mcBlinds}, 0x6704, 0, false, true, true},
    };
    for (const Case& c : cases) {
        const TModuleTypeInfo& info = ModuleTypeInfo(c.type);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(info.Name, QLatin1String(c.name));
        EXPECT_EQ(info.DisplayName, QLatin1String(c.displayName));
        EXPECT_DOUBLE_EQ(info.CurrentDraw, c.current);
        EXPECT_EQ(info.Categories, c.categories);
        EXPECT_EQ(info.Processors[0], c.p0);
        EXPECT_EQ(info.Processors[1], c.p1);
        EXPECT_EQ(info.MultiProcessor, c.multi);
        EXPECT_EQ(info.BroadcastUpdate, c.broadcast);
        EXPECT_EQ(info.Supported, c.supported);
        EXPECT_TRUE(info.Description.isEmpty());
    }
}

TEST(ModuleTypeTable, InvariantsOverAllRows)
{
    const auto& table = ModuleTypeTable();
    int supported = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TModuleTypeInfo& info = table[i];
        SCOPED_TRACE(i);
        // These seven indexes are rows without a type. They must stay in place, because the checks
        // below address rows by position.
        const bool empty = i == 0 || i == 25 || i == 71 || i == 88 || i == 92 || i == 93 || i == 94;
        EXPECT_EQ(info.Name.isEmpty(), empty);
        if (empty) {
            EXPECT_TRUE(info.Categories.IsEmpty());
            EXPECT_EQ(info.Processors[0], 0);
            EXPECT_FALSE(info.Supported || info.MultiProcessor || info.BroadcastUpdate);
        }
        // Two rows may show a name other than their own; everywhere else the two must be equal.
        if (i != 47 && i != 95) {
            EXPECT_EQ(info.DisplayName, info.Name);
        }
        EXPECT_EQ(info.MultiProcessor, i == 50);
        // A second processor does not imply the multi-processor flag: row 69 has one without being
        // flagged, row 50 has both.
        EXPECT_EQ(info.Processors[1] != 0, i == 50 || i == 69);
        supported += info.Supported;
    }
    // 98 rows less the 7 empty ones and 2 named but unsupported ones gives 89.
    EXPECT_EQ(supported, 98 - 7 - 2);
}

TEST(ModuleTypeTable, ReservedAddresses)
{
    const auto reserved = [](TModuleType t) { return ModuleTypeInfo(t).ReservedAddresses; };
    EXPECT_EQ(reserved(TModuleType::KMQ01), (TByteSet{0xF0, 0xF1, 0xF2, 0xF3}));
    // One address in each block of sixteen from 0x81 up to 0xF1, eight in all; the next type
    // starts only at 0xB1 and so has five.
    EXPECT_EQ(reserved(TModuleType::VOR20), (TByteSet{0x81, 0x91, 0xA1, 0xB1, 0xC1, 0xD1, 0xE1, 0xF1}));
    EXPECT_EQ(reserved(TModuleType::KMQ03), (TByteSet{0xB1, 0xC1, 0xD1, 0xE1, 0xF1}));
    EXPECT_EQ(reserved(TModuleType::KMQ09), (TByteSet{0xB1, 0xB2, 0xC1, 0xC2, 0xD1, 0xD2, 0xE1, 0xE2, 0xF1, 0xF2}));
    // The set is too long to list, so its size is checked together with one address inside it and
    // one outside.
    EXPECT_EQ(reserved(TModuleType::KMQ08).Count(), 32u);
    EXPECT_TRUE(reserved(TModuleType::KMQ08).Contains(0x93));
    EXPECT_FALSE(reserved(TModuleType::KMQ08).Contains(0x95));
    EXPECT_TRUE(reserved(TModuleType::KMQ16).IsEmpty());
}

TEST(ModuleTypeTable, FindModuleTypeByName)
{
    struct Case { const char* text; TModuleType type; };
    // A type is found by its name as well as by its display name, so VIZ21-R and KMQ44 lead to the
    // same type, and the case of the letters does not matter.
    const Case cases[] = {
        {"KMQ01", TModuleType::KMQ01}, {"kmq01", TModuleType::KMQ01}, {"kMq01", TModuleType::KMQ01},
        {"KMQ44", TModuleType::KMQ44}, {"VIZ21-R", TModuleType::KMQ44},
        {"KQ42-20", TModuleType::KMQ42_20}, {"KMQ42-20", TModuleType::KMQ42_20},
        {"", TModuleType::UNUSED}, {"KMQ13_20", TModuleType::KMQ13_20},
    };
    for (const Case& c : cases) {
        // Starts with a type that no case expects, so a lookup that returns true without setting
        // the result fails.
        TModuleType found = TModuleType::KMQ29_20;
        EXPECT_TRUE(FindModuleTypeByName(QString::fromLatin1(c.text), found)) << c.text;
        EXPECT_EQ(found, c.type) << c.text;
    }
    // A failed lookup must leave the caller's value alone; both failures run before the one check,
    // so neither may change it.
    TModuleType unchanged = TModuleType::KMQ02;
    EXPECT_FALSE(FindModuleTypeByName("KMQ99", unchanged));
    EXPECT_FALSE(FindModuleTypeByName("KMQ16_20", unchanged));
    EXPECT_EQ(unchanged, TModuleType::KMQ02);
}
