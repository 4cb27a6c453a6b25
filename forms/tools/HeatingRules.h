#pragma once

#include <QColor>
#include <QString>

namespace Quorix {

enum class TSensorMode : uint8_t;

// "Frost/standby", "Night/I", "Day/II" or "Comfort/III".
QString HeatingModeText(TSensorMode mode);
// "21.5°C", "-5.5°C".
QString HeatingTemperatureText(double celsius);

// The temperature bar of a row, in a cell of the given inner width: 1/70 of the width per degree.
struct THeatingBar
{
    int TargetLength = 0;      // the strip along the bottom
    int TemperatureLength = 0; // the bar above it
    QColor TemperatureColor;   // bluish above 0 °C, reddish at or below
};
THeatingBar HeatingBar(int width, double target, double temperature);
inline const QColor HeatingTargetColor{62, 79, 106};

// The row asked after the given one: the next, or -1 after the last (the next tick starts again at
// the first); -1 stands for "none yet".
int NextHeatingRow(int current, int rows);

} // namespace Quorix
