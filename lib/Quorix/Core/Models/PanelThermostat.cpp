/*
 * Runs a glass panel's thermostat as one temperature channel with a group of output channels
 * behind it. AddPanelThermostat creates the thermostat first and then its outputs, which take the
 * channel indexes directly after it. The thermostat decodes its own status frame and passes frames
 * it doesn't recognise to the outputs at the frame's address. In the other direction, the settings
 * become numbered bytes in the apply packets, and mode commands go out to the module's main
 * address.
 */
#include "Quorix/Core/Models/PanelThermostat.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Numbers.h"

namespace Quorix {

namespace {

// The order fixes what each output position means, 0 to 3 the drives and 4 to 7 the alarms; an
// index outside 0 to 6 is captioned Alarm 4.
QString PanelOutputCaption(int i)
{
    switch (i) {
    case 0: return QStringLiteral("Heater");
    case 1: return QStringLiteral("Boost");
    case 2: return QStringLiteral("Pump");
    case 3: return QStringLiteral("Cooler");
    case 4: return QStringLiteral("Alarm 1");
    case 5: return QStringLiteral("Alarm 2");
    case 6: return QStringLiteral("Alarm 3");
    default: return QStringLiteral("Alarm 4");
    }
}

// These positions must match the caption order above and the order in which CreateOutputs adds the
// channels, since the heater and cooler queries look them up by position.
constexpr int PanelHeaterOutput = 0;
constexpr int PanelCoolerOutput = 3;
constexpr double PanelAlarmDefaults[] = {30.0, 35.0, 40.0, 45.0};

// Each limit is written to both alarm forms so that they agree; alarm 1, for example, gets 30.0 in
// Alarms and a high, non-relative 30.0 in Alarms_V2.
void SetPanelAlarmDefaults(TThermostatSettings& s)
{
    for (int i = 0; i < 4; ++i) {
        s.Alarms[std::size_t(i)] = PanelAlarmDefaults[i];
        TTemperatureAlarm_V2& alarm = s.Alarms_V2[std::size_t(i)];
        alarm.SetMode(TTemperatureAlarmMode::tmHigh);
        alarm.SetRelative(false);
        alarm.SetValue(PanelAlarmDefaults[i]);
    }
}

} // namespace

// ---- TTemperatureOutput ------------------------------------------------------------------------

TTemperatureOutput::TTemperatureOutput(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chPushButton)
{
    SetActionType({TActionType::atInitiator});
}

void TTemperatureOutput::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Address() != Address())
        return;
    if (packet.Command() == Cmd::ButtonStatus) {
        TModule::CheckDataSize(packet, 3);
        // Byte 1 is tested first, so it wins when the output's bit is set in both bytes; with the
        // bit in neither, the status stays as it was.
        if (IsBitSet(packet.Data(1), Id()))
            SetStatus(1);
        else if (IsBitSet(packet.Data(2), Id()))
            SetStatus(0);
    } else if (packet.Command() == Cmd::TempSensorStatus) {
        TModule::CheckDataSize(packet, 4);
        // This frame carries the full state, so a clear bit means off here, unlike in the button
        // frame.
        SetStatus(IsBitSet(packet.Data(3), Id()) ? 1 : 0);
    }
}

void TTemperatureOutput::SetStatus(uint8_t value)
{
    if (value == FStatus)
        return;
    FStatus = value;
    NotifyStatusChanged();
}

// ---- TTemperatureSensorWithOutputs -------------------------------------------------------------

TTemperatureSensorWithOutputs::TTemperatureSensorWithOutputs(TChannels& owner, uint8_t id)
    : TTemperatureChannel(owner, id, 0)
{
    SetActionType({TActionType::atSubject});
    SetCaptionSize(ThermostatCaptionSize);
    FSettings.KeyPress = TKeyPress::keyLongPress;
    SetPanelAlarmDefaults(FSettings);
}

void TTemperatureSensorWithOutputs::CreateOutputs(int addressIdx)
{
    TModule& panel = Parent();
    // The count before adding is the position of the first new channel, so the loop must add the
    // outputs back to back for the range below to cover exactly them.
    const int first = panel.Channels().Count();
    for (int i = 0; i < OutputCount; ++i) {
        // The outputs follow the thermostat's own index: with the thermostat at 32, the heater
        // gets 33 and the cooler 36.
        TTemperatureOutput* output = AddChannel<TTemperatureOutput>(
            panel, {.Id = ChannelBit(i), .ChannelIdx = ChannelIdx() + 1 + i, .Options = {TChannelOption::coLocal},
                    .AddressIdx = addressIdx});
        output->InitCaption(PanelOutputCaption(i));
    }
    FOutputs = std::make_unique<TSubChannels<TTemperatureOutput>>(panel.Channels(), first, first + OutputCount - 1);
}

bool TTemperatureSensorWithOutputs::GetHeaterOn() const
{
    // Until CreateOutputs has run there is no output group, and the answer is false.
    return FOutputs && FOutputs->GetChannelBySubIdx(PanelHeaterOutput)->Status() == 1;
}

bool TTemperatureSensorWithOutputs::GetCoolerOn() const
{
    return FOutputs && FOutputs->GetChannelBySubIdx(PanelCoolerOutput)->Status() == 1;
}

void TTemperatureSensorWithOutputs::Tx_HeatingMode()
{
    Parent().Send(*BuildCoolingHeatingModePacket(Parent().MainAddress(), false));
}

void TTemperatureSensorWithOutputs::Tx_CoolingMode()
{
    Parent().Send(*BuildCoolingHeatingModePacket(Parent().MainAddress(), true));
}

void TTemperatureSensorWithOutputs::Tx_SensorMode(TSensorMode mode)
{
    Send(*BuildPacket(TPriority::yqLow, Parent().MainAddress(), {SensorModeCommand(mode), 0, 0}));
}

