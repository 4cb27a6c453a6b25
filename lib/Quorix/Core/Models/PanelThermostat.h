#pragma once

#include "Quorix/Core/Blocks/ThermostatSettings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>
#include <memory>

// The thermostat of the glass, OLED and edge-lit panels: a temperature sensor on the panel's
// sensor address that regulates heating or cooling through eight outputs (heater, boost, pump,
// cooler and four alarms). The panel models create it with AddPanelThermostat and keep its
// settings (IThermostatSettings) in their memory image with a thermostat block.
namespace Quorix {

class TModule;
class TPacket;
class TPacketArray;

// One output of the thermostat: other modules follow it through actions.
class TTemperatureOutput : public TChannel, public IPushButtonStatus
{
public:
    TTemperatureOutput(TChannels& owner, uint8_t id);

    // 0 off, 1 on.
    uint8_t Status() const { return FStatus; }

    TPushButtonStatus GetPushButtonStatus() override
    {
        return FStatus == 1 ? TPushButtonStatus::bsPressed : TPushButtonStatus::bsReleased;
    }
    bool IsActive() const override { return FStatus == 1; }
    // Button status (0x00) and the thermostat's status (0xEA); a change is notified.
    void TranslatePacket(const TPacket& packet) override;

private:
    void SetStatus(uint8_t value);

    uint8_t FStatus = 0;
};

class TTemperatureSensorWithOutputs : public TTemperatureChannel,
                                      public ILockable,
                                      public IChannelProgramSteps,
                                      public ISensorMode,
                                      public IThermostatSettings
{
public:
    static constexpr int OutputCount = 8;
    static constexpr int ThermostatCaptionSize = 15;

    TTemperatureSensorWithOutputs(TChannels& owner, uint8_t id);

    // Appends the eight outputs to the module's channels on the address index, and the view over them.
    // They are numbered on from the thermostat's own channel index, whether or not the panel has a
    // hub at index 0.
    void CreateOutputs(int addressIdx);
    TSubChannels<TTemperatureOutput>& Outputs() const { return *FOutputs; }

    TThermostatSettings& Settings() { return FSettings; }
    // The panel shows the program-steps state of the thermostat.
    bool CanShowProgramStepsStatus() const { return FCanShowProgramStepsStatus; }
    void SetCanShowProgramStepsStatus(bool value) { FCanShowProgramStepsStatus = value; }
    bool ProgramStepsActive() const { return FProgramStepsActive; }
    void SetProgramStepsActive(bool value) { FProgramStepsActive = value; }
    // Status.
    double Target() const { return FTarget; }
    TSensorMode Mode() const { return FMode; }
    TSensorDisposition Disposition() const { return FDisposition; }
    bool ModeLocked() const { return FModeLocked; }
    TSensorOperationMode OperationMode() const { return FOperationMode; }
    bool GetHeaterOn() const;
    bool GetCoolerOn() const;

    // Heating or cooling at once, through the panel.
    void Tx_HeatingMode();
    void Tx_CoolingMode();
    // The temperature mode at once.
    void Tx_SensorMode(TSensorMode mode);

    TThermostatSettings& GetThermostatSettings() override { return FSettings; }
    bool GetLockStatus() override { return FOperationMode == TSensorOperationMode::soLocked; }
    bool GetProgramStepsStatus() override { return FProgramStepsActive; }
    bool HasChannelProgramSteps() override { return FCanShowProgramStepsStatus; }
    TSensorMode GetSensorMode() override { return FMode; }
    void SetSensorMode(TSensorMode value) override { Tx_SensorMode(value); }

    // The panel has no main address.
    bool GetDisabled() const override;
    // Temperature (0xE6), settings (0xE9) and status (0xEA); other frames go to the outputs first.
    // Every frame is notified.
    void TranslatePacket(const TPacket& packet) override;
    // The status, the settings and the temperature.
    void RequestStatus() override;
    // The set temperatures, limits, pump delays and calibration, and the auto-send interval.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

protected:
    void DoFactoryDefaults() override;

private:
    void HandleStatus(const TPacket& packet);

    TThermostatSettings FSettings;
    std::unique_ptr<TSubChannels<TTemperatureOutput>> FOutputs;
    bool FCanShowProgramStepsStatus = false;
    double FTarget = 0;
    TSensorMode FMode = TSensorMode::smSafe;
    TSensorDisposition FDisposition = TSensorDisposition::sdHeater;
    bool FModeLocked = false;
    bool FProgramStepsActive = false;
    TSensorOperationMode FOperationMode = TSensorOperationMode::soRun;
};

// Appends a panel's thermostat (set up by setup, on its address index) and its eight outputs.
TTemperatureSensorWithOutputs* AddPanelThermostat(TModule& panel, const TChannelSetup& setup);

} // namespace Quorix
