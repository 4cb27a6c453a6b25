/*
 * Turns counter status frames from the bus into power and energy readings on push-button inputs,
 * and status frames into the state of counter alarm outputs. Each input first looks at the
 * command: a counter frame goes to its own handler, anything else to the push-button base. The
 * regular input derives power from the period between pulses, while the extended one receives it
 * ready-made. The pulse setting and the alarm's enabled state decide the channel type, and on the
 * extended input that type also decides which caption is shown and whether actions are allowed.
 */
#include "Quorix/Core/Models/CounterChannels.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

constexpr uint16_t CounterNoPulseInPeriod = 0xFFFF;

// Data bytes from first on, most significant first, as a signed 32-bit value.
int32_t CounterSignedLong(const TPacket& packet, int first)
{
    uint32_t value = 0;
    // Bytes are gathered in an unsigned value and converted at the end, so FF FF FF FE gives -2.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | packet.Data(first + i);
    return int32_t(value);
}

} // namespace

TCounterInput::TCounterInput(TChannels& owner, uint8_t id, TEnergyCounterPulseType pulseType,
                             TAlarmConditionType alarmType)
    : TPushButton_V2(owner, id), FCounterSettings(pulseType), FAlarm(alarmType)
{
}

void TCounterInput::ResetCounter()
{
    FPower.Reset();
    FCounterSettings.FactoryDefaults();
    FAlarm.Reset();
}

TPushButtonWithCounter::TPushButtonWithCounter(TChannels& owner, uint8_t id)
    : TCounterInput(owner, id, TEnergyCounterPulseType::cptRegular, TAlarmConditionType::actRegular)
{
}

TChannelType TPushButtonWithCounter::GetChannelType() const
{
    // Without pulses the input is a plain button even if its alarm is enabled.
    if (FCounterSettings.Pulses() == 0)
        return TChannelType::chPushButton;
    return FAlarm.Enabled() ? TChannelType::chPulseCounterAlarmOutput : TChannelType::chPulseCounter;
}

void TPushButtonWithCounter::TranslatePacket(const TPacket& packet)
{
    if (packet.HasCommand() && packet.Command() == Cmd::EnergyCounterStatus) {
        // The general channel handling is called directly, so a counter frame bypasses the
        // push-button base. The frame is consumed here even when its address is not this input's.
        TChannel::TranslatePacket(packet);
        if (packet.Address() == Address())
            HandleCounterStatus(packet);
        return;
    }
    TPushButton_V2::TranslatePacket(packet);
}

void TPushButtonWithCounter::HandleCounterStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 8);
    // The low two bits of data 1 hold the channel index less one, so values 0 to 3 match indexes 1
    // to 4. A frame for another input is ignored.
    if ((packet.Data(1) & 0x03) != ChannelIdx() - 1)
        return;
    const int pulsesPerUnit = (packet.Data(1) >> 2) * FactorInHundredths(FCounterSettings.Factor());
    const int period = packet.Data(6) << 8 | packet.Data(7);
    // A frame that gives no rate leaves the readings as they were.
    if (pulsesPerUnit == 0 || period == 0)
        throw EBusError(Format(Tr("Quorix.Core", "Counter status without pulses or period: %s"), {packet.ToString()}));
    // With 1000 pulses per unit and a period of 3600 this gives 3600000 / (1000 * 3600) = 1, which
    // the kilowatt unit turns into 1000.
    double power = 3600000.0 / (double(pulsesPerUnit) * period);
    if (FCounterSettings.UnitType() == TEnergyCounterUnit::cuKilowatt)
        power *= 1000;
    // The largest period means no pulse came. The formula would still give a small rate, about 55
    // in the kilowatt example above, so it is replaced by 0.
    if (period == CounterNoPulseInPeriod)
        power = 0;
    FPower.SetPower(power);
    // The count is updated even when the power is 0: 2500 pulses at 1000 per unit give 2.5.
    FPower.SetEnergy(double(CounterSignedLong(packet, 2)) / pulsesPerUnit);
    NotifyStatusChanged();
}

void TPushButtonWithCounter::DoFactoryDefaults()
{
    TPushButton_V2::DoFactoryDefaults();
    ResetCounter();
}