bool TTemperatureSensorWithOutputs::GetDisabled() const
{
    // Only the module's main address counts here; the base class's check isn't consulted.
    return Parent().MainAddress() == EmptyAddress;
}

void TTemperatureSensorWithOutputs::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!IsOwnFrame(packet))
        return;
    if (packet.Command() == Cmd::TempSensorStatus) {
        HandleStatus(packet);
    } else if (!TranslateTemperatureFrame(packet)) {
        // The outputs first: the thermostat's listeners then see them as the frame left them.
        for (int i = 0; FOutputs && i < FOutputs->Count(); ++i)
            if (TTemperatureOutput* output = FOutputs->GetChannelBySubIdx(i); output->Address() == packet.Address())
                output->TranslatePacket(packet);
    }
    // Runs for every frame that passed the check above, even when no value has changed.
    NotifyStatusChanged();
}

void TTemperatureSensorWithOutputs::HandleStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 6);
    // A status of 0x82, for example, gives operation mode 2 from the low two bits and cooler from
    // bit 7.
    const uint8_t status = packet.Data(1);
    FModeLocked = (status & 0x01) != 0;
    FOperationMode = TSensorOperationMode(status & 0x03);
    FMode = SensorModeOfStatus(status, FMode);
    SetTemperature(ByteToTemperature(packet.Data(4)));
    FTarget = ByteToTemperature(packet.Data(5));
    FDisposition = (status & 0x80) != 0 ? TSensorDisposition::sdCooler : TSensorDisposition::sdHeater;
}

void TTemperatureSensorWithOutputs::RequestStatus()
{
    TChannel::RequestStatus();
    const uint8_t address = Parent().MainAddress();
    Send(*BuildSettingsRequestPacket(address, 0));
    Send(*BuildTemperatureRequestPacket(address));
}

std::unique_ptr<TPacketArray> TTemperatureSensorWithOutputs::GetApplyPackets()
{
    auto packets = TChannel::GetApplyPackets();
    // Set points, range limits, differences and the offset go through the byte codec, while the
    // pump delays and the calibration gain are sent as stored.
    const auto t = [](double value) { return TemperatureToByte(value); };
    const TThermostatSettings& s = FSettings;
    const auto heat = [&](TSensorMode mode) { return t(s.HeaterSet.GetTemperature(mode)); };
    const auto cool = [&](TSensorMode mode) { return t(s.CoolerSet.GetTemperature(mode)); };
    using enum TSensorMode;
    const uint8_t address = Parent().MainAddress();
    // Each pair is a setting number and its byte, so a value moved to another number would change
    // a different setting in the module.
    packets->AddRange(SetTemperaturePackets(address, {{1, heat(smComfort)},
                                                      {2, heat(smDay)},
                                                      {3, heat(smNight)},
                                                      {4, heat(smSafe)},
                                                      {5, t(s.BoostDifference)},
                                                      {6, t(s.Hysteresis)},
                                                      {7, cool(smComfort)},
                                                      {8, cool(smDay)},
                                                      {9, cool(smNight)},
                                                      {10, cool(smSafe)},
                                                      {11, t(s.CalibrationOffset)},
                                                      {17, t(s.CoolerRange.LowerBounds)},
                                                      {18, t(s.HeaterRange.UpperBounds)},
                                                      {22, s.PumpOnDelay},
                                                      {23, s.PumpOffDelay},
                                                      {26, t(s.HeaterRange.LowerBounds)},
                                                      {27, t(s.CoolerRange.UpperBounds)},
                                                      {28, s.CalibrationGain}}));
    packets->Add(BuildTemperatureAutoSendRequestPacket(address, uint8_t(AutoSendInterval())));
    return packets;
}

void TTemperatureSensorWithOutputs::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    InitCaption(QStringLiteral("Temp. sensor"));
    // Starting from a fresh object returns each setting not assigned below to its initial value
    // once it replaces FSettings.
    TThermostatSettings s;
    s.CalibrationGain = 128;
    s.Hysteresis = 0.5;
    s.BoostDifference = 3.0;
    s.SleepTime = 60;
    s.ValveSwitchingTime = 60;
    s.HeaterRange = {5.0, 30.0};
    s.CoolerRange = {16.0, 36.0};
    using enum TSensorMode;
    // The three arrays are read in step: index 0 gives safe mode 5.0 for heating and 36.0 for
    // cooling, the outer ends of the two ranges above.
    const TSensorMode modes[] = {smSafe, smNight, smDay, smComfort};
    const double heater[] = {5.0, 15.0, 20.0, 22.0};
    const double cooler[] = {36.0, 26.0, 23.0, 21.0};
    for (int i = 0; i < 4; ++i) {
        s.HeaterSet.SetTemperature(modes[i], heater[i]);
        s.CoolerSet.SetTemperature(modes[i], cooler[i]);
    }
    SetPanelAlarmDefaults(s);
    s.KeyPress = TKeyPress::keyShortPress;
    FSettings = s;
    FCanShowProgramStepsStatus = false;
    FProgramStepsActive = true;
    SetAutoSendInterval(4);
}

TTemperatureSensorWithOutputs* AddPanelThermostat(TModule& panel, const TChannelSetup& setup)
{
    TChannelSetup thermostat = setup;
    thermostat.CaptionSize = TTemperatureSensorWithOutputs::ThermostatCaptionSize;
    TTemperatureSensorWithOutputs* sensor = AddChannel<TTemperatureSensorWithOutputs>(panel, thermostat);
    // Must follow AddChannel, because the outputs derive their indexes from the thermostat's; they
    // also use the same address slot.
    sensor->CreateOutputs(setup.AddressIdx);
    return sensor;
}

} // namespace Quorix
