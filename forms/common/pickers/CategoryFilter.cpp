/*
 * Decides whether a module or a channel passes a set of categories. A module passes when its own
 * categories intersect the set. A channel is looked up in a table of channel types for each
 * category, and one hit in a category of the set is enough; DALI channels use a table of device
 * types instead. An empty set lets nothing through.
 */
#include "forms/common/pickers/CategoryFilter.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Core/Module/ModuleTypes.h"

#include <algorithm>
#include <initializer_list>

namespace Quorix {

namespace {

using FilterCat = TModuleCategory;
using FilterChannel = TChannelType;
using FilterDali = TDaliDeviceType;

bool IsOneOf(FilterChannel type, std::initializer_list<FilterChannel> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool IsOneOf(FilterDali type, std::initializer_list<FilterDali> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The DALI devices that both "Relays" and "Dimmers" show.
bool IsCommonDaliDevice(FilterDali type)
{
    return IsOneOf(type, {FilterDali::dtFluorescentLamp, FilterDali::dtEmergencyLamp, FilterDali::dtDischargeLamp,
                          FilterDali::dtLowVoltageLamp, FilterDali::dtLedModule, FilterDali::dtSequencer,
                          FilterDali::dtPresent});
}

// Only Relays and Dimmers can let a DALI device through: dtRelay needs the first, dtDimmer the
// second, dtLedModule either.
bool DaliDeviceMatches(FilterDali device, TModuleCategories categories)
{
    if (categories.Contains(FilterCat::mcRelays) && (IsCommonDaliDevice(device) || device == FilterDali::dtRelay))
        return true;
    return categories.Contains(FilterCat::mcDimmers) &&
           (IsCommonDaliDevice(device) ||
            IsOneOf(device, {FilterDali::dtDimmer, FilterDali::dtConversionToDC, FilterDali::dtColorControl}));
}

} // namespace

bool ModuleTypeMatchesCategories(TModuleType type, TModuleCategories categories)
{
    return !(ModuleTypeInfo(type).Categories * categories).IsEmpty();
}

bool ChannelTypeMatchesCategories(TChannelType type, std::optional<TDaliDeviceType> daliDevice,
                                  TModuleCategories categories)
{
    // Returns before the table below, so a DALI channel without a device type fails even with all
    // categories set.
    if (type == FilterChannel::chDALIChannel)
        return daliDevice && DaliDeviceMatches(*daliDevice, categories);
    const auto in = [&](FilterCat category, std::initializer_list<FilterChannel> types) {
        return categories.Contains(category) && IsOneOf(type, types);
    };
    using Ch = FilterChannel;
    // chSensor stands under both Heating and Sensors, so either lets it through. Configuration has
    // no row: alone it can pass modules but no channel.
    return in(FilterCat::mcRelays, {Ch::chRelay}) ||
           in(FilterCat::mcDimmers, {Ch::chDimmer, Ch::chRGBDimmer, Ch::chRGBWDimmer}) ||
           in(FilterCat::mcBlinds, {Ch::chBlind, Ch::chBlindV2}) ||
           in(FilterCat::mcInputs, {Ch::chPushButton, Ch::chReceiver, Ch::chQ47Generic}) ||
           in(FilterCat::mcHeating, {Ch::chSensor}) ||
           in(FilterCat::mcSensors, {Ch::chSensor, Ch::chAlarmOutput, Ch::chMeteoSensorTemperature,
                                     Ch::chMeteoSensorWind, Ch::chMeteoSensorRain, Ch::chPirSensor, Ch::chAnalogIn});
}

bool ChannelMatchesCategories(const TChannel& channel, TModuleCategories categories)
{
    // Stays empty for a channel that is no TDaliChannel; the device type matters only for
    // chDALIChannel.
    std::optional<TDaliDeviceType> device;
    if (const auto* dali = dynamic_cast<const TDaliChannel*>(&channel))
        device = dali->DeviceType();
    return ChannelTypeMatchesCategories(channel.GetChannelType(), device, categories);
}

} // namespace Quorix
