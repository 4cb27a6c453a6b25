#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorix {

// The bus traffic of the last seconds, one value a tick, as the main window's meter shows it.
class TTrafficMeter
{
public:
    static constexpr int PointCount = 26;
    static constexpr int64_t Cap = 2048;

    // One tick: the bytes of the packet-log events from the remembered index to count (the size
    // of the event at an index given by sizeAt). A count below the remembered index (the log was
    // cleared or the project changed) starts again from 0. Returns the sum; the chart keeps it
    // capped at Cap, the oldest point dropping out once PointCount are kept.
    int64_t Tick(int count, const std::function<int(int index)>& sizeAt);

    const std::vector<int64_t>& Points() const { return FPoints; }
    int Index() const { return FIndex; }

private:
    std::vector<int64_t> FPoints;
    int FIndex = 0;
};

} // namespace Quorix
