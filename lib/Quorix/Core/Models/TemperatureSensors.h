#pragma once

#include "Quorix/Core/Blocks/ThermostatSettings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AutoSendIntervals.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

// The temperature sensor module (TKMQ12), a room thermostat with seven outputs of its own, with
// its thermostat channel TSensor; and TTemperatureSensor, the plain temperature channel of the
// motion sensors. Temperatures are degrees Celsius, half degrees in a signed byte on the bus.
namespace Quorix {

class TPacket;
class TPacketArray;

// One value of a set-temperature frame: what the pointer names, and the byte.
struct TSetTemperature
{
    uint8_t Pointer;
    uint8_t Value;
};
// Set-temperature frames (low priority) to the address, in the order given.
std::unique_ptr<TPacketArray> SetTemperaturePackets(uint8_t address, std::initializer_list<TSetTemperature> values);

// The temperature mode that bits 4 to 6 of a thermostat's status byte give (night, day, comfort;
// none for safe); more than one of them leaves the current mode.
TSensorMode SensorModeOfStatus(uint8_t status, TSensorMode current);
// The command that puts a thermostat into the mode.
uint8_t SensorModeCommand(TSensorMode mode);

// What every temperature channel shares: the temperature its module reports (0xE6) and the
// auto-send interval of its settings frame (0xE9).
class TTemperatureChannel : public TChannel, public ITemperature, public TReportedAutoSendInterval
{
public:
    double Temperature() const { return FTemperature; }
    double GetTemperature() override { return FTemperature; }

protected:
    // interval: the auto-send interval code until one is set or reported.
    TTemperatureChannel(TChannels& owner, uint8_t id, int interval);

    // A frame with a command from the channel's address.
    bool IsOwnFrame(const TPacket& packet) const;
    // Decodes the temperature and settings frames; false for any other command.
    bool TranslateTemperatureFrame(const TPacket& packet);
    void SetTemperature(double value) { FTemperature = value; }

private:
    double FTemperature = 0;
};

// What the temperature sensor module keeps of its thermostat.
struct TSensorSettings
{
    // The low-alarm output switches on below this temperature, the high-alarm output above.
    double LowTemperatureAlarm = 3.0;
    double HighTemperatureAlarm = 30.0;
    // After each change of an output the sensor waits this long; one byte.
    int MinSwitchingTime = 1;
    // Added to the measured temperature.
    double CalibrationFactor = -2.5;
    // The zone of the thermostat controller, 0 to 255.
    int Zone = 0;
    double Hysteresis = 0.5;
    // Minutes.
    int SleepTime = 60;
    double CoolMin = 16.0;
    double HeatMax = 30.0;
    // The boost output switches on when the temperature is further than this from the target.
    double BoostDifference = 3.0;
    // As the module keeps it; bits 0 and 1 are the two unjam flags when written.
    uint8_t ProgramMode = 0;
    // Kept and written as read.
    uint8_t DifferentialSensor = 255;
    bool UnjamPump = false;
    bool UnjamHeaterValve = false;
    TTemperatureSet HeatingSet;
    TTemperatureSet CoolingSet;
};

// The thermostat of the temperature sensor module: its settings, its targets per mode and the
// state its status frames report.
class TSensor : public TTemperatureChannel
{
public:
    TSensor(TChannels& owner, uint8_t id);

    TSensorSettings& Settings() { return FSettings; }
    const TSensorSettings& Settings() const { return FSettings; }
    // Status.
    double Target() const { return FTarget; }
    void SetTarget(double value) { FTarget = value; }
    TSensorOperationMode OperationMode() const { return FOperationMode; }
    TSensorMode Mode() const { return FMode; }
    bool HeaterOn() const { return FHeaterOn; }
    bool CoolerOn() const { return FCoolerOn; }
    bool BoostOn() const { return FBoostOn; }
    // Also settings that the apply packets send.
    bool ModeLocked() const { return FModeLocked; }
    void SetModeLocked(bool value) { FModeLocked = value; }
    TSensorDisposition Disposition() const { return FDisposition; }
    void SetDisposition(TSensorDisposition value) { FDisposition = value; }

