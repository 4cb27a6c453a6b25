#pragma once

#include <cstdint>
#include <vector>

namespace Quorix {

// An inclusive address range; -1 .. -1 stands for a region that is not there.
class TMemoryRange
{
public:
    constexpr TMemoryRange() = default;
    constexpr TMemoryRange(int32_t addrFrom, int32_t addrTo) : FAddrFrom(addrFrom), FAddrTo(addrTo) {}

    constexpr int32_t AddrFrom() const { return FAddrFrom; }
    constexpr int32_t AddrTo() const { return FAddrTo; }
    constexpr void SetAddrTo(int32_t value) { FAddrTo = value; }

    constexpr int32_t Size() const { return FAddrTo - FAddrFrom + 1; }
    constexpr bool InUse() const { return FAddrFrom != -1; }
    constexpr bool Contains(int32_t addr) const { return FAddrFrom <= addr && addr <= FAddrTo; }

private:
    int32_t FAddrFrom = -1;
    int32_t FAddrTo = -1;
};

// A list of ranges, tried in order.
class TMemoryRanges : public std::vector<TMemoryRange>
{
public:
    using std::vector<TMemoryRange>::vector;

    bool Contains(int32_t addr) const
    {
        for (const TMemoryRange& r : *this)
            if (r.Contains(addr))
                return true;
        return false;
    }
};

} // namespace Quorix
