#pragma once

#include <cstdint>
#include <vector>

// The conversion of an analog input's raw sensor value (an unsigned 24-bit count) into the
// readout the installer wants: calibration points (a raw value and the readout there) become the
// piecewise-linear segments that the module evaluates in integer arithmetic, and readouts are
// computed from those segments as the module does, with the input's number of decimals.
namespace Quorix {

// A calibration point: the readout wanted at a raw sensor value.
struct TAnalogXYPoint
{
    int32_t Measure = 0;
    double Readout = 0;
};

// One segment of the curve. It covers the raw values just above the previous segment's Limit (or
// from 0 for the first) up to its own Limit; the readout at raw R is
// (Factor x (R - previous Limit + 1) + Start) / 2^Divisor / 10^decimals.
struct TAnalogSensorConfigurationPoint
{
    int32_t Limit = 0;
    int32_t Start = 0;
    int16_t Factor = 0;
    uint8_t Divisor = 0;
};

// The segments of a curve, in ascending order of Limit.
class TAnalogSensorConfigurationPoints
{
public:
    static constexpr int MaxPoints = 20;

    // Raises Exception when the list already holds MaxPoints points: a segment is never dropped.
    void Add(const TAnalogSensorConfigurationPoint& point);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    // Raises ERangeError outside the list.
    const TAnalogSensorConfigurationPoint& Item(int index) const;

private:
    std::vector<TAnalogSensorConfigurationPoint> FItems;
};

class TAnalogData
{
public:
    // Above it a raw value has no segment to end in: the curve's flat top ends there.
    static constexpr int32_t HighestCurveRaw = 0xFFFFFF;

    // The calibration points in ascending order of raw value, the order the segments are built in.
    const std::vector<TAnalogXYPoint>& XYPoints() const { return FXYPoints; }
    const TAnalogSensorConfigurationPoints& ConfigurationPoints() const { return FConfigurationPoints; }
    TAnalogSensorConfigurationPoints& ConfigurationPoints() { return FConfigurationPoints; }
    // The input's raw calibration offset: kept in the module, not applied here.
    int16_t CalibrationOffset() const { return FCalibrationOffset; }
    void SetCalibrationOffset(int16_t value) { FCalibrationOffset = value; }
    // The readout's decimals: the scale is 10 to this power.
    uint8_t DecimalPoints() const { return FDecimalPoints; }
    void SetDecimalPoints(uint8_t value) { FDecimalPoints = value; }

    // Empties the calibration points and the segments.
    void Clear();
    // Puts a calibration point in its place by raw value and, from the second point on, rebuilds
    // the segments: the curve is the same whatever order the points are added in. Raises
    // Exception, and changes nothing, for a raw value outside 0 to 0xFFFFFE or one the curve has
    // already, for a curve that would need more segments than fit, and for a segment whose slope
    // or start the module cannot hold.
    void AddXYPoint(int32_t raw, double readout);
    // The segments of the calibration points: a flat top from the last point to 0xFFFFFF, the
    // segments between the points and a flat bottom from raw 0 to the first point.
    void CalculateConfigurationPointsFromXY();
    // One calibration point per segment end (and the raw-0 point of a single segment), after the
    // segments were read from the module.
    void CalculateXYFromConfigurationPoints();

    // The readout of the raw value, with the raw offset taken off; 0 without segments.
    double RawToReadout(int32_t raw, int32_t offset) const;
    // The raw value whose readout is nearest to the readout; 0 without segments.
    int32_t ReadoutToRaw(double readout) const;

    // These need two calibration points; with fewer they give false or 0.
    // The readout of the second point is not below that of the first.
    bool UpwardsCurve() const;
    double LowestReadout() const;
    double HighestReadout() const;
    // The raw values of the points with the lowest and the highest readout.
    int32_t LowestPoint() const;
    int32_t HighestPoint() const;

private:
    // The calibration point with the lowest or the highest readout; none below two points.
    const TAnalogXYPoint* Extreme(bool highest) const;
    TAnalogSensorConfigurationPoints SegmentsOf(const std::vector<TAnalogXYPoint>& points) const;
    // The segment from raw a (readout ra) to raw b (readout rb): the finest scale whose factor
    // and start fit.
    TAnalogSensorConfigurationPoint SegmentPoint(int32_t a, int32_t b, double ra, double rb) const;
    // Trunc(x) + Round(Frac(x) x 10^decimals) / 10^decimals.
    double RoundToDecimals(double value) const;
    // Halves between raws a and b (readouts va, vb) until the nearer of two neighbours is found.
    int32_t BisectRaw(int32_t a, int32_t b, double va, double vb, double readout) const;

    std::vector<TAnalogXYPoint> FXYPoints;
    TAnalogSensorConfigurationPoints FConfigurationPoints;
    int16_t FCalibrationOffset = 0;
    uint8_t FDecimalPoints = 0;
};

} // namespace Quorix
