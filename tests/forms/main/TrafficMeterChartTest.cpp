#include "forms/main/TrafficMeterChart.h"

#include "forms/main/TrafficMeter.h"

#include <gtest/gtest.h>

#include <QLineSeries>

#include <vector>

using namespace Quorix;

// The meter ticks every second while online; on a quiet bus its points stay the same and the
// chart is not drawn again.
TEST(TrafficMeterChart, IsDrawnAgainOnlyWhenItsPointsChange)
{
    TTrafficMeterChart chart(nullptr);
    int replaced = 0;
    QObject::connect(&chart.Series(), &QXYSeries::pointsReplaced, [&] { ++replaced; });
    std::vector<int64_t> points(TTrafficMeter::PointCount, 0);
    chart.SetPoints(points);
    EXPECT_EQ(replaced, 1);
    chart.SetPoints(points);
    EXPECT_EQ(replaced, 1) << "a quiet second";
    points.back() = 14;
    chart.SetPoints(points);
    EXPECT_EQ(replaced, 2);
    ASSERT_EQ(chart.Series().count(), TTrafficMeter::PointCount);
    EXPECT_EQ(chart.Series().at(TTrafficMeter::PointCount - 1).y(), 14.0);
}
