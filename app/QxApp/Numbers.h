#pragma once

#include <cstdint>
#include <span>

namespace Quorix {

// Bit fields inside one byte, named by their mask. The known masks: 7 and 255 (shift 0), 16 (4),
// 24 (3), 32 and 96 (5), 128 (7) and 192 (6); another mask raises "Invalid mask %d".
int MaskShift(uint8_t mask);
// The field, shifted down.
uint8_t GetMaskedValue(uint8_t value, uint8_t mask);
// The value with the field replaced; bits of field that fall outside the mask are dropped.
uint8_t SetMaskedValue(uint8_t value, uint8_t mask, uint8_t field);

// The straight line through (x0, y0) and (x1, y1) at x, in extended precision; y0 when x0 equals x1.
double Interpolate(double x, double x0, double x1, double y0, double y1);

// The index, 0 to high, of the value closest to x; the first on equal distance; -1 when there is
// none. A high beyond the values stops at their end.
int FindNearestIndex(std::span<const int> values, int high, int x);
// The same over numbers: the index of the nearest value, however far; -1 only when there are no
// values or x is not a number.
int FindNearestIndex(std::span<const double> values, int high, double x);

} // namespace Quorix
