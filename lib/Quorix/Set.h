#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>

namespace Quorix {

// A set of enumeration values (or small integers) stored as a bit field: bit n stands for the
// member with ordinal n, as module memory and stored settings keep such sets.
template <typename E, std::size_t N>
class TSet
{
public:
    constexpr TSet() = default;
    TSet(std::initializer_list<E> members)
    {
        for (E m : members)
            Include(m);
    }

    static TSet FromBits(unsigned long long bits)
    {
        TSet s;
        s.FBits = std::bitset<N>(bits);
        return s;
    }
    unsigned long long Bits() const { return FBits.to_ullong(); }

    bool Contains(E member) const
    {
        const auto i = static_cast<std::size_t>(member);
        return i < N && FBits.test(i);
    }
    void Include(E member) { FBits.set(Index(member)); }
    void Exclude(E member) { FBits.reset(Index(member)); }
    bool IsEmpty() const { return FBits.none(); }
    std::size_t Count() const { return FBits.count(); }

    TSet operator+(const TSet& other) const { return FromBitset(FBits | other.FBits); }
    TSet operator*(const TSet& other) const { return FromBitset(FBits & other.FBits); }
    TSet operator-(const TSet& other) const { return FromBitset(FBits & ~other.FBits); }
    bool operator==(const TSet& other) const = default;

private:
    // std::bitset::set/reset throw std::out_of_range for a member beyond the set's width.
    static std::size_t Index(E member) { return static_cast<std::size_t>(member); }
    static TSet FromBitset(const std::bitset<N>& bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }

    std::bitset<N> FBits;
};

} // namespace Quorix
