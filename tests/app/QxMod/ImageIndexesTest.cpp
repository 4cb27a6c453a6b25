/*
 * Checks which picture belongs to a module, a channel or a program step. The tests fill small
 * state structs and compare the returned TImageIndex, which is an image list together with a
 * position in it. The kind asked for selects the normal picture, the overlay or the state picture.
 * Where several rules fit, the cases set more than one condition at once, so that they also fix
 * which rule goes first.
 */
#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/OptionIcons.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

using K = TImageKind;
using L = TImageListId;
using M = TModuleType;

// The default of -7 is a marker that no picture rule yields. A result of -7 therefore proves that
// no rule applied and the channel's own picture was returned.
TChannelImageState ChannelOf(M moduleType, TChannelType type, int idx, int ownImage = -7)
{
    TChannelImageState channel;
    channel.Module.TypeId = moduleType;
    channel.ChannelType = type;
    channel.ChannelIdx = idx;
    channel.OwnImageIndex = ownImage;
    return channel;
}

} // namespace

TEST(ModuleTypeImages, OwnPictureElseCategory)
{
    // Pairs of a module type and its picture; -1 means that the type has none. Types of one
    // category share a number, such as 17 for KMQ02, KMQ13 and KMQ17_10.
    const std::pair<M, int> cases[] = {
        {M::KMQ14, 0}, {M::KMQ05, 3}, {M::KMQ60_20, 5}, {M::KMQ48_20, 9}, {M::KMQ38_2, 13}, {M::KMQ56, 15},
        {M::KMPIR_20, 16}, {M::kmMETEO, 20}, {M::KMQ53_21, 24}, {M::KMQ61_20, 27}, {M::KMQ35_20, 31}, {M::KMQ04_20, 32},
        // By category: inputs before blinds, dimmers and relays.
        {M::KMQ29_20, 6}, {M::KMQ59_20, 7}, {M::kmQ45, 7}, {M::KMDALI_20, 8}, {M::KMQ44, 8},
        {M::KMQ02, 17}, {M::KMQ13, 17}, {M::KMQ17_10, 17},
        // Neither.
        {M::KMQ25, -1}, {M::UNUSED, -1}, {M::KMQ13_20, -1}, {M::KMQ65_20, -1},
    };
    for (const auto& [type, picture] : cases)
        EXPECT_EQ(GetModuleTypeImageIndex(type), picture) << int(type);
    // A type number without a picture gives -1 too, even when it is cast from a plain integer.
    EXPECT_EQ(GetModuleTypeImageIndex(TModuleType(200)), -1);
}

TEST(ModuleTypeImages, ModulePictureAndOverlay)
{
    TModuleImageState module;
    module.TypeId = M::KMQ16;
    // Normal and selected give the same picture, and the state kind gives the default, empty
    // index.
    EXPECT_EQ(GetModuleImageIndex(K::ikNormal, module), (TImageIndex{L::ModuleType, 17}));
    EXPECT_EQ(GetModuleImageIndex(K::ikSelected, module), (TImageIndex{L::ModuleType, 17}));
    EXPECT_EQ(GetModuleImageIndex(K::ikState, module), TImageIndex{});

    struct Case
    {
        bool isVirtual, online, inBootloader, detected, writeProtected;
        int overlay;
    };
    // Several flags are set in most rows, and the first that counts wins: virtual, then in
    // bootloader, then not detected, then write-protected. The third row is online, undetected and
    // protected, and shows NotDetected. The last row has nothing to report and gives -1, still in
    // the Options list.
    const Case cases[] = {
        {true, true, true, false, true, OptionIcon::VirtualModule},
        {false, true, true, false, true, OptionIcon::InBootloader},
        {false, true, false, false, true, OptionIcon::NotDetected},
        {false, false, true, false, true, OptionIcon::WriteProtected}, // offline: bootloader and detection do not count
        {false, true, false, true, false, -1},
    };
    // One module serves all the rows, so each pass sets all five flags and nothing is left over
    // from the row before.
    for (const Case& c : cases) {
        module.IsVirtual = c.isVirtual;
        module.Online = c.online;
        module.InBootloader = c.inBootloader;
        module.Detected = c.detected;
        module.WriteProtected = c.writeProtected;
        EXPECT_EQ(GetModuleImageIndex(K::ikOverlay, module), (TImageIndex{L::Options, c.overlay})) << c.overlay;
    }
}

