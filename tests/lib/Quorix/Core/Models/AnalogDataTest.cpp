#include "Quorix/Core/Models/AnalogData.h"
#include "Quorix/Exception.h"
#include "support/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>
#include <utility>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A curve with the decimals and the points (raw, readout) in order.
TAnalogData Curve(uint8_t decimals, std::initializer_list<std::pair<int32_t, double>> points)
{
    TAnalogData data;
    data.SetDecimalPoints(decimals);
    for (const auto& [raw, readout] : points)
        data.AddXYPoint(raw, readout);
    return data;
}

// "limit start factor divisor" per segment.
QStringList Segments(const TAnalogData& data)
{
    QStringList segments;
    const TAnalogSensorConfigurationPoints& points = data.ConfigurationPoints();
    for (int k = 0; k < points.Count(); ++k) {
        const TAnalogSensorConfigurationPoint& p = points.Item(k);
        segments << QStringLiteral("%1 %2 %3 %4").arg(p.Limit).arg(p.Start).arg(p.Factor).arg(p.Divisor);
    }
    return segments;
}

} // namespace

TEST(AnalogData, SegmentsOfTheCalibrationPoints)
{
    // A straight line from raw 0: the segment at the finest scale whose factor fits, and a flat top.
    const TAnalogData line = Curve(1, {{0, 0.0}, {40000, 100.0}});
    EXPECT_EQ(Segments(line), (QStringList{"40000 -26214 26214 20", "16777215 2097152000 0 21"}));
    // A curve that starts above raw 0 gets a flat bottom.
    const TAnalogData lifted = Curve(1, {{1000, 0.0}, {5000, 10.0}});
    ASSERT_EQ(lifted.ConfigurationPoints().Count(), 3);
    EXPECT_EQ(lifted.ConfigurationPoints().Item(0).Limit, 1000);
    EXPECT_EQ(lifted.ConfigurationPoints().Item(0).Factor, 0);
    EXPECT_EQ(lifted.ConfigurationPoints().Item(1).Limit, 5000);
    EXPECT_EQ(lifted.ConfigurationPoints().Item(2).Limit, TAnalogData::HighestCurveRaw);
    // One point gives no segments yet.
    EXPECT_EQ(Curve(1, {{0, 0.0}}).ConfigurationPoints().Count(), 0);
}