TPushButtonWithExtendedCounter::TPushButtonWithExtendedCounter(TChannels& owner, uint8_t id)
    : TCounterInput(owner, id, TEnergyCounterPulseType::cptExtended, TAlarmConditionType::actExtended)
{
}

bool TPushButtonWithExtendedCounter::ShowsAlarm() const
{
    const TChannelType type = GetChannelType();
    return type == TChannelType::chAlarmOutput || type == TChannelType::chPulseCounterAlarmOutput;
}

// Unlike the regular input, this one can be an alarm without counting, because its alarm may watch
// another channel.
TChannelType TPushButtonWithExtendedCounter::GetChannelType() const
{
    const bool counts = FCounterSettings.Pulses() != 0;
    if (FAlarm.Enabled())
        return counts ? TChannelType::chPulseCounterAlarmOutput : TChannelType::chAlarmOutput;
    return counts ? TChannelType::chPulseCounter : TChannelType::chPushButton;
}

TActionTypes TPushButtonWithExtendedCounter::GetActionType() const
{
    if (GetChannelType() == TChannelType::chAlarmOutput)
        return {};
    return {TActionType::atSubject, TActionType::atInitiator};
}

// Must pick the same field as SetCaption. The choice follows the current channel type, so enabling
// the alarm switches the caption without changing either stored text.
QString TPushButtonWithExtendedCounter::GetCaption() const
{
    return ShowsAlarm() ? FAlarmName : TPushButton_V2::GetCaption();
}

void TPushButtonWithExtendedCounter::SetCaption(const QString& value)
{
    if (ShowsAlarm())
        FAlarmName = value.left(CaptionSize());
    else
        TPushButton_V2::SetCaption(value);
}

void TPushButtonWithExtendedCounter::TranslatePacket(const TPacket& packet)
{
    if (packet.HasCommand() && packet.Command() == Cmd::ExtendedCounterStatus) {
        TChannel::TranslatePacket(packet);
        // The address is not compared here; the channel number inside the frame decides whether it
        // applies.
        HandleCounterStatus(packet);
        return;
    }
    TPushButton_V2::TranslatePacket(packet);
}

void TPushButtonWithExtendedCounter::HandleCounterStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 8);
    // The high four bits are the zero-based channel: data 1 of 0x31 is for channel index 4.
    if ((packet.Data(1) >> 4) + 1 != ChannelIdx())
        return;
    // Twenty bits, whose top four share data 1 with the channel number. Bytes 31 86 A0 give
    // 0x186A0 = 100000, which is a power of 100.0, or 100000 unscaled for wind speed.
    const int raw = (packet.Data(1) & 0x0F) << 16 | packet.Data(2) << 8 | packet.Data(3);
    FPower.SetPower(FCounterSettings.UnitType() == TEnergyCounterUnit::cuWindSpeed ? raw : raw / 1000.0);
    FPower.SetEnergy(CounterSignedLong(packet, 4) / 1000.0);
    NotifyStatusChanged();
}

void TPushButtonWithExtendedCounter::DoFactoryDefaults()
{
    TPushButton_V2::DoFactoryDefaults();
    ResetCounter();
    SetBacklight(0);
    FAlarmName = FDefaultAlarmName;
    // The caption was restored while the alarm still named the channel.
    TPushButton_V2::SetCaption(DefaultCaption());
}

void TCounterAlarm::DoFactoryDefaults()
{
    TAlarmOutput::DoFactoryDefaults();
    FAlarm.Reset();
    FCoupledChannel = nullptr;
}

void TCounterAlarm::HandleStatusFrame(const TPacket& packet)
{
    // The main address's frame has its lock bits in data 4 and its program bits in data 5, so it
    // needs 6 bytes. Other addresses use data 3 and 4 and need 5.
    const int k = packet.Address() == Parent().MainAddress() ? 4 : 3;
    TModule::CheckDataSize(packet, k + 2);
    FStatus = IsBitSet(packet.Data(1), Id()) ? 1 : 0;
    FLocked = IsBitSet(packet.Data(k), Id());
    // The program bit is inverted: a set bit means programs are disabled for this output.
    FProgramsEnabled = !IsBitSet(packet.Data(k + 1), Id());
    NotifyStatusChanged();
}

} // namespace Quorix