TEST(ChannelImages, RulesInOrder)
{
    using T = TChannelType;
    struct Case
    {
        TChannelImageState channel;
        int picture;
    };
    TChannelImageState dali = ChannelOf(M::KMDALI, T::chDALIChannel, 3);
    // Works on a copy of the plain DALI channel, so the cases do not affect each other.
    const auto daliDevice = [&](TDaliDeviceType type) {
        TChannelImageState c = dali;
        c.DaliKind = TDaliChannelKind::dckDevice;
        c.DaliDeviceType = type;
        return c;
    };
    TChannelImageState daliGroup = dali;
    daliGroup.DaliKind = TDaliChannelKind::dckGroup;
    TChannelImageState q13Input = ChannelOf(M::KMQ13, T::chPushButton, 1);
    q13Input.IsRelayModuleInput = true;
    // For push buttons the picture follows from the module type and the channel's index. On KMQ23,
    // inputs 1 and 6 give 17 and 22, which is 16 plus the index, and index 7 falls outside and
    // gives the marker. On KMQ51, index 5 gives 47, and on KMQ51_20, index 2 gives 44: both are 42
    // plus the index.
    const Case cases[] = {
        {daliDevice(TDaliDeviceType::dtLowVoltageLamp), 11},
        {daliDevice(TDaliDeviceType::dtLedModule), 4},
        {daliDevice(TDaliDeviceType::dtRelay), 2},
        {daliDevice(TDaliDeviceType::dtAddressConflict), 51},
        {daliDevice(TDaliDeviceType::dtAbsent), 50},
        {daliGroup, 51},
        {ChannelOf(M::KMQ56, T::chOpenCollector, 1), 48},
        {ChannelOf(M::KMQ23, T::chPushButton, 1), 17},
        {ChannelOf(M::KMQ23, T::chPushButton, 6), 22},
        {ChannelOf(M::KMQ23, T::chPushButton, 7), -7}, // no position: the channel's own picture
        {ChannelOf(M::KMQ32_20, T::chPushButton, 4), 26},
        {ChannelOf(M::KMQ48, T::chPushButton, 1), 27},
        {ChannelOf(M::KMQ48, T::chPushButton, 2), -7},
        {ChannelOf(M::KMQ24, T::chPushButton, 2), 29},
        {ChannelOf(M::KMQ42_2, T::chPushButton, 3), 32},
        {ChannelOf(M::KMQ38, T::chPushButton, 5), 34},
        {ChannelOf(M::KMQ38, T::chPushButton, 8), 37},
        {ChannelOf(M::KMQ38_2, T::chPushButton, 32), 37},
        {ChannelOf(M::KMQ38_2, T::chPushButton, 33), -7},
        {ChannelOf(M::KMQ49_20, T::chPushButton, 2), 39},
        {ChannelOf(M::KMQ50, T::chPushButton, 1), 43},
        {ChannelOf(M::KMQ50_20, T::chPushButton, 4), 42},
        {ChannelOf(M::KMQ51, T::chPushButton, 5), 47},
        {ChannelOf(M::KMQ51_20, T::chPushButton, 2), 44},
        {ChannelOf(M::KMQ33_20, T::chPushButton, 12), 55},
        // A panel's thermostat has no position: the kind decides, else its own picture.
        {ChannelOf(M::KMQ32, T::chSensor, 0, 1), 1},
        {q13Input, 49},
        {ChannelOf(M::KMQ46, T::chAlarmOutput, 5), 8},
        {ChannelOf(M::KMQ60_20, T::chPulseCounter, 1), 56},
        {ChannelOf(M::KMQ60_20, T::chPulseCounterAlarmOutput, 9), 57},
        {ChannelOf(M::KMQ06_20, T::chRGBWDimmer, 1), 58},
        {ChannelOf(M::KMQ16, T::chRelay, 1, 2), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetChannelImageIndex(K::ikNormal, c.channel), (TImageIndex{L::ChannelType, c.picture})) << c.picture;

    // The module-wide channel shows its module's picture from the module list.
    TChannelImageState hub = ChannelOf(M::KMQ02, T::chHub, 0);
    // The list matters as much as the number: 17 in the module list is this module's picture,
    // while 17 in the channel list belongs to the first input of KMQ23.
    EXPECT_EQ(GetChannelImageIndex(K::ikSelected, hub), (TImageIndex{L::ModuleType, 17}));
    EXPECT_EQ(GetChannelImageIndex(K::ikState, hub), TImageIndex{});
}

TEST(ChannelImages, Overlay)
{
    // The numbers do not follow the length of the time: 500 ms has 65, while one second has 58.
    // The 65 ms time shows no overlay.
    const std::pair<TResponseTime, int> times[] = {
        {TResponseTime::rt65ms, -1}, {TResponseTime::rt500ms, 65}, {TResponseTime::rt1s, 58},
        {TResponseTime::rt2s, 59}, {TResponseTime::rt3s, 60}, {TResponseTime::rtDisabled, 61},
    };
    TChannelImageState button = ChannelOf(M::KMQ22, TChannelType::chPushButton, 1);
    // Asked before a response time is set: a fresh channel state has no overlay.
    EXPECT_EQ(GetChannelImageIndex(K::ikOverlay, button), (TImageIndex{L::Options, -1}));
    for (const auto& [time, overlay] : times) {
        button.ResponseTime = time;
        EXPECT_EQ(GetChannelImageIndex(K::ikOverlay, button), (TImageIndex{L::Options, overlay})) << overlay;
    }
    // An address conflict wins over a response time.
    button.DaliKind = TDaliChannelKind::dckDevice;
    button.DaliDeviceType = TDaliDeviceType::dtAddressConflict;
    // The button still has rtDisabled from the last pass of the loop, which alone would give 61.
    // The conflict must therefore win to give 64.
    EXPECT_EQ(GetChannelImageIndex(K::ikOverlay, button), (TImageIndex{L::Options, 64}));
    // The normal picture changes as well: the conflict decides before the push button's module and
    // index are looked at.
    EXPECT_EQ(GetChannelImageIndex(K::ikNormal, button), (TImageIndex{L::ChannelType, 51}));
}

TEST(ChannelImages, ProgramStepsByTimeBase)
{
    using B = TTimeBase;
    // Wake-up and bed time share a picture; the number of the time tells them apart, 26 for the
    // first pair and 27 for the second.
    const std::pair<B, int> cases[] = {{B::tbFixedTime, 0}, {B::tbWakeUpTime1, 26}, {B::tbBedTime1, 26},
                                       {B::tbWakeUpTime2, 27}, {B::tbBedTime2, 27}, {B::tbSunrise, 3}, {B::tbSunset, 4}};
    for (const auto& [base, picture] : cases) {
        EXPECT_EQ(GetOptionImageIndex(K::ikNormal, base), (TImageIndex{L::Options, picture}));
        // A time base has no overlay picture of its own: asking for one gives the normal picture,
        // unlike modules and channels. The state kind again gives the empty index.
        EXPECT_EQ(GetOptionImageIndex(K::ikOverlay, base), (TImageIndex{L::Options, picture}));
        EXPECT_EQ(GetOptionImageIndex(K::ikState, base), TImageIndex{});
    }
}
