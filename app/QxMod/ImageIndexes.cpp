/*
 * Turns small records about a module, channel or program step into a list and a position in it,
 * without touching the lists themselves. The module rule looks in a table of models first and
 * falls back on the model's categories. The channel rule is a chain of tests in which the first
 * match wins, and it hands hub channels to the module rule. Overlays are chosen apart from the
 * normal picture and come from the options list. Inside the chains -1 passes a case on to the next
 * test, while in a final result it means no picture.
 */
#include "app/QxMod/ImageIndexes.h"

#include "app/QxMod/OptionIcons.h"

#include "Quorix/Core/Module/ModuleTypes.h"

#include <array>
#include <initializer_list>

namespace Quorix {

namespace {

using M = TModuleType;

// The models with a picture of their own.
const std::array<int, ModuleTypeCount>& OwnModulePictures()
{
    // Built once, on the first call, and indexed by the value of the type. Types not named below
    // keep -1, which sends GetModuleTypeImageIndex on to the categories; 0 would not do as the
    // mark because it is a real picture.
    static const std::array<int, ModuleTypeCount> pictures = [] {
        std::array<int, ModuleTypeCount> p;
        p.fill(-1);
        const auto set = [&](int picture, std::initializer_list<M> types) {
            for (M t : types)
                p[std::size_t(t)] = picture;
        };
        set(0, {M::KMQ14});
        set(1, {M::KMQ12});
        set(2, {M::KMQ46});
        set(3, {M::KMQ05});
        set(5, {M::KMQ60_20});
        set(9, {M::KMQ30, M::KMQ48, M::KMQ30_2, M::KMQ48_20, M::KMQ30_20});
        set(10, {M::KMQ31, M::KMQ31_2, M::KMQ31_20});
        set(11, {M::KMQ32, M::KMQ32_2, M::KMQ32_20});
        set(12, {M::KMQ42, M::KMQ42_2, M::KMQ42_20});
        set(13, {M::KMQ33, M::KMQ37, M::KMQ38, M::KMQ38_2});
        set(14, {M::KMQ11, M::KMQ19});
        set(15, {M::KMQ06_20, M::KMQ15, M::KMQ23, M::KMQ26, M::KMQ29, M::KMQ34, M::KMQ56});
        set(16, {M::KMQ40, M::KMQ41, M::KMQ41_2, M::KMPIR_20});
        set(18, {M::KMQ10});
        set(19, {M::KMQ47});
        set(20, {M::kmMETEO});
        set(21, {M::KMQ49, M::KMQ49_20});
        set(22, {M::KMQ50, M::KMQ50_20});
        set(23, {M::KMQ51, M::KMQ51_20});
        set(24, {M::KMQ53, M::KMQ53_20, M::KMQ53_21});
        set(25, {M::KMQ55});
        set(26, {M::KMQ54});
        set(27, {M::KMQ52, M::KMQ61_20});
        set(28, {M::KMKP});
        set(29, {M::KMIN});
        set(30, {M::KMQ33_20});
        set(31, {M::KMQ35_10, M::KMQ35, M::KMQ35_20});
        set(32, {M::KMQ04_20});
        return p;
    }();
    return pictures;
}

// Compares the numeric values of TModuleType, so the number lists in PanelButtonImageIndex have to
// be changed along with any renumbering of that enumeration.
bool TypeIn(M type, std::initializer_list<int> typeIds)
{
    for (int id : typeIds) {
        if (int(type) == id)
            return true;
    }
    return false;
}

// The picture of a panel's button by its position on the panel; -1 when the panel has none for
// the number, or the module is no such panel.
int PanelButtonImageIndex(M type, int idx)
{
    const auto inRange = [idx](int from, int to) { return idx >= from && idx <= to; };
    // Buttons 1 to 4 give 0 to 3, and button 5 starts again at 0. An idx of 0 would give -1, so
    // the range test has to come before each use of the slot.
    const int pageSlot = (idx - 1) % 4; // the position on a page of four buttons
    // Button 1 gets picture 17 and button 6 gets 22; button 7 gets -1.
    if (TypeIn(type, {23}))
        return inRange(1, 6) ? 16 + idx : -1;
    if (TypeIn(type, {32, 60, 86}))
        return inRange(1, 4) ? 22 + idx : -1;
    if (TypeIn(type, {30, 52, 58, 79, 84}))
        return idx == 1 ? 27 : -1;
    if (TypeIn(type, {24, 31, 59, 85}))
        return inRange(1, 2) ? 27 + idx : -1;
    if (TypeIn(type, {45, 62, 95}))
        return inRange(1, 4) ? 29 + idx : -1;
    // The four pictures repeat on each page: button 6 has slot 1 and gets 35, the same as button
    // 2.
    if (TypeIn(type, {40, 61}))
        return inRange(1, 32) ? 34 + pageSlot : -1;
    if (TypeIn(type, {53, 80}))
        return inRange(1, 2) ? 37 + idx : -1;
    // The order is rotated: button 1 takes 43, the last of the four pictures, and buttons 2 to 4
    // take 40 to 42. The range test also keeps the array index within 0 to 3.
    if (TypeIn(type, {54, 81}))
        return inRange(1, 4) ? std::array{43, 40, 41, 42}[std::size_t(idx - 1)] : -1;
    // Rotated in the same way, but by page slot: buttons 1 and 5 get 47, buttons 2 and 6 get 44.
    if (TypeIn(type, {55, 82}))
        return inRange(1, 32) ? std::array{47, 44, 45, 46}[std::size_t(pageSlot)] : -1;
    if (TypeIn(type, {87}))
        return inRange(1, 32) ? 52 + pageSlot : -1;
    return -1;
}

// The group is settled before the device type is looked at, because that field describes a device
// and keeps its default, dtAbsent, if nobody sets it.
int DaliImageIndex(const TChannelImageState& channel)
{
    if (channel.DaliKind == TDaliChannelKind::dckGroup)
        return 51;
    switch (channel.DaliDeviceType) {
    case TDaliDeviceType::dtFluorescentLamp:
    case TDaliDeviceType::dtEmergencyLamp:
    case TDaliDeviceType::dtDischargeLamp:
    case TDaliDeviceType::dtLowVoltageLamp:
        return 11;
    case TDaliDeviceType::dtDimmer:
    case TDaliDeviceType::dtConversionToDC:
    case TDaliDeviceType::dtLedModule:
    case TDaliDeviceType::dtColorControl:
    case TDaliDeviceType::dtSequencer:
        return 4;
    case TDaliDeviceType::dtRelay:
        return 2;
    case TDaliDeviceType::dtAddressConflict:
    case TDaliDeviceType::dtPresent:
        return 51;
    case TDaliDeviceType::dtAbsent:
        return 50;
    }
    // Reached for a value outside the enumerators above, which is drawn like an absent device.
    return 50;
}

int ChannelTypeImageIndex(TChannelType type)
{
    switch (type) {
    case TChannelType::chAlarmOutput:
        return 8;
    case TChannelType::chPulseCounter:
        return 56;
    case TChannelType::chPulseCounterAlarmOutput:
        return 57;
    case TChannelType::chRGBDimmer:
    case TChannelType::chRGBWDimmer:
        return 58;
    // Other types have no picture by type, so the caller goes on to the channel's own index.
    default:
        return -1;
    }
}

int ResponseTimeOverlay(TResponseTime responseTime)
{
    switch (responseTime) {
    case TResponseTime::rt500ms:
        return OptionIcon::ResponseTime500ms;
    case TResponseTime::rt1s:
        return OptionIcon::ResponseTime1s;
    case TResponseTime::rt2s:
        return OptionIcon::ResponseTime2s;
    case TResponseTime::rt3s:
        return OptionIcon::ResponseTime3s;
    case TResponseTime::rtDisabled:
        return OptionIcon::ResponseTimeDisabled;
    // This response time carries no mark and ends in the -1 below.
    case TResponseTime::rt65ms:
        break;
    }
    return -1;
}

} // namespace

int GetModuleTypeImageIndex(TModuleType typeId)
{
    // As an unsigned number a negative value becomes very large, so one comparison guards both
    // ends of the table lookup below.
    if (std::size_t(typeId) >= std::size_t(ModuleTypeCount))
        return -1;
    if (const int own = OwnModulePictures()[std::size_t(typeId)]; own >= 0)
        return own;
    // The order of the tests decides for a type in several categories: one with both inputs and
    // relays gets 7, not 17.
    const TModuleCategories categories = ModuleTypeInfo(typeId).Categories;
    if (categories.Contains(TModuleCategory::mcInputs))
        return 7;
    if (categories.Contains(TModuleCategory::mcBlinds))
        return 6;
    if (categories.Contains(TModuleCategory::mcDimmers))
        return 8;
    if (categories.Contains(TModuleCategory::mcRelays))
        return 17;
    return -1;
}

TImageIndex GetModuleImageIndex(TImageKind kind, const TModuleImageState& module)
{
    switch (kind) {
    case TImageKind::ikState:
        return {};
    case TImageKind::ikNormal:
    case TImageKind::ikSelected:
        return {TImageListId::ModuleType, GetModuleTypeImageIndex(module.TypeId)};
    case TImageKind::ikOverlay:
        break;
    }
    // One overlay fits, so the first true condition wins. A module that is online, undetected and
    // write-protected shows NotDetected; offline, the same module shows WriteProtected, since the
    // bootloader and detection flags count only while online.
    int overlay = -1;
    if (module.IsVirtual)
        overlay = OptionIcon::VirtualModule;
    else if (module.Online && module.InBootloader)
        overlay = OptionIcon::InBootloader;
    else if (module.Online && !module.Detected)
        overlay = OptionIcon::NotDetected;
    else if (module.WriteProtected)
        overlay = OptionIcon::WriteProtected;
    return {TImageListId::Options, overlay};
}

TImageIndex GetChannelImageIndex(TImageKind kind, const TChannelImageState& channel)
{
    switch (kind) {
    case TImageKind::ikState:
        return {};
    case TImageKind::ikOverlay: {
        int overlay = channel.ResponseTime ? ResponseTimeOverlay(*channel.ResponseTime) : -1;
        // An address conflict replaces the response-time mark chosen above, as there is room for
        // one overlay.
        if (channel.DaliKind == TDaliChannelKind::dckDevice
            && channel.DaliDeviceType == TDaliDeviceType::dtAddressConflict)
            overlay = OptionIcon::DaliAddressConflict;
        return {TImageListId::Options, overlay};
    }
    case TImageKind::ikNormal:
    case TImageKind::ikSelected:
        break;
    }
    const auto picture = [](int index) { return TImageIndex{TImageListId::ChannelType, index}; };
    // Comes first, so that a DALI node never reaches the tests on channel type and panel position,
    // whatever those fields hold.
    if (channel.DaliKind != TDaliChannelKind::dckNone)
        return picture(DaliImageIndex(channel));
    // The result names the module-type list instead of the channel-type list, so callers must use
    // the returned list together with the index.
    if (channel.ChannelType == TChannelType::chHub)
        return GetModuleImageIndex(kind, channel.Module);
    // Stands before the panel test, so an open-collector channel on a panel model gets 48 even if
    // its number matches a button.
    if (channel.ChannelType == TChannelType::chOpenCollector)
        return picture(48);
    // The position on the panel outranks the channel type: channel 3 of type 23 gets 19, even if
    // its type has a picture in ChannelTypeImageIndex.
    if (const int button = PanelButtonImageIndex(channel.Module.TypeId, channel.ChannelIdx); button >= 0)
        return picture(button);
    if (channel.IsRelayModuleInput)
        return picture(49);
    if (const int byType = ChannelTypeImageIndex(channel.ChannelType); byType >= 0)
        return picture(byType);
    // The channel's own index is passed on unchecked; a position outside the list yields a null
    // icon in TImageList::Icon.
    return picture(channel.OwnImageIndex);
}

TImageIndex GetOptionImageIndex(TImageKind kind, TTimeBase timeBase)
{
    // The remaining kinds, overlay included, get the same picture.
    if (kind == TImageKind::ikState)
        return {};
    switch (timeBase) {
    case TTimeBase::tbFixedTime:
        return {TImageListId::Options, OptionIcon::ProgramSteps};
    case TTimeBase::tbWakeUpTime1:
    case TTimeBase::tbBedTime1:
        return {TImageListId::Options, OptionIcon::Alarm1On};
    case TTimeBase::tbWakeUpTime2:
    case TTimeBase::tbBedTime2:
        return {TImageListId::Options, OptionIcon::Alarm2On};
    case TTimeBase::tbSunrise:
        return {TImageListId::Options, OptionIcon::SunriseOn};
    case TTimeBase::tbSunset:
        return {TImageListId::Options, OptionIcon::SunsetOn};
    }
    return {TImageListId::Options, -1};
}

} // namespace Quorix
