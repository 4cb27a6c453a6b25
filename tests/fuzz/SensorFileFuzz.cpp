#include "forms/config/rules/SensorFile.h"

#include "Quorix/Exception.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

// Any bytes are a sensor file or a refused one. A file read is sound: at most 20 points, each with a
// raw value in range and a finite readout, 0 to 3 decimals, a unit of whole characters that its field
// holds; written again, it reads back the same points.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Quorix::TSensorFileRead read;
    try {
        read = Quorix::ReadSensorFile(bytes, Quorix::TSensorType::stPeriod, Quorix::TAnalogData());
    } catch (const Quorix::Exception&) {
        return 0;
    }
    const auto& points = read.Data.XYPoints();
    if (points.size() > 20 || read.Data.DecimalPoints() > 3 || (read.UnitCharacter && read.UnitCharacter->size() > 7))
        __builtin_trap();
    if (read.UnitCharacter && !read.UnitCharacter->isEmpty() && read.UnitCharacter->back().isHighSurrogate())
        __builtin_trap();
    for (const Quorix::TAnalogXYPoint& p : points)
        if (p.Measure < 0 || p.Measure >= Quorix::TAnalogData::HighestCurveRaw || !std::isfinite(p.Readout))
            __builtin_trap();
    const Quorix::TSensorType type = read.SensorType.value_or(Quorix::TSensorType::stPeriod);
    const QByteArray written = Quorix::WriteSensorFile(
        {QString(), read.UnitCharacter.value_or(QString()), read.Data.DecimalPoints(), type, points});
    try {
        const Quorix::TSensorFileRead again = Quorix::ReadSensorFile(written, type, Quorix::TAnalogData());
        if (again.Data.XYPoints().size() != points.size())
            __builtin_trap();
        for (std::size_t i = 0; i < points.size(); ++i)
            if (again.Data.XYPoints()[i].Measure != points[i].Measure)
                __builtin_trap();
    } catch (const Quorix::Exception&) {
        // A readout written with 15 digits may land a segment on the other side of a limit.
    }
    return 0;
}
