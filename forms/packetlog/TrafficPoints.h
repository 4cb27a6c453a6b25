#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorix {

class TPacketLog;
class TPacketLogEvent;

// The bytes of the traffic chart, summed per whole second of the events' time stamps. Points are
// kept in time order, one per second at most, so that events counted late (after a pause) land
// on the point of their own second and the line never runs back in time.
class TTrafficPoints
{
public:
    struct TPoint
    {
        int64_t Second = 0; // whole seconds of the wall-clock time stamp
        int64_t Total = 0;
        int64_t Received = 0;
        int64_t Sent = 0;
    };
    // Whether the chart counts an event (the display filter).
    using TCounts = std::function<bool(const TPacketLogEvent& event)>;

    // One tick at the wall-clock second now: a point for now, then every event from the first not
    // yet counted to the last at the point of its second.
    void Tick(int64_t nowSecond, const TPacketLog& log, const TCounts& counts);
    // The points anew from the whole log, the last second included.
    void Rebuild(const TPacketLog& log, const TCounts& counts);
    void Clear();

    const std::vector<TPoint>& Points() const { return FPoints; }
    // The first event of the log not yet counted.
    int LastDrawn() const { return FLastDrawn; }

    // The points between from and to (seconds, inclusive), at most about maxPoints of them: where
    // the range holds more, neighbouring seconds share one point that keeps their highest sums.
    std::vector<TPoint> Visible(int64_t from, int64_t to, int maxPoints) const;

private:
    TPoint& PointAt(int64_t second);
    void Count(const TPacketLogEvent& event, TPoint& point, const TCounts& counts);

    std::vector<TPoint> FPoints;
    int FLastDrawn = 0;
};

} // namespace Quorix
