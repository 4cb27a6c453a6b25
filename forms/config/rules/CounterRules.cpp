/*
 * Holds the texts and decisions behind the counter settings: units, alarm conditions, alarm
 * levels, typed wind speeds, and the link from an alarm channel to its counter. An extended alarm
 * has two conditions on the total ahead of those on the current power, so its flags lie 2 above
 * the regular ones. Bad input is reported through the returned value, not by an exception.
 */
#include "forms/config/rules/CounterRules.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/EnergyCounter/Channels.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

const char* const CounterRulesContext = "PowerSettingsDialog";

// The deactivation level 2 % (at least 2) under or over the activation level.
uint32_t Below(uint32_t activation, uint32_t minimum)
{
    // The smaller value wins, so the gap is at least 2: 1000 gives 980, but 10 gives 8. The signed
    // 64-bit type lets an activation of 1 become -1, which is then raised to the minimum instead
    // of wrapping around.
    const int64_t value = std::min<int64_t>(Round(activation * 0.98), int64_t(activation) - 2);
    return uint32_t(std::max<int64_t>(value, minimum));
}

uint32_t Above(uint32_t activation, uint32_t maximum)
{
    // The larger value wins here: 1000 gives 1020 and 10 gives 12. In 64 bits a level near the top
    // of uint32_t does not overflow before it is cut to the maximum.
    const int64_t value = std::max<int64_t>(Round(activation * 1.02), int64_t(activation) + 2);
    return uint32_t(std::min<int64_t>(value, maximum));
}

} // namespace

QString CounterUnitText(TEnergyCounterUnit unit)
{
    switch (unit) {
    case TEnergyCounterUnit::cuLiter: return Tr(CounterRulesContext, "l");
    case TEnergyCounterUnit::cuCubicMeter: return Tr(CounterRulesContext, "m³");
    case TEnergyCounterUnit::cuKilowatt: return Tr(CounterRulesContext, "kWh");
    case TEnergyCounterUnit::cuWindSpeed: return Tr(CounterRulesContext, "m/s");
    }
    return QStringLiteral("-");
}

QString RegularAlarmUnitText(TEnergyCounterUnit unit)
{
    switch (unit) {
    case TEnergyCounterUnit::cuLiter: return Tr(CounterRulesContext, "l") + QStringLiteral("/h");
    case TEnergyCounterUnit::cuCubicMeter: return Tr(CounterRulesContext, "m³") + QStringLiteral("/h");
    case TEnergyCounterUnit::cuKilowatt: return Tr(CounterRulesContext, "Wh");
    case TEnergyCounterUnit::cuWindSpeed: return Tr(CounterRulesContext, "m/s");
    }
    return QStringLiteral("-");
}

QString ExtendedAlarmUnitText(TEnergyCounterUnit unit)
{
    // Volume and energy use a unit a thousand times smaller than in CounterUnitText, for example
    // ml instead of l; wind speed keeps its unit.
    switch (unit) {
    case TEnergyCounterUnit::cuLiter: return Tr(CounterRulesContext, "ml");
    case TEnergyCounterUnit::cuCubicMeter: return Tr(CounterRulesContext, "dm³");
    case TEnergyCounterUnit::cuKilowatt: return Tr(CounterRulesContext, "Wh");
    case TEnergyCounterUnit::cuWindSpeed: return Tr(CounterRulesContext, "m/s");
    }
    return QStringLiteral("-");
}

QString CounterConditionText(bool extended, uint8_t flag)
{
    if (extended && flag == 0)
        return Tr(CounterRulesContext, "Total counter value is equal to the activation level");
    if (extended && flag == 1)
        return Tr(CounterRulesContext, "Total counter value equals to the activation level (or multiples thereof)");
    // Extended flag 4 becomes 2 and shares the "between" text. The shift cannot go below zero,
    // since extended flags 0 and 1 have already returned. The default case prints the unshifted
    // flag, so an extended 9 reads "Condition 9".
    switch (extended ? flag - 2 : flag) {
    case 0: return Tr(CounterRulesContext, "Current power of the counter is equal to the activation level");
    case 1: return Tr(CounterRulesContext, "Current power of the counter is less than the activation level");
    case 2:
        return Tr(CounterRulesContext, "Current power of the counter is between activation and deactivation levels");
    default: return Format(Tr(CounterRulesContext, "Condition %d"), {int(flag)});
    }
}