    // The set-temperature frames of the target, both sets, the limits and the alarms, to the
    // module's main address; the caller owns them.
    std::unique_ptr<TPacketArray> Tx_TemperatureSets() const;
    // Puts the sensor into the mode at once.
    void Tx_Mode(TSensorMode mode);

    // Heating or cooling.
    bool IsActive() const override { return FHeaterOn || FCoolerOn; }
    // Temperature (0xE6), settings (0xE9) and status (0xEA).
    void TranslatePacket(const TPacket& packet) override;
    // The status, the reported auto-send interval again and the settings.
    void RequestStatus() override;
    // The set temperatures, heating or cooling, lock, zone and auto-send interval.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

protected:
    void DoFactoryDefaults() override;

private:
    void HandleStatus(const TPacket& packet);

    TSensorSettings FSettings;
    double FTarget = 5.0;
    TSensorOperationMode FOperationMode = TSensorOperationMode::soRun;
    TSensorMode FMode = TSensorMode::smSafe;
    TSensorDisposition FDisposition = TSensorDisposition::sdHeater;
    bool FModeLocked = false;
    bool FHeaterOn = false;
    bool FCoolerOn = false;
    bool FBoostOn = false;
};

// The temperature channel of a motion sensor: the models that own it keep its settings.
class TTemperatureSensor : public TTemperatureChannel
{
public:
    TTemperatureSensor(TChannels& owner, uint8_t id);

    double LowTemperatureAlarm() const { return FLowTemperatureAlarm; }
    void SetLowTemperatureAlarm(double value) { FLowTemperatureAlarm = value; }
    double HighTemperatureAlarm() const { return FHighTemperatureAlarm; }
    void SetHighTemperatureAlarm(double value) { FHighTemperatureAlarm = value; }
    // One byte in memory.
    int CalibrationGain() const { return FCalibrationGain; }
    void SetCalibrationGain(int value) { FCalibrationGain = value; }
    double CalibrationOffset() const { return FCalibrationOffset; }
    void SetCalibrationOffset(double value) { FCalibrationOffset = value; }
    int Zone() const { return FZone; }
    void SetZone(int value) { FZone = value; }

    // Temperature (0xE6) and settings (0xE9).
    void TranslatePacket(const TPacket& packet) override;
    // The status, the temperature and the settings.
    void RequestStatus() override;

private:
    double FLowTemperatureAlarm = 0;
    double FHighTemperatureAlarm = 0;
    int FCalibrationGain = 0;
    double FCalibrationOffset = 0;
    int FZone = 0;
};

// The temperature sensor module: the thermostat and its seven outputs, which other modules follow
// through actions.
class TKMQ12 : public TModule, public ITemperatureSensor
{
public:
    static constexpr int MemorySize = 256;
    // The outputs' captions, in list order.
    static constexpr const char* OutputCaptions[] = {"Heater", "Boost heater", "Central heating (day mode)",
                                                     "Cooler",  "Pump",         "Alarm low",
                                                     "Alarm high"};

    TKMQ12();

    TSensor& Sensor() const { return *FSensor; }
    TSubChannels<TPushButton>& LocalButtons() const { return *FLocalButtons; }

    TChannel* GetTemperatureSensor() override { return FSensor; }
    bool GetCanUseForRemoteControl() override { return true; }

    int GetMemorySize() const override { return MemorySize; }
    void SetBuild(int value) override;
    // Zone, serial and build, in the two frame lengths the module sends.
    void HandleModuleType(const TPacket& packet) override;
    // Every frame from the main address repaints the module.
    void DoTranslatePacket(const TPacket& packet) override;
    void RequestSensorStatus() override;

protected:
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    // The action table's form for the module's build: groups of pairs per action number.
    struct TActionTableForm
    {
        int GroupSize;
        int Groups;
    };
    TActionTableForm ActionTableForm() const;

    TSensor* FSensor = nullptr;
    std::unique_ptr<TSubChannels<TPushButton>> FLocalButtons;
    // The mode byte and the target temperature.
    TModuleOwnedBytes FOwnBytes;
};

} // namespace Quorix
