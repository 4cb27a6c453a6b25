#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Exception.h"
#include "Quorix/Set.h"

#include <typeinfo>

// The capability interfaces through which the model core reaches optional features of module
// and channel models. A model offers a feature by deriving from its interface; asking for it is
// a dynamic_cast, and GetInterface raises when the feature is missing.
namespace Quorix {

struct TAdvancedCapParameters;
struct TCapParameters;
struct TPushButtonSettings;
struct TThermostat;
struct TThermostatSettings;
class TAlarm;
class TChannel;
class TEnergyCounters;
class TProgramCollection;
class TRemoteSensors;
class TSolarCalendar;

// An object does not offer the interface that was asked of it.
class EIntfCastError : public Exception
{
public:
    using Exception::Exception;
};

// Raises EIntfCastError naming the interface.
[[noreturn]] void RaiseInterfaceNotSupported(const std::type_info& intf);

// The interface I of object; raises EIntfCastError naming I when object is missing or does not
// offer it.
template <typename I, typename T>
I& GetInterface(T* object)
{
    if (I* intf = dynamic_cast<I*>(object))
        return *intf;
    RaiseInterfaceNotSupported(typeid(I));
}

// Modules with program steps.
class IPrograms
{
public:
    virtual ~IPrograms() = default;
    // The module's own collection; never missing.
    virtual TProgramCollection& GetProgramCollection() = 0;
    // The data byte of the module status frame that carries the program bits.
    virtual int GetProgramStatusPacketNum() = 0;
};

// Modules with two clock alarms outside a program collection.
class IAlarms
{
public:
    virtual ~IAlarms() = default;
    virtual TAlarm& GetAlarm1() = 0;
    virtual TAlarm& GetAlarm2() = 0;
};

// Modules with a solar calendar outside a program collection.
class ISolarCalendar
{
public:
    virtual ~ISolarCalendar() = default;
    virtual TSolarCalendar& GetSolarCalendar() = 0;
};

// Push-button, input and receiver channels.
class IResponseTime
{
public:
    virtual ~IResponseTime() = default;
    virtual TResponseTime GetResponseTime() = 0;
    virtual void SetResponseTime(TResponseTime value) = 0;
};

// Modules that show energy counters of other modules.
class IEnergyCounters
{
public:
    virtual ~IEnergyCounters() = default;
    // The module's live list.
    virtual TEnergyCounters& GetEnergyCounters() = 0;
};

// Panels that show temperature sensors of other modules.
class IRemoteSensors
{
public:
    virtual ~IRemoteSensors() = default;
    // The panel's live list.
    virtual TRemoteSensors& GetRemoteSensors() = 0;
};

// Panels that show analog sensors of other modules.
class IRemoteAnalogSensors
{
public:
    virtual ~IRemoteAnalogSensors() = default;
    // The panel's live list.
    virtual TRemoteSensors& GetRemoteAnalogSensors() = 0;
};

// Modules with a temperature sensor that a panel can show.
class ITemperatureSensor
{
public:
    virtual ~ITemperatureSensor() = default;
    virtual TChannel* GetTemperatureSensor() = 0;
    // Whether a panel may control the module as its remote sensor, not only show it.
    virtual bool GetCanUseForRemoteControl() = 0;
};

// What a sensor's auto-send setting looks like on the bus and in memory.
enum class TAutoIntervalOption : uint8_t {
    aitPacketE5 = 0,
    aitPacketAA = 1,
    aitSleepTime = 2,
    aitAdjustableSleepTime = 3,
    aitMultipleChangeSteps = 4,
    aitWithChannelParameter = 5,
    aitPacketBD = 6,
    aitMemoryMapValue = 7,
    aitReportType = 8,
};
using TAutoIntervalOptions = TSet<TAutoIntervalOption, 9>;

// Sensor modules and channels that send their values on their own.
class IAutoSendInterval
{
public:
    virtual ~IAutoSendInterval() = default;
    virtual TAutoIntervalOptions GetAutoIntervalOptions() = 0;
    // The stored interval code.
    virtual int GetAutoSendInterval() = 0;
    virtual void SetAutoSendInterval(int value) = 0;
    // The value of an option the model lists; raises Exception for another.
    virtual int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) = 0;
    virtual void SetAutoSendIntervalOptionValue(TAutoIntervalOption option, int value) = 0;
    // The module has reported its setting.
    virtual bool HasAutoSendIntervalValue() = 0;
};

// Thermostat and analog input channels.
class ISensorMode
{
public:
    virtual ~ISensorMode() = default;
    virtual TSensorMode GetSensorMode() = 0;
    // Sends the mode to the module.
    virtual void SetSensorMode(TSensorMode value) = 0;
};

// Glass panels of the second generation: the registers of their touch controller.
class ICapParameters
{
public:
    virtual ~ICapParameters() = default;
    // A copy of the panel's record.
    virtual TCapParameters GetCapParameters() = 0;
    virtual void SetCapParameters(const TCapParameters& value) = 0;
};

