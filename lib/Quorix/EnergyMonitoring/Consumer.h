#pragma once

#include "Quorix/EnergyMonitoring/Selections.h"

#include <QString>

#include <cstdint>

// The consumers of an energy-monitoring set-up: relay channels switched by the measured power.
namespace Quorix {

class TChannel;

enum class TEnergyConsumerActivationLevel : uint8_t {
    calUntilMaxConsumption = 0,
    calAlways = 1,
    calInjecting = 2,
    calMinInjection = 3,
};

// One consumer. The relay channel belongs to a module of the installation; the builder that holds
// the selection drops it when that module leaves.
class TEnergyConsumerSelection
{
public:
    TChannel* Channel() const { return FChannel; }
    void SetChannel(TChannel* value) { FChannel = value; }
    // Watts.
    uint32_t Consumption() const { return FConsumption; }
    void SetConsumption(uint32_t value) { FConsumption = value; }
    TEnergyConsumerActivationLevel Level() const { return FLevel; }
    void SetLevel(TEnergyConsumerActivationLevel value) { FLevel = value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }

private:
    TChannel* FChannel = nullptr;
    uint32_t FConsumption = 0;
    TEnergyConsumerActivationLevel FLevel = TEnergyConsumerActivationLevel::calUntilMaxConsumption;
    QString FCaption;
};

class TEnergyConsumerSelections : public TEnergySelections<TEnergyConsumerSelection>
{
public:
    bool HasChannel(const TChannel* channel) const;
    int NumMaxConsumption() const { return NumAtLevel(TEnergyConsumerActivationLevel::calUntilMaxConsumption); }
    int NumAlwaysConsumption() const { return NumAtLevel(TEnergyConsumerActivationLevel::calAlways); }
    int NumInjection() const { return NumAtLevel(TEnergyConsumerActivationLevel::calInjecting); }
    int NumMinInjection() const { return NumAtLevel(TEnergyConsumerActivationLevel::calMinInjection); }

private:
    int NumAtLevel(TEnergyConsumerActivationLevel level) const;
};

} // namespace Quorix