int CounterConditionCount(bool extended, int build)
{
    if (!extended)
        return 3;
    // Flags count from 0, so a count of 4 leaves out flag 4, the "between" condition.
    return build >= TKMQ60_20::FirstWideConditionBuild ? 5 : 4;
}

std::optional<uint32_t> AutoDeactivation(bool extended, uint8_t flag, uint32_t activation, uint32_t minimum,
                                         uint32_t maximum)
{
    // The flags are not shifted by 2 here, because "between" differs: extended flag 4 gets a level
    // above the activation, while regular flag 2 gets none.
    if (extended) {
        switch (flag) {
        case 0:
        case 1: return 0u;
        case 2: return Below(activation, minimum);
        case 3:
        case 4: return Above(activation, maximum);
        default: return std::nullopt;
        }
    }
    switch (flag) {
    case 0: return Below(activation, minimum);
    case 1: return Above(activation, maximum);
    default: return std::nullopt;
    }
}

bool AlarmLevelsValid(bool extended, uint8_t flag, uint32_t activation, uint32_t deactivation)
{
    if (extended) {
        // The conditions on the total ignore the deactivation level; just an activation level of 0
        // is refused.
        if (flag <= 1)
            return activation > 0;
        flag = uint8_t(flag - 2);
    }
    switch (flag) {
    // Equal levels are accepted here but not in the cases below: 100 and 100 pass for flag 0,
    // while flags 1 and 2 need at least 101 as deactivation.
    case 0: return activation >= deactivation;
    case 1:
    case 2: return activation < deactivation;
    default: return true; // a condition this program does not know: kept as stored
    }
}

TWindSpeedPulses WindSpeedPulses(const QString& text)
{
    QString value = text.trimmed();
    const QString switchesOff = Tr(CounterRulesContext, "Untick \"Enabled\" to switch the counter off.");
    if (value.isEmpty())
        return {0, Tr(CounterRulesContext, "Type the wind speed.") + QLatin1Char(' ') + switchesOff};
    // With the comma replaced and the C locale used, "2,5" gives 2.5 whatever the user's locale
    // is. A text such as "1,234.5" becomes "1.234.5" and is refused as no number.
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(value, &ok);
    // A not-a-number value has to stop here: the comparisons below are all false for it, so it
    // would reach Round.
    if (!ok || !std::isfinite(number))
        return {0, Format(Tr(CounterRulesContext, "\"%s\" is not a wind speed: type a number such as 2.5 or 2,5."),
                          {text.trimmed()})};
    if (number < 0)
        return {0, Tr(CounterRulesContext, "The wind speed cannot be negative.")};
    // Far beyond the limit first: rounding takes no number of any size.
    const int64_t pulses = number > 2 * MaxWindSpeedPulses ? 0x10000 : Round(number * 100);
    // The limit is tested after rounding: 655.35 gives 65535, which just fits, and 656 gives
    // 65600, which does not.
    if (pulses > 0xFFFF)
        return {0, Format(Tr(CounterRulesContext, "The wind speed cannot be more than %.2f."), {MaxWindSpeedPulses})};
    // A small positive speed can also end up here: 0.004 is 0.4 hundredths and rounds to 0.
    if (pulses == 0)
        return {0, Format(Tr(CounterRulesContext, "A wind speed of %s gives 0 pulses: type at least 0.01."),
                          {text.trimmed()}) + QLatin1Char(' ') + switchesOff};
    return {uint16_t(pulses), {}};
}

QString WindSpeedPulsesText(uint32_t pulses)
{
    return Format(QStringLiteral("%.2f"), {pulses / 100.0});
}

TChannel* CounterOfAlarm(TChannel& alarmChannel)
{
    auto* alarm = dynamic_cast<IEnergyCounterAlarmChannel*>(&alarmChannel);
    // The result is nullptr both for a channel that is no counter alarm and for an alarm without a
    // counter.
    return alarm ? alarm->GetCoupledChannel() : nullptr;
}

bool HasFreeAlarmChannel(const TModule& module)
{
    for (TChannel* channel : module.Channels())
        if (auto* alarm = dynamic_cast<IEnergyCounterAlarmChannel*>(channel); alarm && !alarm->GetCoupledChannel())
            return true;
    return false;
}

} // namespace Quorix
