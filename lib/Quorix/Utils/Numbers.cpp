/*
 * Converts bytes to and from bits, binary text and hexadecimal characters, and rounds or rescales
 * floating-point values, without keeping any state.
 */
#include "Quorix/Utils/Numbers.h"

#include "Quorix/Rounding.h"

#include <algorithm>
#include <cmath>

namespace Quorix {

uint8_t BitsToByte(bool b0, bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7)
{
    const bool bits[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
    uint8_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = SetBit(value, i, bits[i]);
    return value;
}

QString ByteToBinaryText(uint8_t value)
{
    QString text(8, u'0');
    for (int i = 0; i < 8; ++i) {
        // The mask starts at bit 7 and moves down, so 5 gives "00000101".
        if (IsBitSet(value, uint8_t(0x80 >> i)))
            text[i] = u'1';
    }
    return text;
}

uint8_t HexCharToNibble(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return uint8_t(u - u'0');
    if (u >= u'A' && u <= u'F')
        return uint8_t(u - u'A' + 10);
    return 0;
}

QChar NibbleToHexChar(int n)
{
    if (n >= 0 && n <= 9)
        return QChar(u'0' + n);
    if (n >= 10 && n <= 15)
        return QChar(u'A' + n - 10);
    return QChar(0);
}

bool ByteArrayContains(uint8_t value, std::span<const uint8_t> bytes)
{
    return std::find(bytes.begin(), bytes.end(), value) != bytes.end();
}

double RoundFractionToSteps(double value, double steps)
{
    const double whole = std::trunc(value);
    // The fraction keeps the value's sign: -1.75 with steps 2 has whole -1 and fraction -1.5
    // steps, rounded to -2, giving -2.0. Steps must not be 0.
    return whole + double(Round((value - whole) * steps)) / steps;
}

double MapRange(double value, double inMin, double inMax, double outMin, double outMax)
{
    // With 0..10 onto 100..200, 5 gives 100 + 5 * 100 / 10 = 150. inMin and inMax must differ.
    return outMin + (value - inMin) * (outMax - outMin) / (inMax - inMin);
}

} // namespace Quorix
