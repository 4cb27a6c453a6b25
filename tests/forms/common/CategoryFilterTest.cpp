/*
 * Pins down the rules that decide which nodes a picker lists, using plain values, so that no
 * dialog and no module has to be built. The first half asks whether a channel type or a module
 * type falls under a set of ticked categories. The second half combines a search text with that
 * yes or no into the visibility of a module node and of its channels. The last test fixes the
 * wording of the channel counter.
 */
#include "forms/common/pickers/CategoryFilter.h"
#include "forms/common/pickers/PickerFilter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;

namespace {

using C = TModuleCategory;
using T = TChannelType;
using D = TDaliDeviceType;

TModuleCategories Only(std::initializer_list<C> categories)
{
    return TModuleCategories(categories);
}

TEST(CategoryFilter, ChannelTypesFollowTheBoxesAndDaliChannelsTheirDeviceType)
{
    struct Case
    {
        const char* Name;
        T Type;
        // Filled only in the rows of a DALI channel, where the device type decides the answer:
        // dtRelay matches Relays but not Dimmers, while dtLedModule matches either of them.
        std::optional<D> Dali;
        TModuleCategories Categories;
        bool Listed;
    };
    // FromBits(127) sets the seven lowest bits at once, so a row that expects false with it shows
    // that the type is refused even then, not merely under one badly chosen category. A type may
    // also answer to two boxes: chSensor is listed under Heating and under Sensors, chPirSensor
    // under Sensors alone.
    const std::vector<Case> cases{
        {"relay with Relays", T::chRelay, {}, Only({C::mcRelays}), true},
        {"relay with Dimmers", T::chRelay, {}, Only({C::mcDimmers}), false},
        {"colour dimmer with Dimmers", T::chRGBWDimmer, {}, Only({C::mcDimmers}), true},
        {"blind V2 with Blinds", T::chBlindV2, {}, Only({C::mcBlinds}), true},
        {"button with Inputs", T::chPushButton, {}, Only({C::mcInputs}), true},
        {"generic input with Inputs", T::chQ47Generic, {}, Only({C::mcInputs}), true},
        {"sensor with Heating", T::chSensor, {}, Only({C::mcHeating}), true},
        {"sensor with Sensors", T::chSensor, {}, Only({C::mcSensors}), true},
        {"motion with Sensors", T::chPirSensor, {}, Only({C::mcSensors}), true},
        {"motion with Heating", T::chPirSensor, {}, Only({C::mcHeating}), false},
        {"illuminance matches nothing", T::chMeteoSensorIlluminance, {}, TModuleCategories::FromBits(127), false},
        {"hub matches nothing", T::chHub, {}, TModuleCategories::FromBits(127), false},
        {"counter matches nothing", T::chPulseCounter, {}, TModuleCategories::FromBits(127), false},
        {"nothing ticked", T::chRelay, {}, {}, false},
        {"DALI relay with Relays", T::chDALIChannel, D::dtRelay, Only({C::mcRelays}), true},
        {"DALI relay with only Dimmers", T::chDALIChannel, D::dtRelay, Only({C::mcDimmers}), false},
        {"DALI colour with Dimmers", T::chDALIChannel, D::dtColorControl, Only({C::mcDimmers}), true},
        {"DALI LED with Relays", T::chDALIChannel, D::dtLedModule, Only({C::mcRelays}), true},
        {"DALI LED with Dimmers", T::chDALIChannel, D::dtLedModule, Only({C::mcDimmers}), true},
        {"DALI absent", T::chDALIChannel, D::dtAbsent, TModuleCategories::FromBits(127), false},
        {"DALI conflict", T::chDALIChannel, D::dtAddressConflict, TModuleCategories::FromBits(127), false},
        {"DALI not by its channel type", T::chDALIChannel, D::dtRelay, Only({C::mcInputs}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelTypeMatchesCategories(c.Type, c.Dali, c.Categories), c.Listed) << c.Name;
}

TEST(CategoryFilter, ModuleTypesShareACategory)
{
    // One shared category is enough for a match. An empty set shares nothing, so KMQ30, which
    // Heating lists, is refused by {}.
    EXPECT_TRUE(ModuleTypeMatchesCategories(TModuleType::KMQ16, Only({C::mcRelays})));
    EXPECT_FALSE(ModuleTypeMatchesCategories(TModuleType::KMQ16, Only({C::mcDimmers, C::mcInputs})));
    EXPECT_TRUE(ModuleTypeMatchesCategories(TModuleType::KMQ30, Only({C::mcHeating})));
    EXPECT_FALSE(ModuleTypeMatchesCategories(TModuleType::KMQ30, {}));
}

TEST(PickerFilter, SearchShowsAModuleWithAllItsChannelsOrOnlyTheMatchingChannels)
{
    const std::vector<QString> channels{"Kitchen (CH1)", "Hall (CH2)"};
    struct Case
    {
        const char* Search;
        bool Category;
        bool Module;
        // One flag per entry of the channel captions, in the same order.
        std::vector<bool> Channels;
    };
    // "HALL" is not in "Ground floor" but is in "Hall (CH2)" when case is ignored, so the module
    // stays as the parent of its one match: {false, true}. In the last row the channel flags are
    // still true although the module is refused: they answer the search alone, so a caller has to
    // look at Module first.
    const std::vector<Case> cases{
        {"", true, true, {true, true}},
        {"ground", true, true, {true, true}}, // the module's caption, any case
        {"HALL", true, true, {false, true}},
        {"garden", true, false, {false, false}},
        {"", false, false, {true, true}}, // refused by the categories
    };
    for (const Case& c : cases) {
        const TPickerVisibility v = FilterPickerNode(c.Search, "Ground floor", channels, c.Category);
        EXPECT_EQ(v.Module, c.Module) << c.Search;
        EXPECT_EQ(v.Channels, c.Channels) << c.Search;
    }
}

TEST(PickerFilter, CounterTexts)
{
    EXPECT_EQ(ChannelCountText(0), "no channels selected");
    EXPECT_EQ(ChannelCountText(1), "1 channel selected");
    EXPECT_EQ(ChannelCountText(12), "12 channels selected");
}

} // namespace
