/*
 * Works out the short status text of a channel and formats the sensor, counter and alarm values
 * behind it. GetChannelStatusText goes through a fixed order of checks, and the first that applies
 * gives the text; the counter and supply helpers return an empty string to let the next check run.
 * What a channel can report is found by dynamic casts to its class or interfaces. Channels that
 * none of these checks settle end in OtherChannelStatusText, where later stages replace the text
 * of earlier ones.
 */
#include "app/QxApp/ChannelStatusTexts.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/OpenCollectors.h"
#include "Quorix/Core/Models/PirChannels.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/Core/Texts/DaliLevelTexts.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/EnergyCounter/Alarm.h"
#include "Quorix/EnergyCounter/Channels.h"
#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <cmath>
#include <vector>

namespace Quorix {

namespace {

QString ChannelStateText(TChannelState state)
{
    switch (state) {
    case TChannelState::csNormal: return Tr("QxApp", "Normal");
    case TChannelState::csInhibited: return Tr("QxApp", "Inhibited");
    case TChannelState::csForcedOn: return Tr("QxApp", "Forced on");
    case TChannelState::csDisabled: return Tr("QxApp", "Forced off");
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new state is added without a text; the other state texts here
    // follow the same pattern.
    return QString();
}

QString ExtendedBlindStateText(TBlindStatusExt state)
{
    switch (state) {
    case TBlindStatusExt::bseNormal: return Tr("QxApp", "Normal");
    case TBlindStatusExt::bseInhibited: return Tr("QxApp", "Inhibited");
    case TBlindStatusExt::bseInhibitDown: return Tr("QxApp", "Inhibited and down");
    case TBlindStatusExt::bseInhibitUp: return Tr("QxApp", "Inhibited and up");
    case TBlindStatusExt::bseForcedDown: return Tr("QxApp", "Forced down");
    case TBlindStatusExt::bseForcedUp: return Tr("QxApp", "Forced up");
    case TBlindStatusExt::bseLocked: return Tr("QxApp", "Forced to current pos.");
    }
    return QString();
}

QString RelayStatusText(TRelayStatus status)
{
    switch (status) {
    case TRelayStatus::rsOn: return Tr("QxApp", "On");
    case TRelayStatus::rsOff: return Tr("QxApp", "Off");
    case TRelayStatus::rsTimer: return Tr("QxApp", "Timer");
    }
    return QString();
}

QString PushButtonStatusText(TPushButtonStatus status)
{
    switch (status) {
    case TPushButtonStatus::bsReleased: return Tr("QxApp", "Released");
    case TPushButtonStatus::bsPressed: return Tr("QxApp", "Pressed");
    case TPushButtonStatus::bsLongPressed: return Tr("QxApp", "Pressed+");
    }
    return QString();
}

QString BlindStatusText(TBlindStatus status)
{
    switch (status) {
    case TBlindStatus::blHalt: return Tr("QxApp", "Halt");
    case TBlindStatus::blUp: return Tr("QxApp", "Up");
    case TBlindStatus::blDown: return Tr("QxApp", "Down");
    }
    return QString();
}

// Statuses 1 to 4 of dim and colour channels; empty for 0 and unknown values.
QString DimmerStatusText(TDimmerStatus status)
{
    switch (status) {
    case TDimmerStatus::dsNone: return QString();
    case TDimmerStatus::dsInhibited: return Tr("QxApp", "Inhibited");
    case TDimmerStatus::dsForcedOn: return Tr("QxApp", "Forced on");
    case TDimmerStatus::dsForcedOff: return Tr("QxApp", "Forced off");
    case TDimmerStatus::dsChannelError: return Tr("QxApp", "Error");
    }
    return QString();
}

QString FixedText(double value, int decimals)
{
    // The number of decimals is put into the format first: 2 gives %.2f, so 3.14159 becomes 3.14.
    return Format(QStringLiteral("%.%1f").arg(decimals), {value});
}

// The level text of the levels when they are all the same, "Mixed" otherwise; empty without levels.
QString CommonDaliLevelText(const std::vector<uint8_t>& levels)
{
    if (levels.empty())
        return QString();
    for (uint8_t level : levels)
        if (level != levels.front())
            return Tr("QxApp", "Mixed");
    return DaliPercentLevelText(levels.front());
}

QString DaliChannelStatusText(const TDaliChannel& channel)
{
    // A device shows its own level; a group or broadcast channel has to compare the levels of
    // several devices held by the gateway.
    if (channel.DaliType() == TDaliType::dtDevice)
        return DaliPercentLevelText(channel.ActualLevel().Level);
    const auto* gateway = dynamic_cast<const TDali*>(&channel.Parent());
    if (!gateway)
        return QString();
    std::vector<uint8_t> levels;
    if (channel.DaliType() == TDaliType::dtGroup) {
        // Links hold device numbers from 1, while Device counts from 0, so member 1 reads
        // Device(0). Numbers outside 1 to DaliNumber::Devices are skipped to keep the index in
        // range.
        for (int member : channel.Links())
            if (member >= 1 && member <= DaliNumber::Devices)
                levels.push_back(gateway->Device(member - 1).ActualLevel().Level);
    } else {
        for (int device = 0; device < DaliNumber::Devices; ++device)
            levels.push_back(gateway->Device(device).ActualLevel().Level);
    }
    return CommonDaliLevelText(levels);
}

QString AnalogInStatusText(const TAnalogInChannel& input)
{
    if (!input.IsConfigured())
        return QString();
    // The two ends of the period range mean a shorted or an open input, so they are caught before
    // they could be formatted as a measured value. 0xFFFFFF is 16777215, the largest 24-bit
    // number.
    if (input.SensorType() == TSensorType::stPeriod && input.CurrentValue() == 0)
        return Tr("QxApp", "Short");
    if (input.SensorType() == TSensorType::stPeriod && input.CurrentValue() == 0xFFFFFF)
        return Tr("QxApp", "Open");
    return FormatSensorReadout(input, input.CurrentValue(), input.AnalogData().CalibrationOffset());
}

// The three stages of the last step, a later one overwriting an earlier one.
QString OtherChannelStatusText(TChannel& channel)
{
    QString text;
    // Within this stage a status other than dsNone outranks the level, so an inhibited or forced
    // dimmer does not show its percentage.
    if (auto* dimmer = dynamic_cast<IDimmerStatus*>(&channel)) {
        const TDimmerStatus status = dimmer->GetDimmerStatus();
        if (status != TDimmerStatus::dsNone) {
            const QString statusText = DimmerStatusText(status);
            if (!statusText.isEmpty())
                text = statusText;
        } else if (const auto* level = dynamic_cast<const TLevelChannel*>(&channel)) {
            const uint8_t actual = level->ActualLevel().Level;
            const TModuleType type = channel.Parent().TypeId();
            // These two module types show the level linearly with 254 as full: 127 times 100 / 254
            // gives 50.0. Other modules use the DALI level text.
            if (type == TModuleType::KMQ36_20 || type == TModuleType::KMQ58_20)
                text = PercentText(Format(QStringLiteral("%.1f"), {actual * 100.0 / 254}));
            else
                text = DaliPercentLevelText(actual);
        }
    }
    // A separate test, not an else: for a channel with both interfaces the colour status has the
    // later word. Without a special status only an RGBW channel replaces the text by its colour,
    // and others keep the dimmer text.
    if (auto* color = dynamic_cast<IColorStatus*>(&channel)) {
        const TDimmerStatus status = color->GetDimmerStatus();
        if (status != TDimmerStatus::dsNone) {
            const QString statusText = DimmerStatusText(status);
            if (!statusText.isEmpty())
                text = statusText;
        } else if (dynamic_cast<TRGBWChannel*>(&channel)) {
            text = color->GetColor();
        }
    }
    // The type picks the reading and the cast confirms the class; if the cast fails, the text from
    // the stages above stays.
    switch (channel.GetChannelType()) {
    case TChannelType::chMeteoSensorTemperature:
        if (auto* sensor = dynamic_cast<TMeteoSensorTemperature*>(&channel))
            text = FormatTemperature(sensor->Temperature());
        break;
    case TChannelType::chMeteoSensorWind:
        if (auto* sensor = dynamic_cast<TMeteoSensorWind*>(&channel))
            text = FormatWindSpeed(sensor->WindSpeed());
        break;
    case TChannelType::chMeteoSensorIlluminance:
        // A negative reading is raised to 0 before the conversion, since -1 as uint32_t would
        // become 4294967295.
        if (auto* sensor = dynamic_cast<TMeteoSensorIlluminance*>(&channel))
            text = FormatLight(uint32_t(std::max(sensor->Illuminance(), 0)));
        break;
    case TChannelType::chMeteoSensorRain:
        if (auto* sensor = dynamic_cast<TMeteoSensorRain*>(&channel))
            text = FormatRain(sensor->RainAmount());
        break;
    case TChannelType::chPirSensor:
        if (auto* pir = dynamic_cast<TPirChannel*>(&channel))
            text = pir->PirStatus() == TPirStatus::psPressed ? Tr("QxApp", "Pressed") : Tr("QxApp", "Released");
        break;
    case TChannelType::chAnalogIn:
        // Assigned even when empty, so an input that is not configured shows nothing, whatever the
        // stages above gave.
        if (auto* input = dynamic_cast<TAnalogInChannel*>(&channel))
            text = AnalogInStatusText(*input);
        break;
    case TChannelType::chOpenCollector:
        if (auto* output = dynamic_cast<TOpenCollector*>(&channel))
            text = output->Status() == TOpenCollectorStatus::ocOn ? Tr("QxApp", "On") : Tr("QxApp", "Off");
        break;
    case TChannelType::chDALIChannel:
        if (auto* dali = dynamic_cast<TDaliChannel*>(&channel)) {
            // Unlike the analog input, an empty level text does not replace the text found above,
            // for example for a group without members.
            const QString levelText = DaliChannelStatusText(*dali);
            if (!levelText.isEmpty())
                text = levelText;
        }
        break;
    default: break;
    }
    return text;
}

} // namespace

double GetSensorTypeStep(TSensorType sensorType)
{
    switch (sensorType) {
    case TSensorType::stVoltage: return 0.25;
    case TSensorType::stCurrent: return 5.0;
    case TSensorType::stResistance: return 0.25;
    case TSensorType::stPeriod: return 0.5;
    }
    return 0;
}

// As many decimals as one step of the type needs: 0.25 takes two, 5.0 none and 0.5 one. Keep this
// in line with GetSensorTypeStep.
int GetSensorTypeDecimals(TSensorType sensorType)
{
    switch (sensorType) {
    case TSensorType::stVoltage: return 2;
    case TSensorType::stCurrent: return 0;
    case TSensorType::stResistance: return 2;
    case TSensorType::stPeriod: return 1;
    }
    return 2;
}

int ValueToSensorSteps(TSensorType sensorType, double value)
{
    const double step = GetSensorTypeStep(sensorType);
    // An unknown type has step 0, and the test keeps it from causing a division by zero. With
    // voltage steps of 0.25, a value of 1.3 is 5.2 steps and gives 5.
    return step == 0 ? 0 : int(Round(value / step));
}

double AnalogRawToValue(const TAnalogInChannel& channel, int32_t raw)
{
    // Shifts the decimal point of the raw number: 1234 with two decimal points becomes 12.34.
    return raw / std::pow(10.0, channel.AnalogData().DecimalPoints());
}

QString FormatAnalogValue(const TAnalogInChannel& channel, int32_t raw)
{
    return FixedText(AnalogRawToValue(channel, raw), channel.AnalogData().DecimalPoints()) + channel.UnitCharacter();
}

QString FormatSensorReadout(const TAnalogInChannel& channel, int32_t raw, int32_t calibrationOffset)
{
    const TAnalogData& data = channel.AnalogData();
    return FixedText(data.RawToReadout(raw, calibrationOffset), data.DecimalPoints()) + channel.UnitCharacter();
}

QString GetEnergyCounterText(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power)
{
    const QString rate = FormatCounterPower(settings, power);
    // For wind speed the total is left out and the rate stands alone.
    if (settings.UnitType() == TEnergyCounterUnit::cuWindSpeed)
        return rate;
    return Format(Tr("QxApp", "%s | %s"), {rate, FormatCounterEnergy(settings, power)});
}

QString GetEnergyAlarmText(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power,
                           const TEnergyCounterAlarm& alarm)
{
    const QString rate = FormatCounterPower(settings, power);
    const TEnergyCounterUnit unit = settings.UnitType();
    // Regular alarms hand OnValue to the rate text unscaled and know two conditions, above and
    // below. Any other flag gives an empty text.
    if (alarm.AlarmType() == TAlarmConditionType::actRegular) {
        const QString on = FormatCounterRate(unit, alarm.OnValue());
        switch (alarm.ConditionFlag()) {
        case 0: return Format(Tr("QxApp", "%s > %s"), {rate, on});
        case 1: return Format(Tr("QxApp", "%s < %s"), {rate, on});
        default: return QString();
        }
    }
    const auto limit = [unit](uint32_t value) {
        // Wind limits are taken as they are, so 12 shows as 12.0 m/s. For other units the stored
        // limit is divided by 1000 first: 1500 becomes 1.5.
        if (unit == TEnergyCounterUnit::cuWindSpeed)
            return Format(Tr("QxApp", "%.1f m/s"), {double(value)});
        return FormatCounterRate(unit, value / 1000.0);
    };
    const QString on = limit(alarm.OnValue());
    switch (alarm.ConditionFlag()) {
    case 0: return Format(Tr("QxApp", "%s = %s"), {rate, on});
    case 1: return Format(Tr("QxApp", "%s *= %s"), {rate, on});
    case 2: return Format(Tr("QxApp", "%s > %s"), {rate, on});
    case 3: return Format(Tr("QxApp", "%s < %s"), {rate, on});
    // The only condition with two limits: OnValue is the lower and OffValue the upper one.
    case 4: return Format(Tr("QxApp", "%s < %s < %s"), {on, rate, limit(alarm.OffValue())});
    default: return QString();
    }
}

QString GetCounterStatusText(TChannel& channel)
{
    auto* alarm = dynamic_cast<IEnergyCounterAlarm*>(&channel);
    // An enabled alarm decides the outcome: its text or an empty one is returned, and the
    // channel's own counter values below are not considered.
    if (alarm && alarm->GetEnergyCounterAlarm().Enabled()) {
        auto* coupling = dynamic_cast<IEnergyCounterAlarmChannel*>(&channel);
        TChannel* counter = coupling ? coupling->GetCoupledChannel() : nullptr;
        // A dynamic cast of a null pointer gives null, so an alarm without a coupled counter ends
        // in the same test as a counter lacking these interfaces.
        auto* power = dynamic_cast<IEnergyCounterPower*>(counter);
        auto* settings = dynamic_cast<IEnergyCounterSettings*>(counter);
        if (!power || !settings)
            return QString();
        return GetEnergyAlarmText(settings->GetEnergyCounterSettings(), power->GetEnergyCounterPower(),
                                  alarm->GetEnergyCounterAlarm());
    }
    auto* power = dynamic_cast<IEnergyCounterPower*>(&channel);
    auto* settings = dynamic_cast<IEnergyCounterSettings*>(&channel);
    // With 0 pulses the counter gives no text, and the caller's next check takes its turn.
    if (power && settings && settings->GetEnergyCounterSettings().Pulses() != 0)
        return GetEnergyCounterText(settings->GetEnergyCounterSettings(), power->GetEnergyCounterPower());
    return QString();
}

QString GetPsuAlarmText(TChannel& channel)
{
    auto* intf = dynamic_cast<IPSUAlarm*>(&channel);
    if (!intf)
        return QString();
    TPSUAlarm& alarm = intf->GetPSUAlarm();
    const TAlarmSettings& settings = alarm.Settings();
    const auto* module = dynamic_cast<const TKMQ04_20*>(&channel.Parent());
    // An empty result sends the caller on to its other checks, so a disabled alarm leaves the
    // ordinary status of the channel visible.
    if (!settings.Enabled() || !module)
        return QString();
    const QString limit = FormatPsuValue(settings);
    switch (settings.AlarmType()) {
    case TPSUAlarmType::psuAlarmTypeLargerThan:
        return Format(Tr("QxApp", "%s > %s"),
                      {FormatPsuAlarmValue(module->PsuValues().GetValue(alarm.Channel()), settings), limit});
    case TPSUAlarmType::psuAlarmTypeSmallerThan:
        return Format(Tr("QxApp", "%s < %s"),
                      {FormatPsuAlarmValue(module->PsuValues().GetValue(alarm.Channel()), settings), limit});
    case TPSUAlarmType::psuAlarmTypeWarrantyExpired:
        // Here the module's operation time is shown against the limit, not a supply reading; 17280
        // divided by 8640 appears as 2.00 before the unit.
        return Format(Tr("QxApp", "%s > %s"),
                      {Format(Tr("QxApp", "%.2f %s"), {module->OperationTime() / 8640.0, FormatPsuUnit(settings)}),
                       limit});
    default: return QString();
    }
}

QString GetChannelStatusText(TChannel& channel)
{
    // A disabled channel shows nothing, so this test must come before the lock and all readings.
    if (channel.GetDisabled())
        return QString();
    if (auto* lockable = dynamic_cast<ILockable*>(&channel); lockable && lockable->GetLockStatus())
        return Tr("QxApp", "Locked");
    // Counter and supply alarms come before the channel state and the relay, so an alarm
    // comparison is seen in place of a plain On or Off.
    if (QString text = GetCounterStatusText(channel); !text.isEmpty())
        return text;
    if (QString text = GetPsuAlarmText(channel); !text.isEmpty())
        return text;
    // Only a state other than normal ends the search; otherwise the actual value is looked for
    // further down.
    if (auto* state = dynamic_cast<IChannelState*>(&channel); state && state->GetChannelState() != TChannelState::csNormal)
        return ChannelStateText(state->GetChannelState());
    if (auto* blind = dynamic_cast<IExtendedBlindState*>(&channel);
        blind && blind->GetExtendedBlindState() != TBlindStatusExt::bseNormal)
        return ExtendedBlindStateText(blind->GetExtendedBlindState());
    // From here on a matching class or interface settles the text, even an empty one, so a channel
    // with several of them shows the first in this order.
    if (const auto* relay = dynamic_cast<const TRelay*>(&channel))
        return RelayStatusText(relay->Status());
    if (auto* dim = dynamic_cast<IDimValue*>(&channel))
        return PercentText(dim->GetDimValue());
    if (auto* temperature = dynamic_cast<ITemperature*>(&channel))
        return FormatTemperature(temperature->GetTemperature());
    if (auto* button = dynamic_cast<IPushButtonStatus*>(&channel))
        return PushButtonStatusText(button->GetPushButtonStatus());
    if (auto* blind = dynamic_cast<IBlindStatus*>(&channel)) {
        QString text = BlindStatusText(blind->GetBlindStatus());
        if (auto* position = dynamic_cast<IBlindPosition*>(&channel))
            text += QStringLiteral(" (") + PercentText(position->GetBlindPosition()) + QLatin1Char(')');
        return text;
    }
    return OtherChannelStatusText(channel);
}

} // namespace Quorix
