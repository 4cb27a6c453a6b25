/*
 * Reads and writes bit fields of a byte, interpolates on a straight line and finds the entry of a
 * list nearest to a number. Reading and writing a field both take their shift from MaskShift, so a
 * mask it does not know raises in either. No state is kept between calls.
 */
#include "app/QxApp/Numbers.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorix {

int MaskShift(uint8_t mask)
{
    switch (mask) {
    case 7:
    case 255: return 0;
    case 16: return 4;
    case 24: return 3;
    case 32:
    case 96: return 5;
    case 128: return 7;
    case 192: return 6;
    default: throw Exception(Format(Tr("QxApp", "Invalid mask %d"), {int(mask)}));
    }
}

uint8_t GetMaskedValue(uint8_t value, uint8_t mask)
{
    return uint8_t((value & mask) >> MaskShift(mask));
}

uint8_t SetMaskedValue(uint8_t value, uint8_t mask, uint8_t field)
{
    // Value 255, mask 24, field 2: 255 without the mask is 231, 2 shifted by 3 is 16, the result
    // 247.
    return uint8_t((value & ~mask) | ((field << MaskShift(mask)) & mask));
}

double Interpolate(double x, double x0, double x1, double y0, double y1)
{
    // Equal ends would make the divisor below zero.
    if (x0 == x1)
        return y0;
    using Extended = long double;
    return double(Extended(y0) + (Extended(y1) - y0) * (Extended(x) - x0) / (Extended(x1) - x0));
}

int FindNearestIndex(std::span<const int> values, int high, int x)
{
    const int last = std::min(high, int(values.size()) - 1);
    int64_t best = std::numeric_limits<int32_t>::max();
    int index = -1;
    for (int i = 0; i <= last; ++i) {
        // Widened before subtracting, since two ints can lie further apart than an int holds.
        const int64_t distance = std::llabs(int64_t(values[std::size_t(i)]) - x);
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

int FindNearestIndex(std::span<const double> values, int high, double x)
{
    const int last = std::min(high, int(values.size()) - 1);
    int index = -1;
    double best = 0;
    for (int i = 0; i <= last; ++i) {
        const double distance = std::fabs(values[std::size_t(i)] - x);
        // A NaN distance is unequal to itself and is passed over; index < 0 admits the first
        // number at whatever distance, even an infinite one.
        if (distance == distance && (index < 0 || distance < best)) {
            best = distance;
            index = i;
        }
    }
    return index;
}

} // namespace Quorix
