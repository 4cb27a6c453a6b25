/*
 * Keeps the settings of a counter alarm as plain values and defines the interface through which a
 * channel hands its alarm out. The setters store what they are given without checking it.
 */
#pragma once

#include <cstdint>

namespace Quorix {

enum class TAlarmConditionType : uint8_t { actRegular = 0, actExtended = 1 };

// One counter alarm; its type is fixed at creation, everything else starts at 0.
class TEnergyCounterAlarm
{
public:
    explicit TEnergyCounterAlarm(TAlarmConditionType type) : FType(type) {}

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    uint32_t OnValue() const { return FOnValue; }
    void SetOnValue(uint32_t value) { FOnValue = value; }
    uint32_t OffValue() const { return FOffValue; }
    void SetOffValue(uint32_t value) { FOffValue = value; }
    uint8_t ConditionFlag() const { return FConditionFlag; }
    void SetConditionFlag(uint8_t value) { FConditionFlag = value; }
    uint8_t ActivationTime() const { return FActivationTime; }
    void SetActivationTime(uint8_t value) { FActivationTime = value; }
    uint8_t DeactivationTime() const { return FDeactivationTime; }
    void SetDeactivationTime(uint8_t value) { FDeactivationTime = value; }
    TAlarmConditionType AlarmType() const { return FType; }

    // Everything but the alarm type back to 0.
    void Reset() { *this = TEnergyCounterAlarm(FType); }

private:
    bool FEnabled = false;
    // Nothing here relates the on value to the off value; keeping them in a sensible order is up
    // to the caller.
    uint32_t FOnValue = 0;
    uint32_t FOffValue = 0;
    uint8_t FConditionFlag = 0;
    uint8_t FActivationTime = 0;
    uint8_t FDeactivationTime = 0;
    // It has no default, so the constructor must supply it. Reset assigns a fresh object built
    // with this type, which would not compile if the member were const.
    TAlarmConditionType FType;
};

// Offered by counter channels: their alarm.
class IEnergyCounterAlarm
{
public:
    virtual ~IEnergyCounterAlarm() = default;
    // A reference lets callers change the alarm in place and leaves no way to report a missing
    // one.
    virtual TEnergyCounterAlarm& GetEnergyCounterAlarm() = 0;
};

} // namespace Quorix
