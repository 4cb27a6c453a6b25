/*
 * Defines the settings record of a power-supply alarm and the interface that hands it out. The
 * record only stores what its setters receive; it evaluates no alarm condition itself.
 */
#pragma once

#include <cstdint>

namespace Quorix {

// Unit and alarm type are independent fields: setting one neither adjusts nor checks the other, so
// callers must keep the pair consistent.
enum class TPSUAlarmUnit : uint8_t {
    psuAlarmUnitVolt = 0,
    psuAlarmUnitAmpere = 1,
    psuAlarmUnitWatt = 2,
    psuAlarmUnitYears = 3,
};
enum class TPSUAlarmType : uint8_t {
    psuAlarmTypeLargerThan = 0,
    psuAlarmTypeSmallerThan = 1,
    psuAlarmTypePeakDetected = 2,
    psuAlarmTypeWarrantyExpired = 3,
};

// One alarm of the power-supply manager; starts disabled with every field 0.
class TAlarmSettings
{
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The two levels are raw bytes from 0 to 255, and their order relative to each other is not
    // checked.
    uint8_t ActivationLevel() const { return FActivationLevel; }
    void SetActivationLevel(uint8_t value) { FActivationLevel = value; }
    uint8_t DeactivationLevel() const { return FDeactivationLevel; }
    void SetDeactivationLevel(uint8_t value) { FDeactivationLevel = value; }
    uint8_t Interval() const { return FInterval; }
    void SetInterval(uint8_t value) { FInterval = value; }
    TPSUAlarmUnit AlarmUnit() const { return FAlarmUnit; }
    void SetAlarmUnit(TPSUAlarmUnit value) { FAlarmUnit = value; }
    TPSUAlarmType AlarmType() const { return FAlarmType; }
    void SetAlarmType(TPSUAlarmType value) { FAlarmType = value; }

private:
    bool FEnabled = false;
    uint8_t FActivationLevel = 0;
    uint8_t FDeactivationLevel = 0;
    uint8_t FInterval = 0;
    TPSUAlarmUnit FAlarmUnit = TPSUAlarmUnit::psuAlarmUnitVolt;
    TPSUAlarmType FAlarmType = TPSUAlarmType::psuAlarmTypeLargerThan;
};

// Offered by the power-supply alarm channel.
class IAlarmSettings
{
public:
    virtual ~IAlarmSettings() = default;
    // Returns a mutable reference, so setters called on it change the referenced settings
    // directly; copy the result to edit without that effect.
    virtual TAlarmSettings& GetAlarmSettings() = 0;
};

} // namespace Quorix
