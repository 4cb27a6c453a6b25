#pragma once

#include <QChartView>

#include <cstdint>
#include <vector>

class QLineSeries;

namespace Quorix {

// The ribbon's small area chart of the traffic meter: one series "Total bytes" over the meter's
// last points, on a fixed scale up to the meter's cap.
class TTrafficMeterChart : public QChartView
{
public:
    explicit TTrafficMeterChart(QWidget* parent);

    void SetPoints(const std::vector<int64_t>& points);
    const QLineSeries& Series() const { return *FSeries; }

private:
    QLineSeries* FSeries;
    std::vector<int64_t> FShown;
};

} // namespace Quorix
