/*
 * Keeps the state of an analog input and exchanges it with the module in packets. Requests go out
 * through the Tx_ and Rx_ methods and do not wait for an answer. Answers arrive through
 * TranslatePacket, which picks out the packets addressed to this input and passes them to a
 * handler that stores the fields and then calls NotifyStatusChanged. The calibration table starts
 * with generic values not marked as received, and it can be sent back once SetCalibrationValue has
 * marked every entry.
 */
#include "Quorix/Core/Models/AnalogInputs.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>

namespace Quorix {

namespace {

// The converter's calibration until the module's own arrives.
constexpr std::array<uint16_t, TAnalogInChannel::CalibrationCount> AnalogInGenericCalibration{
    4062, 869, 4095, 2065, 4060, 828, 2029, 1499, 3098, 2011, 3912};
// Matches the 16 bytes a mode name gets in the module's memory record, so a name cut here also
// fits there.
constexpr int AnalogInCaptionSize = 16;

QString AnalogInModeName(int mode)
{
    // Modes count from 0 in code and from 1 in names: mode 0 is "Mode 1".
    return Format(QStringLiteral("Mode %d"), {mode + 1});
}

} // namespace

TAnalogInChannel::TAnalogInChannel(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chAnalogIn)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
    // Received stays false here, which keeps Tx_CalibrationData from sending these numbers.
    for (std::size_t i = 0; i < FCalibrationData.size(); ++i)
        FCalibrationData[i].Value = AnalogInGenericCalibration[i];
    Defaults();
}

// Shared by the constructor and the factory reset. It leaves FCalibrationData alone, so
// calibration values already received survive a reset.
void TAnalogInChannel::Defaults()
{
    FSensorType = TSensorType::stVoltage;
    FSensorMode = 0;
    FLocked = false;
    FProgramStepsEnabled = true;
    FCurrentValue = 0;
    FAutoSendInterval = 4;
    FHasAutoSendIntervalValue = false;
    FAutoSendSleepTimeInterval = 60;
    FSleepTime = 1;
    FUnitCharacter = QStringLiteral("Unit");
    for (int m = 0; m < ModeCount; ++m) {
        FModes[std::size_t(m)] = 0;
        FNameModes[std::size_t(m)] = AnalogInModeName(m);
    }
    FAnalogData.Clear();
    FAnalogData.SetCalibrationOffset(0);
    FAnalogData.SetDecimalPoints(0);
}

void TAnalogInChannel::DoFactoryDefaults()
{
    // The base resets first, so the values set by Defaults are the ones that remain.
    TChannel::DoFactoryDefaults();
    Defaults();
}

uint32_t TAnalogInChannel::Mode(int mode) const
{
    if (mode < 0 || mode >= ModeCount)
        RaiseListIndexError(mode);
    return FModes[std::size_t(mode)];
}

void TAnalogInChannel::SetMode(int mode, uint32_t value)
{
    if (mode < 0 || mode >= ModeCount)
        RaiseListIndexError(mode);
    // A threshold takes three bytes in the module's memory, so higher bits are dropped: 0x01000005
    // is kept as 5.
    FModes[std::size_t(mode)] = value & 0xFFFFFF;
}

const QString& TAnalogInChannel::NameMode(int mode) const
{
    if (mode < 0 || mode >= ModeCount)
        RaiseListIndexError(mode);
    return FNameModes[std::size_t(mode)];
}

void TAnalogInChannel::SetNameMode(int mode, const QString& value)
{
    if (mode < 0 || mode >= ModeCount)
        RaiseListIndexError(mode);
    FNameModes[std::size_t(mode)] = value.left(AnalogInCaptionSize);
}

void TAnalogInChannel::SetCalibrationValue(int index, uint16_t value)
{
    if (index < 0 || index >= CalibrationCount)
        RaiseListIndexError(index);
    FCalibrationData[std::size_t(index)] = {true, value};
}

bool TAnalogInChannel::ReceivedCalibrationData() const
{
    return std::all_of(FCalibrationData.begin(), FCalibrationData.end(), [](const TCalibrationData& c) { return c.Received; });
}

bool TAnalogInChannel::IsConfigured() const
{
    return FAnalogData.ConfigurationPoints().Count() > 1;
}

int32_t TAnalogInChannel::HighestRaw() const
{
    return AnalogInSensorRange(FSensorType).HighestRaw;
}

double TAnalogInChannel::RawToMeasure(int32_t raw) const
{
    // A voltage input has a step of 0.25, so raw 10000 gives 2500.
    return raw * AnalogInSensorRange(FSensorType).Step;
}

int32_t TAnalogInChannel::MeasureToRaw(double measure) const
{
    const double step = AnalogInSensorRange(FSensorType).Step;
    // A type above 3 has step 0, and the test avoids dividing by it. For voltage, 2500 / 0.25
    // gives raw 10000. The result is not limited to HighestRaw.
    return step == 0 ? 0 : int32_t(Round(measure / step));
}

void TAnalogInChannel::Tx_SensorReadout()
{
    // FCurrentValue does not change here but when a raw data packet reaches HandleRawData.
    Send(*BuildPacket(TPriority::yqLow, Parent().MainAddress(), {Cmd::TemperatureRequest, InternalId(), 0}));
}

