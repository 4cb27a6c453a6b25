#pragma once

#include "Quorix/EnergyMonitoring/Consumer.h"
#include "Quorix/EnergyMonitoring/Counter.h"
#include "Quorix/EnergyMonitoring/Functions.h"

#include <QString>

#include <vector>

namespace Quorix {

class TChannel;

// The texts and choices of the energy management wizard and its dialogs.
QString CounterTypeText(TEnergyCounterType type);
QString ActivationLevelText(TEnergyConsumerActivationLevel level);
QString EnergyFunctionText(TEnergyFunction function);
// "<module full caption> - <channel full caption>".
QString EnergyChannelText(const TChannel& channel);

// The counter types a meter can measure: consumption, and for a bidirectional meter injection and
// solar production too.
std::vector<TEnergyCounterType> CounterTypesOf(const TEnergyCounterPresetValue& preset);
// The pulse row that choosing the meter selects: the row of its factor and pulses, or previous
// when the table has no such row.
int PresetTableIndex(const TEnergyCounterPresetValue& preset, int previous);

} // namespace Quorix
