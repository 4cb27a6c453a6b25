/*
 * Converts raw sensor values to readouts and back through a piecewise-linear curve kept in two
 * forms, calibration points and integer segments. Points added through AddXYPoint are turned into
 * segments by SegmentsOf and SegmentPoint; segments filled in directly are turned back into points
 * by CalculateXYFromConfigurationPoints. RawToReadout works from the segments alone, while
 * ReadoutToRaw also takes the direction and the extremes from the points, so both forms must agree
 * before it is called. The segments carry the scale of the decimals in force when they were built,
 * so after a change of decimals they have to be calculated again.
 */
#include "Quorix/Core/Models/AnalogData.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Quorix {

namespace {

// The factor search tries the scales 2^1 to 2^31.
constexpr int AnalogLargestDivisor = 31;

// The value rounded (halves to even) when it is a number well inside 64 bits; none otherwise,
// which every range check of the factor search refuses.
std::optional<int64_t> AnalogRoundedInRange(double value)
{
    // A NaN passes the magnitude comparison, so it needs the finite test.
    if (!std::isfinite(value) || std::abs(value) >= 0x1p62)
        return std::nullopt;
    return Round(value);
}

double AnalogScale(uint8_t decimalPoints)
{
    return std::pow(10.0, decimalPoints);
}

[[noreturn]] void RaiseTooManyAnalogSegments()
{
    throw Exception(Format(Tr("Quorix.Core", "An analog curve holds at most %d segments"),
                           {TAnalogSensorConfigurationPoints::MaxPoints}));
}

} // namespace

void TAnalogSensorConfigurationPoints::Add(const TAnalogSensorConfigurationPoint& point)
{
    if (Count() >= MaxPoints)
        RaiseTooManyAnalogSegments();
    FItems.push_back(point);
    // Segments may be added in any order, because a segment's start is the Limit of the one before
    // it in the list.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto& a, const auto& b) { return a.Limit < b.Limit; });
}

const TAnalogSensorConfigurationPoint& TAnalogSensorConfigurationPoints::Item(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FItems[std::size_t(index)];
}

void TAnalogData::Clear()
{
    // The calibration offset and the number of decimals stay as they are.
    FXYPoints.clear();
    FConfigurationPoints.Clear();
}

void TAnalogData::AddXYPoint(int32_t raw, double readout)
{
    // The highest raw value is refused because the flat top runs from the last point up to it and
    // must not have zero width.
    if (raw < 0 || raw >= HighestCurveRaw)
        throw Exception(Format(Tr("Quorix.Core", "The raw value %d lies outside 0 to %d"), {raw, HighestCurveRaw - 1}));
    const auto place = std::lower_bound(FXYPoints.begin(), FXYPoints.end(), raw,
                                        [](const TAnalogXYPoint& p, int32_t r) { return p.Measure < r; });
    // Two points at one raw value would give a segment of zero width, and SegmentPoint divides by
    // the width.
    if (place != FXYPoints.end() && place->Measure == raw)
        throw Exception(Format(Tr("Quorix.Core", "The curve has a point at raw value %d already"), {raw}));
    std::vector<TAnalogXYPoint> points = FXYPoints;
    points.insert(points.begin() + (place - FXYPoints.begin()), {raw, readout});
    // Worked out before anything changes: a point the module cannot hold leaves the curve as it was.
    TAnalogSensorConfigurationPoints segments = points.size() > 1 ? SegmentsOf(points) : TAnalogSensorConfigurationPoints();
    FXYPoints = std::move(points);
    FConfigurationPoints = std::move(segments);
}

void TAnalogData::CalculateConfigurationPointsFromXY()
{
    FConfigurationPoints = FXYPoints.size() > 1 ? SegmentsOf(FXYPoints) : TAnalogSensorConfigurationPoints();
}

