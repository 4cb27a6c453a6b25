#pragma once

class QXmlStreamWriter;

namespace Quorix {

class TEnergyMonitoringBuilder;
class TModules;
class TXmlElement;

// The "EnergyMonitoring" element: counter, consumer and function selections, then the limits.
void WriteEnergyMonitoring(TEnergyMonitoringBuilder& energy, QXmlStreamWriter& writer);
// Reads the element into an emptied set-up; a selection whose channel or module the modules do not
// hold is left out. A number that is not one raises Exception.
void ReadEnergyMonitoring(TEnergyMonitoringBuilder& energy, const TModules& modules, const TXmlElement& element);
// No selections, automatic maximum, every limit 0: the set-up of a new project.
void ResetEnergyMonitoring(TEnergyMonitoringBuilder& energy);

} // namespace Quorix