TEST(AnalogData, RawValuesToReadouts)
{
    const TAnalogData line = Curve(1, {{0, 0.0}, {40000, 100.0}});
    const TAnalogData lifted = Curve(1, {{1000, 0.0}, {5000, 10.0}});
    const TAnalogData bent = Curve(1, {{0, 0.0}, {1000, 10.0}, {3000, 50.0}, {4000, 60.0}});
    const struct
    {
        const TAnalogData* Data;
        int32_t Raw;
        double Readout;
    } cases[] = {
        {&line, 0, 0.0},       {&line, 20000, 50.0},   {&line, 40000, 100.0}, {&line, 40001, 100.0},
        {&line, 0xFFFFFF, 100.0},
        {&lifted, 0, 0.0},     {&lifted, 500, 0.0},    {&lifted, 1000, 0.0},  {&lifted, 3000, 5.0},
        {&lifted, 5000, 10.0}, {&lifted, 9000, 10.0},
        // Segment ends on both sides of each point; the first segment reads as at its end.
        {&bent, 0, 10.0},      {&bent, 999, 10.0},     {&bent, 1000, 10.0},   {&bent, 1001, 10.0},
        {&bent, 2000, 30.0},   {&bent, 3000, 50.0},    {&bent, 3001, 50.0},   {&bent, 4000, 60.0},
        {&bent, 4001, 60.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.Data->RawToReadout(c.Raw, 0), c.Readout) << c.Raw;
    // The offset is taken off the raw value.
    EXPECT_DOUBLE_EQ(line.RawToReadout(20400, 400), 50.0);
    // Without segments every readout is 0.
    EXPECT_EQ(TAnalogData().RawToReadout(1234, 0), 0.0);
}

TEST(AnalogData, ReadoutsToRawValues)
{
    const TAnalogData line = Curve(1, {{0, 0.0}, {40000, 100.0}});
    EXPECT_EQ(line.ReadoutToRaw(25.0), 10000);
    EXPECT_EQ(line.ReadoutToRaw(-3.0), 0);        // below the lowest readout: the lowest point
    EXPECT_EQ(line.ReadoutToRaw(250.0), 40000);   // above the highest: the highest point
    EXPECT_DOUBLE_EQ(line.RawToReadout(line.ReadoutToRaw(73.4), 0), 73.4);

    // Falling readouts, ten per raw step: the nearer raw value wins.
    const TAnalogData falling = Curve(1, {{0, 100.0}, {10, 0.0}});
    EXPECT_FALSE(falling.UpwardsCurve());
    EXPECT_EQ(falling.LowestReadout(), 0.0);
    EXPECT_EQ(falling.HighestReadout(), 100.0);
    EXPECT_EQ(falling.LowestPoint(), 10);
    EXPECT_EQ(falling.HighestPoint(), 0);
    EXPECT_EQ(falling.ReadoutToRaw(33.0), 7);
    EXPECT_EQ(falling.ReadoutToRaw(37.0), 6);
    EXPECT_EQ(falling.ReadoutToRaw(35.0), 7); // a tie goes to the raw value the search came from
    EXPECT_EQ(falling.ReadoutToRaw(-1.0), 10);
    EXPECT_EQ(falling.ReadoutToRaw(101.0), 0);

    // More than two segments: a readout met at a segment's end gives that end at once.
    const TAnalogData bent = Curve(1, {{0, 0.0}, {1000, 10.0}, {3000, 50.0}, {4000, 60.0}});
    EXPECT_EQ(bent.ReadoutToRaw(50.0), 3000);
    EXPECT_DOUBLE_EQ(bent.RawToReadout(bent.ReadoutToRaw(30.0), 0), 30.0);
    EXPECT_DOUBLE_EQ(bent.RawToReadout(bent.ReadoutToRaw(55.5), 0), 55.5);
    EXPECT_EQ(TAnalogData().ReadoutToRaw(5.0), 0);
}

TEST(AnalogData, CalibrationPointsFromTheSegments)
{
    // Two segments, as read from a module: the raw-0 point and the first segment's end.
    TAnalogData read;
    read.SetDecimalPoints(1);
    const TAnalogData line = Curve(1, {{0, 0.0}, {40000, 100.0}});
    read.ConfigurationPoints().Add(line.ConfigurationPoints().Item(1));
    read.ConfigurationPoints().Add(line.ConfigurationPoints().Item(0));
    EXPECT_EQ(Segments(read), Segments(line)); // kept in order of their ends
    read.CalculateXYFromConfigurationPoints();
    ASSERT_EQ(read.XYPoints().size(), 2u);
    EXPECT_EQ(read.XYPoints()[0].Measure, 0);
    EXPECT_EQ(read.XYPoints()[0].Readout, 0.0);
    EXPECT_EQ(read.XYPoints()[1].Measure, 40000);
    EXPECT_EQ(read.XYPoints()[1].Readout, 100.0);

    // More segments: one point per segment end below the top.
    TAnalogData bent = Curve(1, {{1000, 10.0}, {3000, 50.0}, {4000, 60.0}});
    bent.CalculateXYFromConfigurationPoints();
    ASSERT_EQ(bent.XYPoints().size(), 3u);
    EXPECT_EQ(bent.XYPoints()[2].Measure, 4000);
    EXPECT_EQ(bent.XYPoints()[2].Readout, 60.0);
}

TEST(AnalogData, PointsTheModuleCannotHoldAreRefusedAndChangeNothing)
{
    // Twenty segments fit: twenty points from raw 0, or nineteen above a flat bottom.
    TAnalogData fromZero;
    for (int i = 0; i < 20; ++i)
        fromZero.AddXYPoint(100 * i, i);
    EXPECT_EQ(fromZero.ConfigurationPoints().Count(), 20);
    TAnalogData lifted;
    for (int i = 1; i < 20; ++i)
        lifted.AddXYPoint(100 * i, i);
    const QStringList before = Segments(lifted);
    EXPECT_EQ(MessageOf([&] { lifted.AddXYPoint(2000, 20); }), "An analog curve holds at most 20 segments");
    EXPECT_EQ(lifted.XYPoints().size(), 19u);
    EXPECT_EQ(Segments(lifted), before);
    TAnalogSensorConfigurationPoints full = fromZero.ConfigurationPoints();
    EXPECT_EQ(MessageOf([&] { full.Add({0x123456, 0, 0, 1}); }), "An analog curve holds at most 20 segments");
    EXPECT_EQ(full.Count(), 20);

    // A raw value twice would make a segment without width; raw values beyond the curve's top
    // have no segment.
    TAnalogData data = Curve(1, {{0, 0.0}, {40000, 100.0}});
    EXPECT_EQ(MessageOf([&] { data.AddXYPoint(40000, 90.0); }), "The curve has a point at raw value 40000 already");
    EXPECT_EQ(MessageOf([&] { data.AddXYPoint(0xFFFFFF, 90.0); }), "The raw value 16777215 lies outside 0 to 16777214");
    EXPECT_EQ(MessageOf([&] { data.AddXYPoint(-1, 90.0); }), "The raw value -1 lies outside 0 to 16777214");

    // A slope no factor can hold.
    EXPECT_TRUE(MessageOf([&] { data.AddXYPoint(40001, 1.0e6); }).startsWith("Couldn't find value - values: 40000|40001|"));
    EXPECT_EQ(data.XYPoints().size(), 2u);
    EXPECT_EQ(Segments(data), Segments(Curve(1, {{0, 0.0}, {40000, 100.0}})));
    EXPECT_THROW(data.ConfigurationPoints().Item(2), ERangeError);
}

TEST(AnalogData, ReadoutsBeyondThirtyTwoBitsAreComputedWhole)
{
    // Sixteen million over the whole raw range: the scaled sum passes 2^31 long before the top.
    const TAnalogData wide = Curve(0, {{0, 0.0}, {0xFFFFFE, 16000000.0}});
    EXPECT_NEAR(wide.RawToReadout(0x800000, 0), 8000000.0, 1.0);
    EXPECT_NEAR(wide.RawToReadout(0xFFFFFE, 0), 16000000.0, 5.0);
}