// Needs at least two points in ascending raw order, which both callers ensure. n points give n - 1
// segments between them plus the flat top, and a flat bottom when the first point is not at raw 0:
// 20 points fit if the first is at 0, otherwise 19.
TAnalogSensorConfigurationPoints TAnalogData::SegmentsOf(const std::vector<TAnalogXYPoint>& points) const
{
    const std::size_t n = points.size();
    const bool flatBottom = points[0].Measure != 0;
    if (int(n) + (flatBottom ? 1 : 0) > TAnalogSensorConfigurationPoints::MaxPoints)
        RaiseTooManyAnalogSegments();
    TAnalogSensorConfigurationPoints segments;
    const TAnalogXYPoint& last = points[n - 1];
    segments.Add(SegmentPoint(last.Measure, HighestCurveRaw, last.Readout, last.Readout));
    segments.Add(SegmentPoint(points[n - 2].Measure, last.Measure, points[n - 2].Readout, last.Readout));
    if (flatBottom)
        segments.Add(SegmentPoint(0, points[0].Measure, points[0].Readout, points[0].Readout));
    for (std::size_t k = 1; k + 1 < n; ++k)
        segments.Add(SegmentPoint(points[k - 1].Measure, points[k].Measure, points[k - 1].Readout, points[k].Readout));
    return segments;
}

// Points (0, 0) and (1000, 100) without decimals have a slope of 0.1. At divisor 18 the factor is
// 26214 and the start -26214; divisor 19 would need 52429, which does not fit, so 18 is kept.
TAnalogSensorConfigurationPoint TAnalogData::SegmentPoint(int32_t a, int32_t b, double ra, double rb) const
{
    const double scale = AnalogScale(FDecimalPoints);
    std::optional<TAnalogSensorConfigurationPoint> found;
    for (int i = 1; i <= AnalogLargestDivisor; ++i) {
        const std::optional<int64_t> factor = AnalogRoundedInRange(std::ldexp(scale * (rb - ra) / (b - a), i));
        // The factor roughly doubles with each step, so once it is too large no later scale can
        // fit.
        if (!factor || *factor >= 32767 || *factor <= -32768)
            break;
        // One factor is taken off because RawToReadout counts the segment's first raw value as
        // step 1.
        const std::optional<int64_t> start = AnalogRoundedInRange(std::ldexp(scale * ra, i) - double(*factor));
        if (start && *start > std::numeric_limits<int32_t>::min() && *start < std::numeric_limits<int32_t>::max())
            found = TAnalogSensorConfigurationPoint{b, int32_t(*start), int16_t(*factor), uint8_t(i)};
    }
    if (!found)
        throw Exception(Format(Tr("Quorix.Core", "Couldn't find value - values: %d|%d|%f|%f"), {a, b, ra, rb}));
    return *found;
}

void TAnalogData::CalculateXYFromConfigurationPoints()
{
    FXYPoints.clear();
    const int n = FConfigurationPoints.Count();
    // A curve of two segments rises or falls from raw 0, and no Limit marks that end, so its point
    // is evaluated here.
    if (n == 2)
        FXYPoints.push_back({0, RawToReadout(0, 0)});
    // The top segment is left out: its Limit is only the end of the flat top.
    for (int k = 0; k + 1 < n; ++k) {
        const int32_t limit = FConfigurationPoints.Item(k).Limit;
        FXYPoints.push_back({limit, RawToReadout(limit, 0)});
    }
}

double TAnalogData::RawToReadout(int32_t raw, int32_t offset) const
{
    const int n = FConfigurationPoints.Count();
    if (n < 2)
        return 0;
    const TAnalogSensorConfigurationPoints& p = FConfigurationPoints;
    // Below the first segment's end a curve of three or more segments reads as at that end; the
    // top segment is never evaluated itself.
    if (n > 2 && raw < p.Item(0).Limit)
        return RawToReadout(p.Item(0).Limit, 0);
    if (raw > p.Item(n - 2).Limit)
        return RawToReadout(p.Item(n - 2).Limit, 0);
    int64_t previousLimit = 0;
    const TAnalogSensorConfigurationPoint* segment = &p.Item(0);
    // A raw value equal to a Limit belongs to the segment ending there. With limits 100 and 300
    // below the top, raw 250 lies in the second segment at step 250 - 100 + 1 = 151.
    for (int k = n - 2; k >= 0; --k)
        if (raw > p.Item(k).Limit) {
            previousLimit = p.Item(k).Limit;
            segment = &p.Item(k + 1);
            break;
        }
    // In 64 bits: the module's 32-bit sum can run over on a long, steep segment.
    const int64_t scaled = int64_t(segment->Factor) * (int64_t(raw) - offset - previousLimit + 1) + segment->Start;
    return RoundToDecimals(std::ldexp(double(scaled), -segment->Divisor) / AnalogScale(FDecimalPoints));
}

