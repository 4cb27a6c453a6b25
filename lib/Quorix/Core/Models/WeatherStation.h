#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AlarmOutputs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <cstdint>
#include <memory>
#include <vector>

// The weather station (TKMMETEO): outdoor temperature with its minimum and maximum, rainfall,
// illuminance and wind speed, and eight alarm outputs driven by up to 24 conditions on them.
namespace Quorix {

// The outdoor temperature: decoded from 0xE6, asked for with 0xE5 [0x00].
class TMeteoSensorTemperature : public TChannel, public ITemperature
{
public:
    TMeteoSensorTemperature(TChannels& owner, uint8_t id);

    double Temperature() const { return FTemperature; }
    double MinTemperature() const { return FMinTemperature; }
    double MaxTemperature() const { return FMaxTemperature; }
    double GetTemperature() override { return FTemperature; }

    void TranslatePacket(const TPacket& packet) override;
    void RequestStatus() override;

private:
    double FTemperature = 0;
    double FMinTemperature = 0;
    double FMaxTemperature = 0;
};

// The sensors whose values share one "Sensor raw data" frame (0xA9), asked for with
// 0xE5 [0x04, 0x00]: each channel decodes its own word of it.
class TMeteoRawDataSensor : public TChannel
{
public:
    void TranslatePacket(const TPacket& packet) override;
    void RequestStatus() override;

protected:
    // wordIndex: 0 rain, 1 illuminance, 2 wind, at data 1-2, 3-4 and 5-6.
    TMeteoRawDataSensor(TChannels& owner, uint8_t id, TChannelType type, int wordIndex);
    virtual void SetWord(uint16_t word) = 0;

private:
    int FWordIndex;
};

class TMeteoSensorRain : public TMeteoRawDataSensor
{
public:
    TMeteoSensorRain(TChannels& owner, uint8_t id);
    // mm/h.
    double RainAmount() const { return FRainAmount; }

protected:
    void SetWord(uint16_t word) override { FRainAmount = word * 0.1; }

private:
    double FRainAmount = 0;
};

class TMeteoSensorIlluminance : public TMeteoRawDataSensor
{
public:
    TMeteoSensorIlluminance(TChannels& owner, uint8_t id);
    // lux.
    int Illuminance() const { return FIlluminance; }

protected:
    void SetWord(uint16_t word) override { FIlluminance = word; }

private:
    int FIlluminance = 0;
};

class TMeteoSensorWind : public TMeteoRawDataSensor
{
public:
    TMeteoSensorWind(TChannels& owner, uint8_t id);
    // km/h.
    double WindSpeed() const { return FWindSpeed; }

protected:
    void SetWord(uint16_t word) override { FWindSpeed = word * 0.1; }

private:
    double FWindSpeed = 0;
};

class TKMMETEO : public TModule, public ITemperatureSensor, public IAutoSendInterval, public ITime, public IPrograms
{
public:
    static constexpr int ProgramSteps = 42;
    static constexpr int ActionLimit = 51;

    TKMMETEO();

    TSubChannels<TMeteoAlarmOutput>& AlarmOutputs() const { return *FAlarmOutputs; }
    int AlarmConditionsLimit() const { return MeteoAlarmConditionLimit; }
    int AlarmConditionsCount() const { return Quorix::AlarmConditionsCount(*FAlarmOutputs); }
    // An empty condition on the output; raises Exception beyond the module's limit.
    TMeteoAlarmCondition& AddConditionToOutput(TMeteoAlarmOutput& output);
    TMeteoSensorTemperature& SensorTemperature() const { return *FSensorTemperature; }
    TMeteoSensorRain& SensorRain() const { return *FSensorRain; }
    TMeteoSensorIlluminance& SensorIlluminance() const { return *FSensorIlluminance; }
    TMeteoSensorWind& SensorWindSpeed() const { return *FSensorWindSpeed; }
    // Degrees Celsius in steps of 0.5.
    double CalibrationOffset() const { return FCalibrationOffset; }
    void SetCalibrationOffset(double value) { FCalibrationOffset = value; }
    uint8_t CalibrationGain() const { return FCalibrationGain; }
    void SetCalibrationGain(uint8_t value) { FCalibrationGain = value; }

    // 0xE5 [interval].
    void Tx_SetAutoIntervalTime();
    // 0xE4 [0x0C, 0x01], then 0xE4 [0x0C, 0x02].
    void Tx_ResetMinMaxTemp();

    TChannel* GetTemperatureSensor() override { return FSensorTemperature; }
    bool GetCanUseForRemoteControl() override { return false; }
    TAutoIntervalOptions GetAutoIntervalOptions() override;
    int GetAutoSendInterval() override { return FAutoSendInterval; }
    void SetAutoSendInterval(int value) override { FAutoSendInterval = value; }
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) override;
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption, int) override {}
    bool HasAutoSendIntervalValue() override { return FHasAutoSendIntervalValue; }
    TTimeCollection& GetTimeCollection() override { return FTime; }
    TProgramCollection& GetProgramCollection() override { return FPrograms; }
    int GetProgramStatusPacketNum() override { return 4; }

    int GetMemorySize() const override { return 1024; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void HandleModuleType(const TPacket& packet) override;
    // The auto-send interval and test mode 0 from the module status (0xED).
    void HandleModuleStatus(const TPacket& packet) override;
    // A button status (0x00) of the alarm outputs is a status change of the module.
    void DoTranslatePacket(const TPacket& packet) override;
    // The temperature, then the other sensors' raw data.
    void RequestSensorStatus() override;
    // Besides the inherited ones, the temperature sensor's calibration offset and gain.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

protected:
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TMeteoAlarmOutput>> FAlarmOutputs;
    TMeteoSensorTemperature* FSensorTemperature = nullptr;
    TMeteoSensorRain* FSensorRain = nullptr;
    TMeteoSensorIlluminance* FSensorIlluminance = nullptr;
    TMeteoSensorWind* FSensorWindSpeed = nullptr;
    TProgramCollection FPrograms{ProgramSteps};
    TTimeCollection FTime{false};
    int FAutoSendInterval = 1;
    bool FHasAutoSendIntervalValue = false;
    double FCalibrationOffset = 0;
    uint8_t FCalibrationGain = 128;
    // The active program and the outputs' program and lock switches.
    TModuleOwnedBytes FOwnBytes;
};

} // namespace Quorix
