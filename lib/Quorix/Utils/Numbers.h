#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <span>

namespace Quorix {

// True when every bit of the mask is set in the value (a mask of 0 gives true).
constexpr bool IsBitSet(uint8_t value, uint8_t mask) { return (value & mask) == mask; }

// The value with bit number `bit` (0..7) set to `flag`.
constexpr uint8_t SetBit(uint8_t value, int bit, bool flag)
{
    const auto mask = uint8_t(1u << bit);
    return uint8_t((value & ~mask) | (flag ? mask : 0));
}

// b0 is bit 0, b7 bit 7.
uint8_t BitsToByte(bool b0, bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7);

// Eight characters "0" or "1", bit 7 first.
QString ByteToBinaryText(uint8_t value);

constexpr uint8_t GetByte0(int value) { return uint8_t(value & 0xFF); }
constexpr uint8_t GetByte1(int value) { return uint8_t((value >> 8) & 0xFF); }
constexpr uint8_t GetByte2(int value) { return uint8_t((value >> 16) & 0xFF); }

constexpr uint8_t HighNibble(uint8_t value) { return uint8_t(value >> 4); }
constexpr uint8_t LowNibble(uint8_t value) { return uint8_t(value & 0x0F); }
constexpr uint8_t NibblesToByte(uint8_t low, uint8_t high) { return uint8_t(((high & 0x0F) << 4) | (low & 0x0F)); }

// "0".."9" and "A".."F" give 0..15; every other character, lower-case letters too, gives 0.
uint8_t HexCharToNibble(QChar c);
// 0..15 give "0".."9", "A".."F"; anything else the character with code 0.
QChar NibbleToHexChar(int n);

constexpr int Int24Min = -8388608;
constexpr int Int24Max = 8388607;

// A signed 24-bit value stored little-endian in module memory.
constexpr int BytesToInt24(uint8_t low, uint8_t middle, uint8_t high)
{
    const int value = (high << 16) | (middle << 8) | low;
    return (high & 0x80) != 0 ? value - 0x1000000 : value;
}

constexpr int ClampToInt24(int value) { return value < Int24Min ? Int24Min : value > Int24Max ? Int24Max : value; }
constexpr int ClampToByte(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// Raised to min first, then lowered to max (max wins when min > max).
constexpr uint8_t EnsureByteRange(uint8_t min, uint8_t value, uint8_t max)
{
    if (value < min)
        value = min;
    return value > max ? max : value;
}

// Lowered to max first, then raised to min (min wins when min > max). Mind the argument order,
// which differs from EnsureByteRange.
constexpr int EnsureIntRange(int value, int min, int max)
{
    if (value > max)
        value = max;
    return value < min ? min : value;
}

bool ByteArrayContains(uint8_t value, std::span<const uint8_t> bytes);

// Rounds the fraction of the value to 1/steps, halves to even: 2.25 with steps 10 gives 2.2.
double RoundFractionToSteps(double value, double steps);

// Maps the value linearly from [inMin, inMax] to [outMin, outMax], without clamping.
double MapRange(double value, double inMin, double inMax, double outMin, double outMax);

} // namespace Quorix
