#pragma once

#include "Quorix/Core/Blocks/ThermostatSettings.h"

#include <cstdint>

// The four forms of the panels' thermostat blocks. The sensor channel offers
// IThermostatSettings (else Exception); temperatures are half-degree bytes.
namespace Quorix {

class TChannel;
class TModule;
class TModuleMemory;

// 43 bytes, with the panel's high-alarm, mode-feedback and cycle-button flags.
void WriteThermostatBlock(TModuleMemory& memory, TChannel& sensor, const TGlassPanelThermostat& panel,
                          int32_t address);
void ReadThermostatBlock(const TModuleMemory& memory, TChannel& sensor, TGlassPanelThermostat& panel,
                         int32_t address);
// 45 bytes, with alarm modes and the key press.
void WriteThermostatBlockV2(TModuleMemory& memory, TChannel& sensor, const TGlassPanelThermostat& panel,
                            int32_t address);
void ReadThermostatBlockV2(const TModuleMemory& memory, TChannel& sensor, TGlassPanelThermostat& panel,
                           int32_t address);
// 45 bytes, with the panel's thermostat behaviour.
void WriteOledThermostatBlock(TModuleMemory& memory, TChannel& sensor, const TThermostat& thermostat,
                              int32_t address);
void ReadOledThermostatBlock(const TModuleMemory& memory, TChannel& sensor, TThermostat& thermostat,
                             int32_t address);
// 51 bytes; a module offering IEdgeLitOledThermostat adds its thermostat flags, and from build
// 0x1928 on its hide-local-control flag.
void WriteSensorWithOutputsBlock(TModuleMemory& memory, TChannel& sensor, TModule& module, int32_t address);
void ReadSensorWithOutputsBlock(const TModuleMemory& memory, TChannel& sensor, TModule& module, int32_t address);

} // namespace Quorix
