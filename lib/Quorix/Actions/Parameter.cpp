/*
 * Implements the parameter slots of actions and the lists that hold them. A list works through raw
 * pointers in FItems; FOwned is filled only by Clone, so destroying another list leaves its
 * parameters alive. Share therefore yields a second view of the same objects, while Clone yields
 * independent ones whose values can change without touching the source.
 */
#include "Quorix/Actions/Parameter.h"

#include "Quorix/Format.h"

#include <array>

namespace Quorix {

namespace {

// Indexed by the enumerator's number, so the order must match the enum: entry 24 is
// "vtDelayTimeMS". A new kind needs its name at the same position and a higher count.
constexpr std::array<const char*, QuorixActionParameterTypeCount> ParameterTypeNames = {
    "vtNone", "vtDelayTime", "vtPercentage", "vtShutterPercentage", "vtAtmosphericDimTime",
    "vtAlarmSunriseSunset", "vtSleepTime", "vtEdge", "vtColorNumberPriorityBlink",
    "vtColorNumberPriorityBlinkFeedback", "vtPageEdge", "vtUnlockKeyPressPage", "vtBPCColorNumber",
    "vtBPCColorNumberFeedback", "vtBPCPriority", "vtBPCBlink", "vtTopEdge", "vtRightEdge", "vtBottomEdge",
    "vtLeftEdge", "vtColorTimer", "vtPage", "vtUnlockKeyPressPage_Page", "vtUnlockKeyPressPage_KeyPress",
    "vtDelayTimeMS", "vtDelayTimeBlind", "vtTargetChannelId", "vtTargetLevel", "vtDaliLevel",
    "vtPulseTimeBlind", "vtPulseTimeBlindv2", "vtExecuteOnRelease", "vtChannelId", "vtChannelId7",
    "vtChannelBits20", "vt_Channel_FadeModeOnPress", "vt_Channel_FadeModeOnTimeout",
    "vt_Channel_FadeModeOnPress_FadeModeOnTimeout", "vt_Channel_FadeModeOnPress_FadeModeOnTimeout_MinDimLevel",
    "vt_Channel_FadeModeOnTimeout_FadeModeOnLongPress",
    "vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress",
    "vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress_MinDimLevel", "vtFadeModeOnShortPress",
    "vtFadeModeOnTimeout", "vtMinDimLevel", "vtDimTargetLin", "vtFadeModeOnLongPress", "vtDimTargetExp",
};

} // namespace

QString ParameterTypeName(TQuorixActionParameterType type)
{
    // A value of 48 or more makes at() throw std::out_of_range.
    return QString::fromLatin1(ParameterTypeNames.at(std::size_t(type)));
}

TQuorixActionParameter::TQuorixActionParameter(int32_t AID, TQuorixActionParameterType AParameterType, QString AName,
                                               QString AHint, int32_t ADefaultValue)
    : FId(AID), FParamType(AParameterType), FName(std::move(AName)), FValue(ADefaultValue), FHint(std::move(AHint)),
      FDefaultValue(ADefaultValue)
{
}

std::unique_ptr<TQuorixActionParameter> TQuorixActionParameter::Clone() const
{
    // FValue goes in as the default too: a parameter with default 5 and value 9 yields a clone
    // with 9 for both.
    return std::make_unique<TQuorixActionParameter>(FId, FParamType, FName, FHint, FValue);
}

QString TQuorixActionParameter::ToString() const
{
    // Prints the default, so a later SetValue does not show here.
    return Format(QStringLiteral("Name %s\r\nType: %s\r\nHint: %s\r\nDef. Value: %d"),
                  {FName, ParameterTypeName(FParamType), FHint, FDefaultValue}, QLocale::c());
}

TQuorixActionParameterList::TQuorixActionParameterList(std::vector<TQuorixActionParameter*> items)
    : FItems(std::move(items))
{
}

TQuorixActionParameterList TQuorixActionParameterList::Share() const
{
    // Copies the pointers only. When this list came from Clone, the shared one must not outlive
    // it.
    return TQuorixActionParameterList(FItems);
}

std::unique_ptr<TQuorixActionParameterList> TQuorixActionParameterList::Clone() const
{
    auto clone = std::make_unique<TQuorixActionParameterList>();
    clone->FItems.reserve(FItems.size());
    clone->FOwned.reserve(FItems.size());
    for (const TQuorixActionParameter* parameter : FItems) {
        clone->FOwned.push_back(parameter->Clone());
        // Points at the heap object held by FOwned, so the pointer stays valid when the list is
        // moved.
        clone->FItems.push_back(clone->FOwned.back().get());
    }
    return clone;
}

} // namespace Quorix
