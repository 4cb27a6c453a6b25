#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace QuorixTest {

// A module memory image written by hand, byte by byte at the addresses a layout gives: what a
// module of the simulated bus holds. Unwritten bytes are 0xFF, as in a module.
class TImageBuilder
{
public:
    explicit TImageBuilder(int size) : FBytes(std::size_t(size), 0xFF) {}

    TImageBuilder& Put(int address, std::initializer_list<uint8_t> bytes) { return Put(address, std::vector<uint8_t>(bytes)); }
    TImageBuilder& Put(int address, const std::vector<uint8_t>& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            FBytes.at(std::size_t(address) + i) = bytes[i];
        return *this;
    }
    TImageBuilder& Fill(int from, int to, uint8_t value)
    {
        for (int a = from; a <= to; ++a)
            FBytes.at(std::size_t(a)) = value;
        return *this;
    }
    // One byte per character (Latin-1), at most length of them; the rest of the field stays.
    TImageBuilder& Text(int address, const QString& text, int length)
    {
        for (int i = 0; i < length && i < text.size(); ++i)
            FBytes.at(std::size_t(address + i)) = uint8_t(text[i].unicode());
        return *this;
    }
    // Least significant byte first.
    TImageBuilder& Word(int address, uint16_t value) { return Put(address, {uint8_t(value), uint8_t(value >> 8)}); }
    TImageBuilder& Long(int address, uint32_t value)
    {
        return Put(address, {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
    }

    // The default solar calendar as modules keep it: the times of 21 December, then the minute
    // steps to each next cycle, for sunrise at the address and for sunset 26 bytes further, or 28
    // in the wide form.
    TImageBuilder& DefaultSolarCalendar(int address, bool wide)
    {
        Put(address, {8, 42, 0xF5, 0xEC, 0xE3, 0xE7, 0xDD, 0xDF, 0xDE, 0xE5, 0xE8, 0xF2, 0xFD,
                      7, 17, 21, 24, 24, 24, 23, 26, 26, 26, 21, 14, 2});
        return Put(address + (wide ? 28 : 26), {16, 39, 23, 26, 28, 21, 27, 24, 26, 23, 23, 18, 9,
                                                 0xFE, 0xF2, 0xEA, 0xE2, 0xE0, 0xDC, 0xE1, 0xDE, 0xE4, 0xEA, 0xF5, 1, 13});
    }

    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
};

} // namespace QuorixTest
