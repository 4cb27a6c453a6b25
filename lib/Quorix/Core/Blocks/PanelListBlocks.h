#pragma once

#include <cstdint>

// The lists of other modules' channels that a panel shows, in the panel's memory image: remote
// temperature and analog sensors and energy counters. Each routine raises Exception when the
// module does not offer the list it handles.
namespace Quorix {

class TModule;

// The record length of the remote-sensor lists: the OLED glass panels use the short form, the
// edge-lit OLED panels the long one, whose caption starts two bytes later.
enum class TRemoteSensorRecord : uint8_t { rsShort = 18, rsLong = 20 };

// Per entry: the sensor module's main address (0xFF ends the list), the sensor channel's bus
// address when its controls are shown (else 0xFF), its caption. Reading resolves the address to
// the module's temperature sensor and logs a module without one.
void WriteRemoteSensors(TModule& module, int32_t address, TRemoteSensorRecord record);
void ReadRemoteSensors(TModule& module, int32_t address, TRemoteSensorRecord record);
// As above with the sensor channel's internal id in the second byte: the rain, illuminance or
// wind sensor of a weather station or an analog input of an analog module.
void WriteRemoteAnalogSensors(TModule& module, int32_t address, TRemoteSensorRecord record);
void ReadRemoteAnalogSensors(TModule& module, int32_t address, TRemoteSensorRecord record);

// 18-byte records: the counter channel's bus address (0xFF = empty), its id, its caption.
void WriteEnergyCounters(TModule& module, int32_t address);
void ReadEnergyCounters(TModule& module, int32_t address);
// Four 18-byte records, then one byte of 2-bit factors and one of 2-bit unit codes (unit + 1,
// 3 for a free position). Writing raises Exception for a list limit above 4.
void WriteEnergyCountersV2(TModule& module, int32_t address);
void ReadEnergyCountersV2(TModule& module, int32_t address);
// 20-byte records: bus address, id, factor, unit + 1, caption.
void WriteEnergyCountersEdgeLit(TModule& module, int32_t address);
void ReadEnergyCountersEdgeLit(TModule& module, int32_t address);

} // namespace Quorix
