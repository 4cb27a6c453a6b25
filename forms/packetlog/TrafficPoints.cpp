/*
 * Sums the sizes of logged packets into one point per second and hands out a thinned copy for
 * drawing. Tick adds the events logged since the last count and Rebuild recounts the whole log;
 * both find the point through PointAt and let Count apply the filter. The lookups are binary
 * searches, so FPoints must stay sorted by Second without duplicates.
 */
#include "forms/packetlog/TrafficPoints.h"

#include "Quorix/Core/PacketLog/PacketLog.h"

#include <algorithm>

namespace Quorix {

namespace {
int64_t TrafficSecondOf(const TPacketLogEvent& event)
{
    const int64_t msecs = event.Timestamp().MSecs();
    // Rounds down before the epoch too: -1 ms gives (-1 - 999) / 1000 = -1, where plain division
    // would give second 0.
    return (msecs >= 0 ? msecs : msecs - 999) / 1000;
}
} // namespace

TTrafficPoints::TPoint& TTrafficPoints::PointAt(int64_t second)
{
    // Nearly always the last point or a new one after it.
    if (!FPoints.empty() && FPoints.back().Second == second)
        return FPoints.back();
    const auto at = std::lower_bound(FPoints.begin(), FPoints.end(), second,
                                     [](const TPoint& point, int64_t s) { return point.Second < s; });
    if (at != FPoints.end() && at->Second == second)
        return *at;
    // Inserting can move the elements, so a returned reference holds only until the next call.
    return *FPoints.insert(at, TPoint{second, 0, 0, 0});
}

void TTrafficPoints::Count(const TPacketLogEvent& event, TPoint& point, const TCounts& counts)
{
    if (!counts(event))
        return;
    const int size = event.Packet().Size();
    point.Total += size;
    if (event.Direction() == TPacketDirection::pIn)
        point.Received += size;
    else
        point.Sent += size;
}

void TTrafficPoints::Tick(int64_t nowSecond, const TPacketLog& log, const TCounts& counts)
{
    // Gives a second without traffic its own zero point.
    PointAt(nowSecond);
    const int count = log.Count();
    // A log that shrank (cleared elsewhere) starts again at its beginning.
    if (FLastDrawn > count)
        FLastDrawn = 0;
    for (int i = FLastDrawn; i < count; ++i) {
        const TPacketLogEvent& event = log.Item(i);
        Count(event, PointAt(TrafficSecondOf(event)), counts);
    }
    FLastDrawn = count;
}

void TTrafficPoints::Rebuild(const TPacketLog& log, const TCounts& counts)
{
    FPoints.clear();
    for (const TPacketLogEvent& event : log)
        Count(event, PointAt(TrafficSecondOf(event)), counts);
    // Without this the next Tick would count the same events again.
    FLastDrawn = log.Count();
}

void TTrafficPoints::Clear()
{
    FPoints.clear();
    FLastDrawn = 0;
}

std::vector<TTrafficPoints::TPoint> TTrafficPoints::Visible(int64_t from, int64_t to, int maxPoints) const
{
    std::vector<TPoint> result;
    if (to < from || maxPoints <= 0)
        return result;
    const auto first = std::lower_bound(FPoints.begin(), FPoints.end(), from,
                                        [](const TPoint& point, int64_t s) { return point.Second < s; });
    const auto last = std::upper_bound(first, FPoints.end(), to,
                                       [](int64_t s, const TPoint& point) { return s < point.Second; });
    const int64_t span = to - from + 1;
    // Rounded up: 86400 seconds in 1000 points give (86400 + 999) / 1000 = 87 seconds per bucket.
    const int64_t bucket = std::max<int64_t>(1, (span + maxPoints - 1) / maxPoints);
    for (auto it = first; it != last; ++it) {
        const int64_t start = from + (it->Second - from) / bucket * bucket;
        if (bucket == 1 || result.empty() || result.back().Second != start) {
            result.push_back(bucket == 1 ? *it : TPoint{start, it->Total, it->Received, it->Sent});
            continue;
        }
        TPoint& shared = result.back();
        // Each maximum is taken separately, so Total may differ from Received + Sent here.
        shared.Total = std::max(shared.Total, it->Total);
        shared.Received = std::max(shared.Received, it->Received);
        shared.Sent = std::max(shared.Sent, it->Sent);
    }
    return result;
}

} // namespace Quorix