// Edge-lit panels and the newest glass panels: the registers of their touch controller.
class IAdvancedCapParameters
{
public:
    virtual ~IAdvancedCapParameters() = default;
    // A copy of the panel's record.
    virtual TAdvancedCapParameters GetCapParameters() = 0;
    virtual void SetCapParameters(const TAdvancedCapParameters& value) = 0;
};

// Glass panels that report the revision of their touch print.
class ITouchPrintRevision
{
public:
    virtual ~ITouchPrintRevision() = default;
    // 0 to 7 as the module reported it; 0 until it has.
    virtual int GetTouchPrintRevision() = 0;
};

// The two-pane glass panels, which exist on two PCBs.
class IPcbRevision
{
public:
    virtual ~IPcbRevision() = default;
    // The module is built on the newer PCB.
    virtual bool IsNewPcb() = 0;
};

// Push-button channels: their block settings. They offer IResponseTime as well.
class IPushButtonSettings
{
public:
    virtual ~IPushButtonSettings() = default;
    virtual TPushButtonSettings& GetPushButtonSettings() = 0;
};

// Thermostat channels of the panels: the settings their blocks keep.
class IThermostatSettings
{
public:
    virtual ~IThermostatSettings() = default;
    virtual TThermostatSettings& GetThermostatSettings() = 0;
};

// The edge-lit OLED panel: the thermostat settings that its sensor block carries.
class IEdgeLitOledThermostat
{
public:
    virtual ~IEdgeLitOledThermostat() = default;
    virtual TThermostat& GetThermostat() = 0;
    virtual bool GetHideLocalControl() = 0;
    virtual void SetHideLocalControl(bool value) = 0;
};

// ---- Channel capabilities: what operation frames, status texts and pages ask of a channel ----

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

// Modules with one delay before a long press of their inputs.
class IModuleLongPressedDelay
{
public:
    virtual ~IModuleLongPressedDelay() = default;
    virtual TLongPressedDelay GetLongPressedDelay() = 0;
    virtual void SetLongPressedDelay(TLongPressedDelay value) = 0;
};

// Channels that measure a temperature.
class ITemperature
{
public:
    virtual ~ITemperature() = default;
    // Degrees Celsius, as the module last reported it.
    virtual double GetTemperature() = 0;
};

// ---- Dimmers, LED PWM, DALI gateway, blinds and the power-supply manager ----

// Dimmers that report one dim value.
class IDimValue
{
public:
    virtual ~IDimValue() = default;
    virtual uint8_t GetDimValue() = 0;
};

// Marks outputs whose level the operation frames may set.
class IDimable
{
public:
    virtual ~IDimable() = default;
};

// Generation-20 dim channels.
class IDimmerStatus
{
public:
    virtual ~IDimmerStatus() = default;
    virtual TDimmerStatus GetDimmerStatus() = 0;
};

// Colour channels: their override state and the colour last reported ("#RRGGBB", or
// "#RRGGBB_WW%" with white).
class IColorStatus
{
public:
    virtual ~IColorStatus() = default;
    virtual TDimmerStatus GetDimmerStatus() = 0;
    virtual QString GetColor() = 0;
};

class IBlindStatus
{
public:
    virtual ~IBlindStatus() = default;
    virtual TBlindStatus GetBlindStatus() = 0;
};

// Marks blinds that the operation frames may move.
class IBlindOperation
{
public:
    virtual ~IBlindOperation() = default;
};

class IExtendedBlindState
{
public:
    virtual ~IExtendedBlindState() = default;
    virtual TBlindStatusExt GetExtendedBlindState() = 0;
};

// The position in percent the module reported.
class IBlindPosition
{
public:
    virtual ~IBlindPosition() = default;
    virtual int GetBlindPosition() = 0;
};

class IForceableBlind
{
public:
    virtual ~IForceableBlind() = default;
    virtual TBlindForceStatus GetForceStatus() = 0;
};

class IInhibitableBlind
{
public:
    virtual ~IInhibitableBlind() = default;
    virtual TBlindInhibitStatus GetInhibitStatus() = 0;
};

class IBlindMode
{
public:
    virtual ~IBlindMode() = default;
    virtual TBlindMode GetBlindMode() = 0;
};

class TPSUAlarm;

// The alarm channels of the power-supply manager.
class IPSUAlarm
{
public:
    virtual ~IPSUAlarm() = default;
    virtual TPSUAlarm& GetPSUAlarm() = 0;
};

// ---- Push-button, input, receiver, panel, keypad and clock modules ----

// Modules whose inputs have a long-press time in dual mode.
class IDualModeLongPressedTime
{
public:
    virtual ~IDualModeLongPressedTime() = default;
    virtual TLongPressedTime GetDualModeLongPressedTime() = 0;
    virtual void SetDualModeLongPressedTime(TLongPressedTime value) = 0;
};

// Modules with one backlight intensity for all their buttons (the buttons' own backlight flags
// are IButtonBacklight).
class IBacklightIntensity
{
public:
    virtual ~IBacklightIntensity() = default;
    virtual uint8_t GetBacklightIntensity() = 0;
    virtual void SetBacklightIntensity(uint8_t value) = 0;
    // The highest intensity the module takes.
    virtual uint8_t GetBacklightMaxRange() = 0;
};

} // namespace Quorix
