#pragma once

#include "forms/packetlog/TrafficPoints.h"

#include <QChartView>

#include <optional>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace Quorix {

// The traffic chart of the packet log: bytes per second received, sent and in total, with the
// bus limit. It shows a window of seconds that follows the newest point until the user drags it
// sideways; only the points of that window reach the series, thinned to the chart's width, so
// that a day of traffic costs no more to draw than a minute.
class TTrafficChart : public QChartView
{
public:
    static constexpr int64_t LimitBytes = 2048;
    static constexpr int DefaultSpan = 60;

    explicit TTrafficChart(QWidget* parent = nullptr);

    TTrafficPoints& Points() { return FPoints; }
    // Refills the series from the points (after a tick, a rebuild or a clear).
    void UpdateSeries();
    // Follow the newest point again.
    void FollowLatest() { FViewEnd.reset(); }
    // Seconds shown: [first, last].
    std::pair<int64_t, int64_t> ViewRange() const;
    QLineSeries* Series(int index) const { return FSeries[index]; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTrafficPoints FPoints;
    QLineSeries* FSeries[4] = {}; // total, received, sent, limit
    QDateTimeAxis* FTimeAxis = nullptr;
    QValueAxis* FBytesAxis = nullptr;
    std::optional<int64_t> FViewEnd;
    std::optional<int> FDragX;
    int64_t FDragEnd = 0;
};

} // namespace Quorix