bool TAnalogInChannel::Tx_CalibrationData()
{
    if (!ReceivedCalibrationData())
        return false;
    for (std::size_t i = 0; i < FCalibrationData.size(); ++i) {
        const uint16_t value = FCalibrationData[i].Value;
        // One packet carries one value, low byte first: 4062 (0x0FDE) goes out as DE, 0F.
        // HandleCalibrationData reads the same order.
        Send(*BuildPacket(TPriority::yqLow, Parent().MainAddress(),
                          {Cmd::SetTemp, InternalId(), uint8_t(i), uint8_t(value), uint8_t(value >> 8)}));
    }
    return true;
}

// Sends one request per index. The Received flags are not cleared first, so during a repeated read
// the earlier values still count as received.
void TAnalogInChannel::Rx_CalibrationData()
{
    for (int i = 0; i < CalibrationCount; ++i)
        Send(*BuildPacket(TPriority::yqLow, Parent().MainAddress(), {Cmd::SensorConfigRequest, InternalId(), uint8_t(i)}));
}

void TAnalogInChannel::Tx_SensorMode(int mode)
{
    // The position in the table is the mode index, so the order matters: mode 0 sends SafeMode and
    // mode 3 sends ComfortMode.
    static constexpr std::array<uint8_t, ModeCount> commands{Cmd::SafeMode, Cmd::NightMode, Cmd::DayMode, Cmd::ComfortMode};
    if (mode < 0 || mode >= ModeCount)
        RaiseListIndexError(mode);
    // FSensorMode is left as it is; it follows the module's own report in HandleSensorStatus.
    Send(*BuildPacket(TPriority::yqLow, Parent().MainAddress(), {commands[std::size_t(mode)], InternalId(), 0, 0}));
}

TAutoIntervalOptions TAnalogInChannel::GetAutoIntervalOptions()
{
    using enum TAutoIntervalOption;
    return {aitPacketE5, aitAdjustableSleepTime, aitMultipleChangeSteps, aitWithChannelParameter, aitReportType};
}

int TAnalogInChannel::GetAutoSendIntervalOptionValue(TAutoIntervalOption option)
{
    switch (option) {
    case TAutoIntervalOption::aitAdjustableSleepTime: return FAutoSendSleepTimeInterval;
    case TAutoIntervalOption::aitReportType: return 4;
    // Options without a value end here, even those GetAutoIntervalOptions lists, such as
    // aitPacketE5.
    default: throw Exception(Tr("Quorix.Core", "Unknown AutoIntervalIOption for implementation"));
    }
}

void TAnalogInChannel::SetAutoSendIntervalOptionValue(TAutoIntervalOption option, int value)
{
    // Other options are ignored without an error, unlike in the getter.
    if (option == TAutoIntervalOption::aitAdjustableSleepTime)
        FAutoSendSleepTimeInterval = uint8_t(value);
}

void TAnalogInChannel::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    // The size test comes before Data(1) is read, since a shorter packet has no channel byte to
    // compare.
    if (!packet.HasCommand() || packet.DataSize() < 2 || packet.Data(1) != InternalId())
        return;
    switch (packet.Command()) {
    case Cmd::SensorRawData: HandleRawData(packet); break;
    case Cmd::TempSensorStatus: HandleSensorStatus(packet); break;
    case Cmd::SensorConfigStatus: HandleCalibrationData(packet); break;
    default: break;
    }
}

void TAnalogInChannel::HandleRawData(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 6);
    FSensorType = TSensorType(packet.Data(2));
    // The 24-bit value comes high byte first, unlike the calibration values: 01 02 03 gives 66051.
    FCurrentValue = packet.Data(3) << 16 | packet.Data(4) << 8 | packet.Data(5);
    NotifyStatusChanged();
}

void TAnalogInChannel::HandleSensorStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 6);
    const uint8_t flags = packet.Data(2);
    // Bits 0-1 hold the type, bits 4-5 the mode and bit 6 the lock; bit 7 is inverted, as a set
    // bit means program steps are disabled. 0xD2 gives resistance, mode 1, locked, steps disabled.
    FSensorType = TSensorType(flags & 0x03);
    FSensorMode = (flags >> 4) & 0x03;
    FLocked = (flags & 0x40) != 0;
    FProgramStepsEnabled = (flags & 0x80) == 0;
    FAutoSendInterval = packet.Data(5);
    // Marks the interval as the module's own rather than the default 4; Defaults clears the mark
    // again.
    FHasAutoSendIntervalValue = true;
    NotifyStatusChanged();
}

void TAnalogInChannel::HandleCalibrationData(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 5);
    const uint8_t index = packet.Data(2);
    // An index outside the table drops the packet quietly, where SetCalibrationValue would raise
    // an error.
    if (index >= CalibrationCount)
        return;
    SetCalibrationValue(index, uint16_t(packet.Data(3) | packet.Data(4) << 8));
    NotifyStatusChanged();
}

std::unique_ptr<TPacketArray> TAnalogInChannel::GetApplyPackets()
{
    // Starts from the base's list and appends to it, so the base's packets keep their place in
    // front. The caller owns the result and does the sending.
    std::unique_ptr<TPacketArray> packets = TChannel::GetApplyPackets();
    const uint8_t address = Parent().MainAddress();
    packets->Add(BuildSetAnalogSensorTypePacket(address, InternalId(), uint8_t(FSensorType)));
    packets->Add(BuildSetAnalogSleepTimePacket(address, InternalId(), FSleepTime));
    return packets;
}

bool TAnalogInChannels::HasConfiguredSensors() const
{
    for (int i = 0; i < Count(); ++i)
        if (GetChannelBySubIdx(i)->IsConfigured())
            return true;
    return false;
}

TAnalogOutChannel::TAnalogOutChannel(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chAnalogOut) {}

} // namespace Quorix
