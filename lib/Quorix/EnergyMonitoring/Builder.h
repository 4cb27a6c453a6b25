#pragma once

#include "Quorix/EnergyMonitoring/Consumer.h"
#include "Quorix/EnergyMonitoring/Counter.h"
#include "Quorix/EnergyMonitoring/Functions.h"
#include "Quorix/Exception.h"

#include <cstdint>
#include <memory>
#include <vector>

// The energy-monitoring set-up of an installation and how it is written into the modules.
namespace Quorix {

class TChannel;
class TModule;
class TModules;
class TQuorix;
struct TProjectLink;

// A set-up that cannot be applied; its message names what is missing.
class EEnergyMonitoringValidationException : public Exception
{
public:
    using Exception::Exception;
};

// The counters, consumers and panel functions that the user chose, with the limits, for one
// installation. Apply checks them and writes them into the models of the modules concerned as
// counter settings and alarms, action links, display lists and edge colours; a later memory write
// sends the changed models to the modules.
//
// The selections refer to channels and modules of the installation. When a module leaves it, every
// selection that refers to it loses its channel or module (and stays, with the user's other entries),
// and a role channel of that module is cleared: nothing here points at a module that has gone.
class TEnergyMonitoringBuilder
{
public:
    explicit TEnergyMonitoringBuilder(TQuorix& installation);
    ~TEnergyMonitoringBuilder();
    TEnergyMonitoringBuilder(const TEnergyMonitoringBuilder&) = delete;
    TEnergyMonitoringBuilder& operator=(const TEnergyMonitoringBuilder&) = delete;

    TEnergyCounterSelections& Counters() { return FCounters; }
    TEnergyConsumerSelections& Consumers() { return FConsumers; }
    TEnergyFunctionSelections& Functions() { return FFunctions; }

    // True after creation: the maximum consumption follows the idle consumption and the consumers.
    bool AutoMaxConsumption() const { return FAutoMaxConsumption; }
    void SetAutoMaxConsumption(bool value) { FAutoMaxConsumption = value; }
    // Watts: the stored maximum, or, while it is automatic, the idle consumption plus every
    // consumer's consumption (at most 0xFFFFFFFF).
    uint32_t GetMaxConsumption() const;
    // Raises Exception "Invalid operation" while the maximum is automatic.
    void SetMaxConsumption(uint32_t value);
    uint32_t IdleConsumption() const { return FIdleConsumption; }
    void SetIdleConsumption(uint32_t value) { FIdleConsumption = value; }
    uint32_t MinInjection() const { return FMinInjection; }
    void SetMinInjection(uint32_t value) { FMinInjection = value; }

    // The channels that Apply chose for the five roles; null for a role that no counter took.
    TChannel* InjectingChannel() const { return FInjectingChannel; }
    TChannel* MinInjectingChannel() const { return FMinInjectingChannel; }
    TChannel* ConsumptionChannel() const { return FConsumptionChannel; }
    TChannel* MaxConsumptionChannel() const { return FMaxConsumptionChannel; }
    TChannel* ProductionChannel() const { return FProductionChannel; }

    // The counter inputs 1 to 4 of every 7-input module, in module order, without those that a
    // selection holds already, except current (so that an edited selection keeps its own channel).
    static std::vector<TChannel*> GetSelectableCounterChannels(const TModules& modules,
                                                               const TEnergyCounterSelections& selections,
                                                               const TChannel* current);
    // Every relay channel of every module, in module order, left out as above.
    static std::vector<TChannel*> GetSelectableConsumerChannels(const TModules& modules,
                                                                const TEnergyConsumerSelections& selections,
                                                                const TChannel* current);

    // Checks the set-up and writes it into the models; raises EEnergyMonitoringValidationException
    // before changing anything when the set-up cannot be applied.
    void Apply();

    // Every selection and role channel that refers to the module or one of its channels lets go of it.
    void RemoveReferencesTo(const TModule& module);

private:
    void CheckRequirements() const;
    void CheckTargets() const;
    void ApplyCounters();
    void ApplyConsumers();
    void ApplyDisplays();
    void ApplyLightUp();

    TQuorix& FInstallation;
    std::unique_ptr<TProjectLink> FLink;
    TChannel* FInjectingChannel = nullptr;
    TChannel* FMinInjectingChannel = nullptr;
    TChannel* FConsumptionChannel = nullptr;
    TChannel* FMaxConsumptionChannel = nullptr;
    TChannel* FProductionChannel = nullptr;
    bool FAutoMaxConsumption = true;
    uint32_t FMaxConsumption = 0;
    uint32_t FMinInjection = 0;
    uint32_t FIdleConsumption = 0;
    TEnergyCounterSelections FCounters;
    TEnergyConsumerSelections FConsumers;
    TEnergyFunctionSelections FFunctions;
};

} // namespace Quorix
