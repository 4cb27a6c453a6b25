#pragma once

#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/EnergyCounter/Table.h"
#include "Quorix/EnergyMonitoring/Selections.h"

#include <QString>

#include <cstdint>
#include <span>

// The counter inputs of an energy-monitoring set-up: which input measures consumption, injection
// or solar production, and with which meter.
namespace Quorix {

class TChannel;

enum class TEnergyCounterType : uint8_t { ectConsumption = 0, ectInjection = 1, ectProduction = 2 };

// A meter the set-up offers, with its pulse setting.
struct TEnergyCounterPresetValue
{
    QString Caption;
    bool IsPreset;
    bool IsBidirectional;
    TEnergyCounterFactor Factor;
    uint32_t Pulses;
    uint32_t PulsesAtFactor1;
    TEnergyCounterUnit UnitType;
};

// The meters, indexed from 0.
std::span<const TEnergyCounterPresetValue> EnergyCounterPresets();

// One counter input of the set-up. The channel belongs to a module of the installation; the builder
// that holds the selection drops it when that module leaves.
class TEnergyCounterSelection
{
public:
    int CounterPresetIndex() const { return FCounterPresetIndex; }
    void SetCounterPresetIndex(int value) { FCounterPresetIndex = value; }
    // The row of the pulse table (EnergyCounterTable).
    int CounterTableIndex() const { return FCounterTableIndex; }
    void SetCounterTableIndex(int value) { FCounterTableIndex = value; }
    TEnergyCounterType CounterType() const { return FCounterType; }
    void SetCounterType(TEnergyCounterType value) { FCounterType = value; }
    TChannel* Channel() const { return FChannel; }
    void SetChannel(TChannel* value) { FChannel = value; }

    // Copies of the rows; raise ERangeError for an index outside its table.
    TEnergyCounterPresetValue GetCounterPresetValue() const;
    TEnergyCounterTableValue GetCounterTableValue() const;

private:
    int FCounterPresetIndex = 0;
    int FCounterTableIndex = 0;
    TEnergyCounterType FCounterType = TEnergyCounterType::ectConsumption;
    TChannel* FChannel = nullptr;
};

class TEnergyCounterSelections : public TEnergySelections<TEnergyCounterSelection>
{
public:
    bool HasChannel(const TChannel* channel) const;
    int NumConsumption() const { return NumOfType(TEnergyCounterType::ectConsumption); }
    int NumInjection() const { return NumOfType(TEnergyCounterType::ectInjection); }
    int NumProduction() const { return NumOfType(TEnergyCounterType::ectProduction); }

private:
    int NumOfType(TEnergyCounterType type) const;
};

} // namespace Quorix
