#pragma once

#include "Quorix/CapParameters.h"

namespace Quorix {

class TModule;

// The registers of the touch controller of the edge-lit panels and the newest glass panels, in
// the order the module stores them.
struct TAdvancedCapParameters
{
    uint8_t MainControl = 0;
    uint8_t Sensitivity = 0;
    uint8_t Config1 = 0;
    uint8_t SensorEnable = 0;
    uint8_t SensorConfig1 = 0;
    uint8_t SensorConfig2 = 0;
    uint8_t AverageSampling = 0;
    uint8_t InterruptEnable = 0;
    uint8_t RepeatEnable = 0;
    uint8_t MTPConfig = 0;
    uint8_t MTPPatternConfig = 0;
    uint8_t MTPPattern = 0;
    uint8_t RecalConfig = 0;
    uint8_t Threshold1 = 0;
    uint8_t Threshold2 = 0;
    uint8_t Threshold3 = 0;
    uint8_t Threshold4 = 0;
    uint8_t Threshold5 = 0;
    uint8_t Threshold6 = 0;
    uint8_t Threshold7 = 0;
    uint8_t Threshold8 = 0;
    uint8_t NoiseThreshold = 0;
    uint8_t StandbyChannel = 0;
    uint8_t StandbyConfig = 0;
    uint8_t StandbySensitivity = 0;
    uint8_t StandbyThreshold = 0;
    uint8_t Config2 = 0;
    uint8_t NotUsed = 0;

    bool operator==(const TAdvancedCapParameters&) const = default;
};
static_assert(sizeof(TAdvancedCapParameters) == 28);

// The default touch registers per module type and sensitivity.
class TAdvancedCapParameterProvider
{
public:
    // Raises Exception "Invalid TouchSensitivity" for a sensitivity above tsExtra and
    // "ModuleType invalid for AdvancedCapParameters" for a type without defaults.
    static TAdvancedCapParameters Provide(TModuleType moduleType, TTouchSensitivity touchSensitivity);
    // The same; the module is not asked.
    static TAdvancedCapParameters Provide(TModule& o, TModuleType moduleType, TTouchSensitivity touchSensitivity);
    static bool AreEqual(const TAdvancedCapParameters& parametersA, const TAdvancedCapParameters& parametersB)
    {
        return parametersA == parametersB;
    }
};

} // namespace Quorix
