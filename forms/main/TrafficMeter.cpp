/*
 * Sums the sizes of the log entries added since the last tick and keeps the capped sums as a
 * sliding row of points.
 */
#include "forms/main/TrafficMeter.h"

#include <algorithm>

namespace Quorix {

int64_t TTrafficMeter::Tick(int count, const std::function<int(int index)>& sizeAt)
{
    if (count < FIndex)
        FIndex = 0;
    int64_t sum = 0;
    for (int i = FIndex; i < count; ++i)
        sum += sizeAt(i);
    const int64_t point = std::min(sum, Cap);
    if (int(FPoints.size()) < PointCount) {
        FPoints.push_back(point);
    } else {
        // Rotating moves the oldest point to the back, where the new one overwrites it.
        std::rotate(FPoints.begin(), FPoints.begin() + 1, FPoints.end());
        FPoints.back() = point;
    }
    FIndex = count;
    return sum;
}

} // namespace Quorix
