/*
 * Holds the table of meters and looks up the rows that a counter selection refers to by index.
 * Both lookups go through one bounds check and return copies, so a caller can keep or change the
 * result freely. The selection list adds the channel test and the count per type that the builder
 * uses.
 */
#include "Quorix/EnergyMonitoring/Counter.h"

#include "Quorix/Generics/Collections.h"

#include <array>

namespace Quorix {

namespace {

using enum TEnergyCounterFactor;
using enum TEnergyCounterUnit;

// Selections refer to these rows by position, so inserting or reordering rows changes what a
// stored index means. Index 5, for example, gives 8 pulses and 800 at factor 1.
const std::array<TEnergyCounterPresetValue, 9> CounterPresetRows = {{
    {QStringLiteral("FIN7M.24.8.230.0110"), true, true, ef1_00, 10, 1000, cuKilowatt},
    {QStringLiteral("FIN7M.38.8.400.0112"), true, true, ef1_00, 5, 500, cuKilowatt},
    {QStringLiteral("KMQ70"), true, false, ef1_00, 10, 1000, cuKilowatt},
    {QStringLiteral("Kestrova Q78"), true, false, ef1_00, 10, 1000, cuKilowatt},
    {QStringLiteral("Kestrova Q79"), true, false, ef1_00, 10, 1000, cuKilowatt},
    {QStringLiteral("Kestrova Q80"), true, false, ef1_00, 8, 800, cuKilowatt},
    {QStringLiteral("Generic unidirectional energy meter"), false, false, ef1_00, 1, 100, cuKilowatt},
    {QStringLiteral("Generic bidirectional energy meter"), false, true, ef1_00, 1, 100, cuKilowatt},
    {QStringLiteral("ROVUZODUZ"), true, false, ef1_00, 250, 250, cuWindSpeed},
}};

template <typename Table>
const auto& CounterTableRow(const Table& table, int index)
{
    // The preset table has 9 rows, so -1 and 9 both raise. A negative index must be caught before
    // the cast below, which would turn it into a huge position.
    if (index < 0 || index >= int(table.size()))
        RaiseListIndexError(index);
    return table[std::size_t(index)];
}

} // namespace

std::span<const TEnergyCounterPresetValue> EnergyCounterPresets()
{
    // A view of the constant array, without copying; it stays valid as long as the array does.
    return CounterPresetRows;
}

TEnergyCounterPresetValue TEnergyCounterSelection::GetCounterPresetValue() const
{
    return CounterTableRow(CounterPresetRows, FCounterPresetIndex);
}

TEnergyCounterTableValue TEnergyCounterSelection::GetCounterTableValue() const
{
    // This index is independent of the preset index: setting one leaves the other unchanged.
    return CounterTableRow(EnergyCounterTable(), FCounterTableIndex);
}

bool TEnergyCounterSelections::HasChannel(const TChannel* channel) const
{
    return AnyOf([channel](const TEnergyCounterSelection& s) { return s.Channel() == channel; });
}

int TEnergyCounterSelections::NumOfType(TEnergyCounterType type) const
{
    return CountIf([type](const TEnergyCounterSelection& s) { return s.CounterType() == type; });
}

} // namespace Quorix
