#pragma once

#include "Quorix/Core/Blocks/PushButtonSettings.h"

#include <cstdint>

// The capability interfaces of channel models: what the operation frames, status texts and
// configuration pages ask of a channel. Asking is a dynamic_cast, as for the module interfaces.
namespace Quorix {

// The override state of a relay or variable-dimmer output.
enum class TChannelState : uint8_t { csNormal = 0, csInhibited = 1, csForcedOn = 2, csDisabled = 3 };
// The state of a button, input or alarm output as its module reported it.
enum class TPushButtonStatus : uint8_t { bsReleased = 0, bsPressed = 1, bsLongPressed = 2 };
// The modes a second-generation input may take.
using TPushbuttonModes = TSet<TPushButtonMode, 3>;

class IChannelState
{
public:
    virtual ~IChannelState() = default;
    virtual TChannelState GetChannelState() = 0;
};

// Outputs and inputs that can work inverted.
class IInverted
{
public:
    virtual ~IInverted() = default;
    virtual bool GetInverted() = 0;
    virtual void SetInverted(bool value) = 0;
    // Whether a page may offer the setting.
    virtual bool GetCanUserSetInverted() = 0;
    virtual void SetCanUserSetInverted(bool value) = 0;
};

class IForceable
{
public:
    virtual ~IForceable() = default;
    virtual bool GetForceStatus() = 0;
};

class IInhibitable
{
public:
    virtual ~IInhibitable() = default;
    virtual bool GetInhibitStatus() = 0;
};

// Marks outputs whose switching the operation frames may simulate.
class ISimulatableRelay
{
public:
    virtual ~ISimulatableRelay() = default;
};

// Marks inputs whose presses the operation frames may simulate.
class ISimulatableInput
{
public:
    virtual ~ISimulatableInput() = default;
};

class IPushButtonStatus
{
public:
    virtual ~IPushButtonStatus() = default;
    virtual TPushButtonStatus GetPushButtonStatus() = 0;
};

class ILockable
{
public:
    virtual ~ILockable() = default;
    virtual bool GetLockStatus() = 0;
};

// Buttons with a backlight: 1 on, 0 off.
class IButtonBacklight
{
public:
    virtual ~IButtonBacklight() = default;
    virtual uint8_t GetBacklight() = 0;
    virtual void SetBacklight(uint8_t value) = 0;
};

// Inputs that act alone, as one of a pair or for a range of inputs.
class IButtonMode
{
public:
    virtual ~IButtonMode() = default;
    virtual TPushButtonMode GetMode() = 0;
    virtual void SetMode(TPushButtonMode value) = 0;
    // Channel numbers of the first and last input of the range.
    virtual int GetMultiModeFrom() = 0;
    virtual void SetMultiModeFrom(int value) = 0;
    virtual int GetMultiModeTo() = 0;
    virtual void SetMultiModeTo(int value) = 0;
    virtual TPushbuttonModes GetSupportedModes() = 0;
};

// Inputs with an LED that shows their state.
class IButtonFeedback
{
public:
    virtual ~IButtonFeedback() = default;
    virtual bool GetHasFeedback() = 0;
    virtual TFeedbackMode GetFeedbackMode() = 0;
    virtual void SetFeedbackMode(TFeedbackMode value) = 0;
    virtual TFeedbackTypes GetFeedbackTypes() = 0;
    virtual void SetFeedbackTypes(TFeedbackTypes value) = 0;
};

// Channels whose program steps can be switched off.
class IChannelProgramSteps
{
public:
    virtual ~IChannelProgramSteps() = default;
    virtual bool GetProgramStepsStatus() = 0;
    virtual bool HasChannelProgramSteps() = 0;
};

} // namespace Quorix
