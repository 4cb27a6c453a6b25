/*
 * Decides which channels can be operated by hand and turns a selection of channels into the keys
 * of the operation frames it needs. A channel, or its module in the case of the hub, is probed by
 * dynamic_cast for a fixed table of interfaces; each interface found maps to one or more keys, and
 * some channel classes add a key of their own. ReconcileOperations then compares such a list with
 * the keys already shown. Nothing is kept between calls, so an answer reflects the model as it is
 * at that moment.
 */
#include "forms/operate/OperateRules.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <algorithm>

namespace Quorix {

namespace {

using OI = TOperationInterface;
// The order here is the order of the found interfaces and so of the keys built from them. An
// interface missing from this table is never found, even if OffersInterface has a case for it.
constexpr OI OperationCandidates[] = {
    OI::oiSimulatableInput, OI::oiSimulatableRelay, OI::oiLockable,           OI::oiDimable,
    OI::oiBlindOperation,   OI::oiBlindMode,        OI::oiPrograms,           OI::oiInhibitable,
    OI::oiChannelProgramSteps, OI::oiAlarms,        OI::oiSolarCalendar,      OI::oiForceable,
    OI::oiForceableBlind,   OI::oiInhibitableBlind, OI::oiBlindPosition,
};

// T is the channel's or the module's class. dynamic_cast looks at the whole object, so an
// interface that only a derived class implements is found too.
template <typename T>
bool OffersInterface(T* object, OI intf)
{
    switch (intf) {
    case OI::oiSimulatableInput: return dynamic_cast<ISimulatableInput*>(object) != nullptr;
    case OI::oiSimulatableRelay: return dynamic_cast<ISimulatableRelay*>(object) != nullptr;
    case OI::oiLockable: return dynamic_cast<ILockable*>(object) != nullptr;
    case OI::oiDimable: return dynamic_cast<IDimable*>(object) != nullptr;
    case OI::oiBlindOperation: return dynamic_cast<IBlindOperation*>(object) != nullptr;
    case OI::oiBlindMode: return dynamic_cast<IBlindMode*>(object) != nullptr;
    case OI::oiPrograms: return dynamic_cast<IPrograms*>(object) != nullptr;
    case OI::oiInhibitable: return dynamic_cast<IInhibitable*>(object) != nullptr;
    case OI::oiChannelProgramSteps: return dynamic_cast<IChannelProgramSteps*>(object) != nullptr;
    case OI::oiAlarms: return dynamic_cast<IAlarms*>(object) != nullptr;
    case OI::oiSolarCalendar: return dynamic_cast<ISolarCalendar*>(object) != nullptr;
    case OI::oiForceable: return dynamic_cast<IForceable*>(object) != nullptr;
    case OI::oiForceableBlind: return dynamic_cast<IForceableBlind*>(object) != nullptr;
    case OI::oiInhibitableBlind: return dynamic_cast<IInhibitableBlind*>(object) != nullptr;
    case OI::oiBlindPosition: return dynamic_cast<IBlindPosition*>(object) != nullptr;
    }
    return false;
}

bool ChannelOffers(TChannel& channel, OI intf)
{
    // For program steps the interface alone is not enough: a channel can implement
    // IChannelProgramSteps and still answer false, and then it must not bring the frame.
    if (intf != OI::oiChannelProgramSteps)
        return OffersInterface(&channel, intf);
    auto* steps = dynamic_cast<IChannelProgramSteps*>(&channel);
    return steps && steps->HasChannelProgramSteps();
}

} // namespace

std::vector<TOperationInterface> GetSupportedInterfaces(const TChannel& channel)
{
    // The model's interfaces are asked through non-const pointers; asking changes nothing.
    auto& asked = const_cast<TChannel&>(channel);
    const bool hub = channel.GetChannelType() == TChannelType::chHub;
    std::vector<TOperationInterface> found;
    for (OI intf : OperationCandidates)
        if (hub ? OffersInterface(&asked.Parent(), intf) : ChannelOffers(asked, intf))
            found.push_back(intf);
    return found;
}

QStringList OperationKeysOf(TOperationInterface intf)
{
    switch (intf) {
    case OI::oiSimulatableInput: return {QStringLiteral("ISimulatableInput")};
    case OI::oiSimulatableRelay: return {QStringLiteral("ISimulatableRelay")};
    case OI::oiLockable: return {QStringLiteral("ILockable")};
    case OI::oiDimable: return {QStringLiteral("IDimable")};
    case OI::oiBlindOperation: return {QStringLiteral("IBlindOperation")};
    case OI::oiBlindMode: return {QStringLiteral("IBlindMode")};
    // Two of these keys also come from oiAlarms and oiSolarCalendar below; OperationKeysFor drops
    // the repeats when an object offers all three.
    case OI::oiPrograms:
        return {QStringLiteral("IProgramSteps"), QStringLiteral("IClockAlarms"), QStringLiteral("ISunriseSunset")};
    case OI::oiInhibitable: return {QStringLiteral("IInhibitable")};
    case OI::oiChannelProgramSteps: return {QStringLiteral("IChannelProgramSteps")};
    case OI::oiAlarms: return {QStringLiteral("IClockAlarms")};
    case OI::oiSolarCalendar: return {QStringLiteral("ISunriseSunset")};
    case OI::oiForceable: return {QStringLiteral("IForceable")};
    case OI::oiForceableBlind: return {QStringLiteral("IForceableBlind")};
    case OI::oiInhibitableBlind: return {QStringLiteral("IInhibitableBlind")};
    case OI::oiBlindPosition: return {QStringLiteral("IBlindPosition")};
    }
    return {};
}

QString ClassOperationKey(const TChannel& channel)
{
    // A TRGBWChannel is settled in this block: with any other channel type it returns empty and
    // the tests below are not reached.
    if (dynamic_cast<const TRGBWChannel*>(&channel)) {
        switch (channel.GetChannelType()) {
        case TChannelType::chRGBDimmer: return QStringLiteral("TRGBDimmer");
        case TChannelType::chRGBWDimmer: return QStringLiteral("TRGBWDimmer");
        default: return {};
        }
    }
    if (dynamic_cast<const TAnalogInChannel*>(&channel))
        return QStringLiteral("TAnalogSensor");
    if (dynamic_cast<const TSensor*>(&channel))
        return QStringLiteral("TSensor");
    if (dynamic_cast<const TTemperatureSensorWithOutputs*>(&channel))
        return QStringLiteral("TGlassSensor");
    return {};
}

bool CanOperate(const TChannel& channel)
{
    using M = TModuleType;
    const TModuleType type = channel.Parent().TypeId();
    const int index = channel.ChannelIdx();
    if (channel.Address() == 0xFF)
        return false;
    // This limit stands before the sensor test, so it holds for sensors as well: index 6 goes on
    // to the tests below, index 7 is refused whatever its class.
    if ((type == M::KMQ35_10 || type == M::KMQ35) && index >= 7)
        return false;
    // These two classes are accepted without being asked for an interface. Tested here, they also
    // escape the index limits below: a TSensor at index 11 of a KMQ30 is operable, a channel of
    // another class there is not.
    if (dynamic_cast<const TTemperatureSensorWithOutputs*>(&channel) || dynamic_cast<const TSensor*>(&channel))
        return true;
    if ((type == M::KMQ30 || type == M::KMQ31 || type == M::KMQ32) && index >= 11)
        return false;
    // Indexes 1 to 4 and 9 pass; 0, 5 to 8 and 10 upwards are refused.
    if (type == M::KMQ42 && !((index >= 1 && index <= 4) || index == 9))
        return false;
    if (type == M::KMQ38 && index >= 35)
        return false;
    if (type == M::KMQ12 && index >= 1)
        return false;
    if (type == M::KMQ04_20)
        return false;
    return !GetSupportedInterfaces(channel).empty();
}

TChannel* HubChannel(const TModule& module)
{
    return module.Channels().GetChannelByType(TChannelType::chHub);
}

bool CanOperate(const TModule& module)
{
    const TChannels& channels = module.Channels();
    if (channels.Count() == 0)
        return false;
    if (const TChannel* hub = HubChannel(module); hub && CanOperate(*hub))
        return true;
    return std::any_of(channels.begin(), channels.end(), [](const auto& channel) { return CanOperate(*channel); });
}

QStringList OperationKeysFor(const TChannelArray& channels)
{
    QStringList keys;
    std::vector<TOperationInterface> seen;
    auto add = [&keys](const QString& key) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    };
    for (const TChannel* channel : channels) {
        for (TOperationInterface intf : GetSupportedInterfaces(*channel)) {
            // An interface already met adds no new key, so it is skipped. The check inside add is
            // still needed, because different interfaces can share a key.
            if (std::find(seen.begin(), seen.end(), intf) != seen.end())
                continue;
            seen.push_back(intf);
            for (const QString& key : OperationKeysOf(intf))
                add(key);
        }
        add(ClassOperationKey(*channel));
    }
    return keys;
}

TOperationChanges ReconcileOperations(const QStringList& shown, const QStringList& needed)
{
    TOperationChanges changes;
    QStringList remaining = needed;
    // With shown {A, B, C} and needed {B, D}: C is not needed, so 2 is recorded; B is taken out of
    // remaining; A gives 0. Removed is {2, 0} and Added is {D}. Running backwards lets the caller
    // erase by these indexes in turn without shifting those still to come.
    for (int i = int(shown.size()) - 1; i >= 0; --i) {
        if (remaining.removeOne(shown[i]))
            continue;
        changes.Removed.push_back(i);
    }
    changes.Added = remaining;
    return changes;
}

} // namespace Quorix
