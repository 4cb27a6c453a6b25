#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AnalogData.h"
#include "Quorix/Core/Models/AnalogSensorType.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// The channels of the analog module: an analog input reads a voltage, current, resistance or
// period sensor, turns its raw value into a readout through its conversion and knows four named
// sensor modes with thresholds; an analog output is only a named channel.
namespace Quorix {

// A factory calibration value of an input's converter, as the module reported it (or the project
// file kept it).
struct TCalibrationData
{
    bool Received = false;
    uint16_t Value = 0;
};

class TAnalogInChannel : public TChannel,
                         public ILockable,
                         public ISensorMode,
                         public IChannelProgramSteps,
                         public IAutoSendInterval
{
public:
    // The unit's field in the input's record.
    static constexpr int UnitCharacterSize = 6;
    static constexpr int ModeCount = 4;
    static constexpr int CalibrationCount = 11;
    using TCalibrationValues = std::array<TCalibrationData, CalibrationCount>;

    TAnalogInChannel(TChannels& owner, uint8_t id);

    TSensorType SensorType() const { return FSensorType; }
    void SetSensorType(TSensorType value) { FSensorType = value; }
    // The active mode: mode 1 to 4 is 0 to 3.
    uint8_t SensorMode() const { return FSensorMode; }
    bool Locked() const { return FLocked; }
    bool ProgramStepsEnabled() const { return FProgramStepsEnabled; }
    // The last raw value the module reported (24 bits).
    int32_t CurrentValue() const { return FCurrentValue; }
    uint8_t AutoSendSleepTimeInterval() const { return FAutoSendSleepTimeInterval; }
    void SetAutoSendSleepTimeInterval(uint8_t value) { FAutoSendSleepTimeInterval = value; }
    uint16_t SleepTime() const { return FSleepTime; }
    void SetSleepTime(uint16_t value) { FSleepTime = value; }
    const QString& UnitCharacter() const { return FUnitCharacter; }
    // Cut to UnitCharacterSize characters.
    void SetUnitCharacter(const QString& value) { FUnitCharacter = value.left(UnitCharacterSize); }
    // The raw threshold (24 bits) and the name of mode 0 to 3.
    uint32_t Mode(int mode) const;
    void SetMode(int mode, uint32_t value);
    const QString& NameMode(int mode) const;
    // Cut to the caption size.
    void SetNameMode(int mode, const QString& value);
    TAnalogData& AnalogData() { return FAnalogData; }
    const TAnalogData& AnalogData() const { return FAnalogData; }

    // The converter's calibration values, index 0 to 10.
    const TCalibrationValues& CalibrationData() const { return FCalibrationData; }
    // Stores the value of the index as received; raises ERangeError outside 0 to 10.
    void SetCalibrationValue(int index, uint16_t value);
    // All 11 values received.
    bool ReceivedCalibrationData() const;
    // The conversion has more than one segment.
    bool IsConfigured() const;

    // The range of raw values: 0 to the highest of the sensor type.
    int32_t LowestRaw() const { return 0; }
    int32_t HighestRaw() const;
    // The measured quantity of a raw value (mV, uA, Ohm or us by sensor type), and back (rounded);
    // 0 for a sensor type above 3.
    double RawToMeasure(int32_t raw) const;
    int32_t MeasureToRaw(double measure) const;

    // Commands to the module's main address.
    void Tx_SensorReadout();
    // The calibration values go back only when the module's own have been received: the
    // constructor's generic values never overwrite a factory calibration. False when nothing
    // was sent.
    bool Tx_CalibrationData();
    void Rx_CalibrationData();
    // Mode 0 to 3.
    void Tx_SensorMode(int mode);

    bool GetLockStatus() override { return FLocked; }
    TSensorMode GetSensorMode() override { return TSensorMode(FSensorMode); }
    void SetSensorMode(TSensorMode value) override { Tx_SensorMode(int(value)); }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }
    TAutoIntervalOptions GetAutoIntervalOptions() override;
    int GetAutoSendInterval() override { return FAutoSendInterval; }
    void SetAutoSendInterval(int value) override { FAutoSendInterval = value; }
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) override;
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption option, int value) override;
    bool HasAutoSendIntervalValue() override { return FHasAutoSendIntervalValue; }

    // Sensor raw data (0xA9), sensor status (0xEA) and calibration values (0xBB) of this input.
    void TranslatePacket(const TPacket& packet) override;
    // Sensor type and sleep time.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

protected:
    void DoFactoryDefaults() override;

private:
    void HandleRawData(const TPacket& packet);
    void HandleSensorStatus(const TPacket& packet);
    void HandleCalibrationData(const TPacket& packet);
    void Defaults();

    TSensorType FSensorType = TSensorType::stVoltage;
    uint8_t FSensorMode = 0;
    bool FLocked = false;
    bool FProgramStepsEnabled = true;
    int32_t FCurrentValue = 0;
    int FAutoSendInterval = 4;
    bool FHasAutoSendIntervalValue = false;
    uint8_t FAutoSendSleepTimeInterval = 60;
    uint16_t FSleepTime = 1;
    QString FUnitCharacter;
    std::array<uint32_t, ModeCount> FModes{};
    std::array<QString, ModeCount> FNameModes;
    TAnalogData FAnalogData;
    TCalibrationValues FCalibrationData;
};

// The view of the inputs.
class TAnalogInChannels : public TSubChannels<TAnalogInChannel>
{
public:
    using TSubChannels::TSubChannels;
    // Some input has a conversion.
    bool HasConfiguredSensors() const;
};

// An analog output: shown by name, never usable.
class TAnalogOutChannel : public TChannel
{
public:
    TAnalogOutChannel(TChannels& owner, uint8_t id);
    bool GetDisabled() const override { return true; }
};

} // namespace Quorix
