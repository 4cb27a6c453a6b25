#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Quorix {

// The kind of a parameter byte of an action. Composite kinds stand for several parts, which
// TQuorixActionsLoader::UnwrapParameter lists; the subject-selector kinds (vtChannelId,
// vtChannelId7, vtChannelBits20) pick the subject channel inside the module and carry no value.
enum class TQuorixActionParameterType : uint8_t {
    vtNone = 0,
    vtDelayTime = 1,
    vtPercentage = 2,
    vtShutterPercentage = 3,
    vtAtmosphericDimTime = 4,
    vtAlarmSunriseSunset = 5,
    vtSleepTime = 6,
    vtEdge = 7,
    vtColorNumberPriorityBlink = 8,
    vtColorNumberPriorityBlinkFeedback = 9,
    vtPageEdge = 10,
    vtUnlockKeyPressPage = 11,
    vtBPCColorNumber = 12,
    vtBPCColorNumberFeedback = 13,
    vtBPCPriority = 14,
    vtBPCBlink = 15,
    vtTopEdge = 16,
    vtRightEdge = 17,
    vtBottomEdge = 18,
    vtLeftEdge = 19,
    vtColorTimer = 20,
    vtPage = 21,
    vtUnlockKeyPressPage_Page = 22,
    vtUnlockKeyPressPage_KeyPress = 23,
    vtDelayTimeMS = 24,
    vtDelayTimeBlind = 25,
    vtTargetChannelId = 26,
    vtTargetLevel = 27,
    vtDaliLevel = 28,
    vtPulseTimeBlind = 29,
    vtPulseTimeBlindv2 = 30,
    vtExecuteOnRelease = 31,
    vtChannelId = 32,
    vtChannelId7 = 33,
    vtChannelBits20 = 34,
    vt_Channel_FadeModeOnPress = 35,
    vt_Channel_FadeModeOnTimeout = 36,
    vt_Channel_FadeModeOnPress_FadeModeOnTimeout = 37,
    vt_Channel_FadeModeOnPress_FadeModeOnTimeout_MinDimLevel = 38,
    vt_Channel_FadeModeOnTimeout_FadeModeOnLongPress = 39,
    vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress = 40,
    vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress_MinDimLevel = 41,
    vtFadeModeOnShortPress = 42,
    vtFadeModeOnTimeout = 43,
    vtMinDimLevel = 44,
    vtDimTargetLin = 45,
    vtFadeModeOnLongPress = 46,
    vtDimTargetExp = 47,
};
constexpr int QuorixActionParameterTypeCount = 48;

// The enumeration name of a kind, for example "vtDelayTime".
QString ParameterTypeName(TQuorixActionParameterType type);

// One parameter slot of an action: its kind, label and default value. The catalogue keeps its
// default in Value; clones made for a link carry values of their own.
class TQuorixActionParameter
{
public:
    TQuorixActionParameter(int32_t AID, TQuorixActionParameterType AParameterType, QString AName, QString AHint,
                           int32_t ADefaultValue);

    int32_t Id() const { return FId; }
    void SetId(int32_t value) { FId = value; }
    TQuorixActionParameterType ParameterType() const { return FParamType; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    int32_t Value() const { return FValue; }
    void SetValue(int32_t value) { FValue = value; }
    const QString& Hint() const { return FHint; }

    // A new parameter whose value and default are this one's current value.
    std::unique_ptr<TQuorixActionParameter> Clone() const;
    QString ToString() const;

private:
    int32_t FId;
    TQuorixActionParameterType FParamType;
    QString FName;
    int32_t FValue;
    QString FHint;
    int32_t FDefaultValue;
};

// The elementary parts of a parameter, as UnwrapParameter returns them.
using TParameters = std::vector<const TQuorixActionParameter*>;

// The parameter slots of an action in the order of its parameter bytes. The list refers to
// parameters that belong to the catalogue; only a list made by Clone owns its (cloned) items.
class TQuorixActionParameterList
{
public:
    TQuorixActionParameterList() = default;
    explicit TQuorixActionParameterList(std::vector<TQuorixActionParameter*> items);
    TQuorixActionParameterList(TQuorixActionParameterList&&) = default;
    TQuorixActionParameterList& operator=(TQuorixActionParameterList&&) = default;
    TQuorixActionParameterList(const TQuorixActionParameterList&) = delete;
    TQuorixActionParameterList& operator=(const TQuorixActionParameterList&) = delete;

    int Count() const { return int(FItems.size()); }
    const TQuorixActionParameter* Items(int index) const { return FItems.at(std::size_t(index)); }
    TQuorixActionParameter* Items(int index) { return FItems.at(std::size_t(index)); }
    void Add(TQuorixActionParameter* parameter) { FItems.push_back(parameter); }
    std::span<const TQuorixActionParameter* const> Span() const { return {FItems.data(), FItems.size()}; }
    auto begin() const { return Span().begin(); }
    auto end() const { return Span().end(); }

    // The same parameters as a new list that shares them.
    TQuorixActionParameterList Share() const;
    // A new list holding a clone of every parameter, in order; the new list owns the clones.
    std::unique_ptr<TQuorixActionParameterList> Clone() const;

private:
    std::vector<TQuorixActionParameter*> FItems;
    std::vector<std::unique_ptr<TQuorixActionParameter>> FOwned;
};

} // namespace Quorix
