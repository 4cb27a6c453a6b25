#pragma once

#include "Quorix/Core/Blocks/PushButtonSettings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/MotionParameters.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>

// The button and input channels of the push-button, input, panel and relay models: the plain
// button of the first generation and the second-generation input with modes, LED feedback, lock
// and program steps. They decode the status frames of their inputs and hold the per-input
// settings that their module models keep in memory.
namespace Quorix {

class TPacket;

class TPushButton : public TChannel,
                    public IPushButtonStatus,
                    public IInverted,
                    public IResponseTime,
                    public ISimulatableInput,
                    public IButtonBacklight
{
public:
    TPushButton(TChannels& owner, uint8_t id);

    TPushButtonStatus Status() const { return FStatus; }
    // A different value is stored and the status change notified.
    void SetStatus(TPushButtonStatus value);
    // The tool last told the module to flash the button's LED.
    bool LedFlashing() const { return FLedFlashing; }

    TPushButtonStatus GetPushButtonStatus() override { return FStatus; }
    bool GetInverted() override { return FSettings.Inverted; }
    void SetInverted(bool value) override { FSettings.Inverted = value; }
    bool GetCanUserSetInverted() override { return FUserCanSetInverted; }
    void SetCanUserSetInverted(bool value) override { FUserCanSetInverted = value; }
    TResponseTime GetResponseTime() override { return FResponseTime; }
    void SetResponseTime(TResponseTime value) override { FResponseTime = value; }
    uint8_t GetBacklight() override { return FSettings.Backlight ? 1 : 0; }
    void SetBacklight(uint8_t value) override { FSettings.Backlight = value != 0; }

    bool IsActive() const override;
    // Button status (0x00), and the temperature sensor's output status (0xEA).
    void TranslatePacket(const TPacket& packet) override;
    // Starts the LED flashing on the module, or stops it at the next call.
    void FlashLed();

protected:
    void DoFactoryDefaults() override;

    TPushButtonSettings FSettings;

private:
    void HandleButtonStatus(const TPacket& packet);
    void HandleSensorStatus(const TPacket& packet);

    TPushButtonStatus FStatus = TPushButtonStatus::bsReleased;
    TResponseTime FResponseTime = TResponseTime::rt65ms;
    bool FUserCanSetInverted = true;
    bool FLedFlashing = false;
};

class TPushButton_V2 : public TPushButton,
                       public IPushButtonSettings,
                       public IButtonMode,
                       public IButtonFeedback,
                       public IChannelProgramSteps,
                       public ILockable
{
public:
    TPushButton_V2(TChannels& owner, uint8_t id);

    TPushButtonSettings& GetPushButtonSettings() override { return FSettings; }
    TPirParams& PirParams() { return FPirParams; }
    bool ProgramStepsEnabled() const { return FSettings.ProgramStepsEnabled; }
    void SetProgramStepsEnabled(bool value) { FSettings.ProgramStepsEnabled = value; }
    bool AutoReset() const { return FSettings.AutoReset; }
    void SetAutoReset(bool value) { FSettings.AutoReset = value; }
    void SetHasFeedback(bool value) { FHasFeedback = value; }

    TPushButtonMode GetMode() override { return FSettings.Mode; }
    void SetMode(TPushButtonMode value) override { FSettings.Mode = value; }
    // The stored channel number; the internal id while none is stored.
    int GetMultiModeFrom() override;
    void SetMultiModeFrom(int value) override { FSettings.MultiModeFrom = value; }
    int GetMultiModeTo() override;
    void SetMultiModeTo(int value) override { FSettings.MultiModeTo = value; }
    TPushbuttonModes GetSupportedModes() override { return FSupportedModes; }
    bool GetHasFeedback() override { return FHasFeedback; }
    TFeedbackMode GetFeedbackMode() override { return FSettings.FeedbackMode; }
    void SetFeedbackMode(TFeedbackMode value) override { FSettings.FeedbackMode = value; }
    TFeedbackTypes GetFeedbackTypes() override { return FSettings.FeedbackTypes; }
    void SetFeedbackTypes(TFeedbackTypes value) override { FSettings.FeedbackTypes = value; }
    bool GetProgramStepsStatus() override { return FSettings.ProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }
    bool GetLockStatus() override { return FSettings.Locked; }

    // Single mode, from and to the channel's own number.
    void ResetMode();
    // Also while the input's response time is disabled.
    bool GetDisabled() const override;
    // Input status (0xED); everything else as the first-generation button.
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;

private:
    void HandleInputStatus(const TPacket& packet);

    TPirParams FPirParams{1};
    TPushbuttonModes FSupportedModes{TPushButtonMode::pbmSingle, TPushButtonMode::pbmDual, TPushButtonMode::pbmMulti};
    bool FHasFeedback = false;
};

// The factory captions of numbered buttons: "Push button %d" and "Virtual button %d".
QString PushButtonCaptionFormat();
QString VirtualButtonCaptionFormat();

} // namespace Quorix
