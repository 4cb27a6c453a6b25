/*
 * Builds the list of pulse choices at compile time and searches it by factor and pulse count.
 */
#include "Quorix/EnergyCounter/Table.h"

namespace Quorix {

namespace {

using TTable = std::array<TEnergyCounterTableValue, EnergyCounterTableSize>;

constexpr TTable BuildTable()
{
    using enum TEnergyCounterFactor;
    TTable table{};
    // The loops add 63 + 51 + 60 + 5 + 29 = 208 entries, which must equal EnergyCounterTableSize;
    // a surplus entry fails to compile, and a shortfall leaves zeroed entries at the end.
    std::size_t n = 0;
    const auto add = [&](TEnergyCounterFactor factor, int pulses) { table[n++] = {factor, uint16_t(pulses)}; };
    for (int p = 1; p <= 63; ++p)
        add(ef0_01, p);
    // 20, 40 and 60 times 0.05 are 1, 2 and 3 whole units.
    for (int p = 13; p <= 63; ++p) {
        if (p % 20 == 0)
            add(ef1_00, p / 20);
        else
            add(ef0_05, p);
    }
    // It starts at 4 because 1 to 3 were placed above.
    for (int p = 4; p <= 63; ++p)
        add(ef1_00, p);
    for (int p : {26, 28, 30, 32, 34})
        add(ef2_50, p);
    for (int p = 35; p <= 63; ++p)
        add(ef2_50, p);
    return table;
}

constexpr TTable Table = BuildTable();

} // namespace

const TTable& EnergyCounterTable()
{
    return Table;
}

int FindPowerSettingIndex(TEnergyCounterFactor factor, int pulses)
{
    // The pair must match, not its product: factor 0.05 with 20 pulses gives -1, although 1.00
    // with 1 is listed.
    for (int i = EnergyCounterTableSize - 1; i >= 0; --i)
        if (Table[std::size_t(i)].Factor == factor && Table[std::size_t(i)].Pulses == pulses)
            return i;
    return -1;
}

} // namespace Quorix
