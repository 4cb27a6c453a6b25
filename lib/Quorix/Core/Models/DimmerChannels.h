#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/DaliColorLevels.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/FadeTimeRate.h"

#include <array>
#include <cstdint>

// The dimmer channels of all generations: the single dimmer of the first generation, the variable
// dimmer of the second and the dim channel of generation 20 (which the LED controller shares), and
// the conversion of a percentage into a level of the logarithmic dimming curve.
namespace Quorix {

// The smallest level whose light output exceeds the percentage: 0 for 0 % or less, 254 for 100 %
// or more.
uint8_t PercentToDimLevel(double percentage);

// A dimmer that reports one dim value ("Dimmer status", 0xEE, data 2).
class TDimmer : public TChannel, public IDimValue, public IDimable
{
public:
    TDimmer(TChannels& owner, uint8_t id);

    uint8_t Value() const { return FValue; }
    uint8_t GetDimValue() override { return FValue; }
    bool IsActive() const override { return FValue != 0; }
    void TranslatePacket(const TPacket& packet) override;
    // The status frame of the dimmer; the one-dimmer modules own the frame, so no id is checked.
    virtual void HandleStatus(const TPacket& packet);

protected:
    uint8_t FValue = 0;
};

// A second-generation dimmer output: presets, curve, delays and the override state, which it
// reports in "Variable dimmer status" (0xB8) and "Dimmer status" (0xEE) frames naming its id.
class TVariableDimmer : public TDimmer, public IChannelState
{
public:
    static constexpr int PresetCount = 14;
    // Presets 0 to 12 are kept in memory.
    static constexpr int StoredPresets = 13;

    TVariableDimmer(TChannels& owner, uint8_t id);

    // Raise ERangeError for an index outside 0 to 13.
    uint8_t GetPreset(int index) const;
    void SetPreset(int index, uint8_t value);
    // Every preset 255.
    void ClearPresets() { FPresets.fill(255); }
    TDimCurve DimCurve() const { return FDimCurve; }
    void SetDimCurve(TDimCurve value) { FDimCurve = value; }
    bool Mode() const { return FMode; }
    void SetMode(bool value) { FMode = value; }
    uint8_t StartDelay() const { return FStartDelay; }
    void SetStartDelay(uint8_t value) { FStartDelay = value; }
    uint8_t SwitchOffDelay() const { return FSwitchOffDelay; }
    void SetSwitchOffDelay(uint8_t value) { FSwitchOffDelay = value; }
    uint8_t AutoStatus() const { return FAutoStatus; }
    void SetAutoStatus(uint8_t value) { FAutoStatus = value; }
    // Percent, 0 to 100.
    int MinControlFactor() const { return FMinControlFactor; }
    void SetMinControlFactor(int value) { FMinControlFactor = value; }
    TChannelState State() const { return FState; }

    TChannelState GetChannelState() override { return FState; }
    void TranslatePacket(const TPacket& packet) override;
    void HandleStatus(const TPacket& packet) override;

protected:
    // Presets, curve, mode, delays and state; the auto status and the control factor stay.
    void DoFactoryDefaults() override;

private:
    std::array<uint8_t, PresetCount> FPresets{};
    TDimCurve FDimCurve = TDimCurve::dcLinear;
    bool FMode = false;
    uint8_t FStartDelay = 0;
    uint8_t FSwitchOffDelay = 0;
    uint8_t FAutoStatus = 0;
    int FMinControlFactor = 0;
    TChannelState FState = TChannelState::csNormal;
};

// What the generation-20 dim channel and the colour channels of the LED controller share: levels,
// 16 scenes, fade, the override state and the dimmer status frame (0xEE). The channel's bit in a
// status frame is that of its channel index.
class TLevelChannel : public TChannel,
                      public IForceable,
                      public IInhibitable,
                      public IChannelProgramSteps,
                      public IFadeTimeRate
{
public:
    TLevelChannel(TChannels& owner, uint8_t id, TChannelType typeId);

    // The level byte is the level last reported, 0 to 254.
    const TDaliColorLevel& ActualLevel() const { return FActualLevel; }
    uint8_t MinimumLevel() const { return FMinimumLevel; }
    void SetMinimumLevel(uint8_t value) { FMinimumLevel = value; }
    uint8_t MaximumLevel() const { return FMaximumLevel; }
    void SetMaximumLevel(uint8_t value) { FMaximumLevel = value; }
    TDaliColorLevelList& Scenes() { return FScenes; }
    const TDaliColorLevelList& Scenes() const { return FScenes; }
    TFadeTimeRate& FadeTimeRate() { return FFadeTimeRate; }
    const TFadeTimeRate& FadeTimeRate() const { return FFadeTimeRate; }
    uint8_t MinimumControlVoltage() const { return FMinimumControlVoltage; }
    void SetMinimumControlVoltage(uint8_t value) { FMinimumControlVoltage = value; }
    TDimmerStatus DimmerStatus() const { return FDimmerStatus; }
    bool ProgramStepsEnabled() const { return FProgramStepsEnabled; }

    bool GetForceStatus() override;
    bool GetInhibitStatus() override { return FDimmerStatus == TDimmerStatus::dsInhibited; }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }
    TFadeTimeRate& GetFadeTimeRate() override { return FFadeTimeRate; }
    bool IsActive() const override;
    // 0xA5 values of consecutive channels, 0xE8 settings answers, 0xEE dimmer status; other
    // commands are not the channel's.
    void TranslatePacket(const TPacket& packet) override;

protected:
    virtual void HandleValues(const TPacket& packet) = 0;
    virtual void HandleSettings(const TPacket& packet) = 0;
    uint8_t Bit() const;
    // A frame of values of consecutive channels from the channel of data 1 (0xA5) holds a value
    // for this channel, at data 2 + the returned offset; -1 when it holds none.
    int ValueOffset(const TPacket& packet) const;
    void SetActualLevel(uint8_t value) { FActualLevel.Level = value; }
    // "Dimmer status" (0xEE): level, override state and program steps of the channel's bit.
    void HandleDimmerStatus(const TPacket& packet);
    // Levels, scenes, fade, control voltage and state as a new channel has them.
    void ResetLevels();

private:
    TDaliColorLevel FActualLevel;
    uint8_t FMinimumLevel = 0;
    uint8_t FMaximumLevel = 254;
    TDaliColorLevelList FScenes;
    TFadeTimeRate FFadeTimeRate;
    uint8_t FMinimumControlVoltage = 150;
    TDimmerStatus FDimmerStatus = TDimmerStatus::dsNone;
    bool FProgramStepsEnabled = true;
};

// A dim channel of the generation-20 dimmers and of the LED controller.
class TDimChannel : public TLevelChannel, public IDimmerStatus, public IDimable
{
public:
    TDimChannel(TChannels& owner, uint8_t id);

    // The LED controller's device type of the output; -1 is kept as 255.
    int8_t DeviceType() const { return FDeviceType; }
    void SetDeviceType(int8_t value) { FDeviceType = value; }

    TDimmerStatus GetDimmerStatus() override { return DimmerStatus(); }

protected:
    // The channel's level.
    void HandleValues(const TPacket& packet) override;
    // The level of every channel from data 1 on.
    void HandleSettings(const TPacket& packet) override;
    void DoFactoryDefaults() override;

private:
    int8_t FDeviceType = 0;
};

} // namespace Quorix
