#pragma once

#include "Quorix/Alarm/Settings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/Generation20.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/PSU/Values.h"

#include <cstdint>
#include <memory>
#include <optional>

// The power-supply manager: two supplies and their common output, with up to 16 alarms that other
// modules use as initiators.
namespace Quorix {

// One alarm of the power-supply manager, on the supply it watches.
class TPSUAlarm : public TChannel, public IPSUAlarm, public IAlarmSettings, public IPushButtonStatus
{
public:
    TPSUAlarm(TChannels& owner, uint8_t id);

    TPSUChannel Channel() const { return FChannel; }
    void SetChannel(TPSUChannel value) { FChannel = value; }
    TAlarmSettings& Settings() { return FSettings; }
    const TAlarmSettings& Settings() const { return FSettings; }
    // The alarm is active, as last reported.
    bool Status() const { return FStatus; }
    void SetStatus(bool value) { FStatus = value; }

    TPSUAlarm& GetPSUAlarm() override { return *this; }
    TAlarmSettings& GetAlarmSettings() override { return FSettings; }
    TPushButtonStatus GetPushButtonStatus() override;
    bool IsActive() const override { return FStatus; }
    // "Button status" (0x00) from the alarm's address: data 1 holds the bits of the active alarms.
    void TranslatePacket(const TPacket& packet) override;

private:
    TPSUChannel FChannel = TPSUChannel::psuChannel1;
    TAlarmSettings FSettings;
    bool FStatus = false;
};

class TKMQ04_20 : public TGeneration20Model, public IAutoSendInterval
{
public:
    static constexpr int AlarmCount = 16;

    TKMQ04_20();

    TSubChannels<TPSUAlarm>& Alarms() const { return *FAlarms; }
    TPSUValues& PsuValues() { return FPsuValues; }
    const TPSUValues& PsuValues() const { return FPsuValues; }
    // As the module counts it; 31 bits.
    uint32_t OperationTime() const { return FOperationTime; }
    bool WarrantyExpired() const { return FWarrantyExpired; }
    uint8_t Mode() const { return FMode; }
    // Rated voltage (V) and power (W) of the two supplies.
    uint8_t Psu1Voltage() const { return FPsu1Voltage; }
    void SetPsu1Voltage(uint8_t value) { FPsu1Voltage = value; }
    uint8_t Psu1Wattage() const { return FPsu1Wattage; }
    void SetPsu1Wattage(uint8_t value) { FPsu1Wattage = value; }
    uint8_t Psu2Voltage() const { return FPsu2Voltage; }
    void SetPsu2Voltage(uint8_t value) { FPsu2Voltage = value; }
    uint8_t Psu2Wattage() const { return FPsu2Wattage; }
    void SetPsu2Wattage(uint8_t value) { FPsu2Wattage = value; }

    // Seconds between the module's own status frames; flags none, so the apply packet is 0xBD.
    TAutoIntervalOptions GetAutoIntervalOptions() override { return {}; }
    // The interval the module runs: as its status reported it, else as the image holds it.
    int GetAutoSendInterval() override { return FReportedAutoSendInterval.value_or(FAutoSendInterval); }
    // The user's choice, which the module is told at once: the setting of the image too.
    void SetAutoSendInterval(int value) override
    {
        FAutoSendInterval = value;
        FReportedAutoSendInterval = value;
    }
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) override;
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption option, int value) override;
    bool HasAutoSendIntervalValue() override { return FHasAutoSendInterval; }

    int GetMemorySize() const override { return 2048; }
    int GetTruncatedMemorySize() const override { return 2044; }
    bool CanSkipRead(int addr) const override;
    // Alarm states, loads and the auto-send interval.
    void HandleModuleStatus(const TPacket& packet) override;
    // Operation time (0xA1), mode and loads (0xA2) and the readings of one supply (0xA3).
    void DoTranslatePacket(const TPacket& packet) override;

protected:
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TPSUAlarm>> FAlarms;
    TPSUValues FPsuValues;
    uint32_t FOperationTime = 0;
    bool FWarrantyExpired = false;
    uint8_t FMode = 0;
    uint8_t FPsu1Voltage = 15;
    uint8_t FPsu1Wattage = 60;
    uint8_t FPsu2Voltage = 15;
    uint8_t FPsu2Wattage = 60;
    // The setting at byte 320; a status report never rewrites it.
    int FAutoSendInterval = 60;
    std::optional<int> FReportedAutoSendInterval;
    bool FHasAutoSendInterval = false;
};

} // namespace Quorix