int32_t TAnalogData::ReadoutToRaw(double readout) const
{
    const double r = RoundToDecimals(readout);
    const int n = FConfigurationPoints.Count();
    if (n < 2)
        return 0;
    if (r <= LowestReadout())
        return LowestPoint();
    if (r >= HighestReadout())
        return HighestPoint();
    const TAnalogSensorConfigurationPoints& p = FConfigurationPoints;
    // lo and hi are ordered by readout, not by raw value, so on a downward curve lo is the larger
    // raw value.
    const bool upwards = UpwardsCurve();
    int32_t lo = 0;
    int32_t hi = 0;
    if (n == 2) {
        (upwards ? hi : lo) = p.Item(0).Limit;
    } else {
        // From the top on an upward curve, from the bottom on a downward one.
        for (int i = 0; i < n - 1; ++i) {
            const int32_t limit = p.Item(upwards ? n - 1 - i : i).Limit;
            const double v = RawToReadout(limit, 0);
            if (r == v)
                return limit;
            if (r >= v) {
                lo = limit;
                break;
            }
            // If an upward curve's loop ends without a break, lo stays 0, which reads the same as
            // the first segment's end.
            hi = limit;
        }
    }
    return BisectRaw(lo, hi, RawToReadout(lo, 0), RawToReadout(hi, 0), r);
}

// On the curve (0, 0) to (1000, 100) without decimals, readout 25 first tries raw 500, which reads
// 50, then 250, which reads 25 and is returned. Neighbouring raw values can share a rounded
// readout; the first one hit is taken.
int32_t TAnalogData::BisectRaw(int32_t a, int32_t b, double va, double vb, double readout) const
{
    // a and b come closer with every step; a curve damaged into equal ends stops at once.
    while (a != b) {
        const auto m = int32_t(Round(a + (b - a) / 2.0));
        const double vm = RawToReadout(m, 0);
        // Between neighbours the midpoint rounds onto one of them, so the search must end here; a
        // tie goes to a, the side with the lower readout.
        if (std::abs(int64_t(b) - a) == 1)
            return vb - readout >= readout - va ? a : b;
        if (readout == vm)
            return m;
        if (readout >= vm) {
            a = m;
            va = vm;
        } else {
            b = m;
            vb = vm;
        }
    }
    return a;
}

double TAnalogData::RoundToDecimals(double value) const
{
    const double scale = AnalogScale(FDecimalPoints);
    const double whole = std::trunc(value);
    const double fraction = (value - whole) * scale;
    // From 2^52 on a double has no fraction left to round.
    const double rounded = std::abs(fraction) < 0x1p52 ? double(Round(fraction)) : fraction;
    return whole + rounded / scale;
}

bool TAnalogData::UpwardsCurve() const
{
    return FXYPoints.size() > 1 && FXYPoints[1].Readout >= FXYPoints[0].Readout;
}

// The extremes are taken from the two ends, which presumes a curve running in one direction. For
// (0, 100) and (50, 20) the highest is the front point and the lowest the back one.
const TAnalogXYPoint* TAnalogData::Extreme(bool highest) const
{
    if (FXYPoints.size() < 2)
        return nullptr;
    return UpwardsCurve() == highest ? &FXYPoints.back() : &FXYPoints.front();
}

double TAnalogData::LowestReadout() const
{
    const TAnalogXYPoint* point = Extreme(false);
    return point ? point->Readout : 0;
}

double TAnalogData::HighestReadout() const
{
    const TAnalogXYPoint* point = Extreme(true);
    return point ? point->Readout : 0;
}

int32_t TAnalogData::LowestPoint() const
{
    const TAnalogXYPoint* point = Extreme(false);
    return point ? point->Measure : 0;
}

int32_t TAnalogData::HighestPoint() const
{
    const TAnalogXYPoint* point = Extreme(true);
    return point ? point->Measure : 0;
}

} // namespace Quorix
