/*
 * Holds the texts, bar lengths and polling order of the heating window as plain functions without
 * state.
 */
#include "forms/tools/HeatingRules.h"

#include "Quorix/Enums.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <cmath>

namespace Quorix {

namespace {
constexpr int DegreesPerBar = 70;
} // namespace

QString HeatingModeText(TSensorMode mode)
{
    switch (mode) {
    case TSensorMode::smSafe: return Tr("QxTools", "Frost/standby");
    case TSensorMode::smNight: return Tr("QxTools", "Night/I");
    case TSensorMode::smDay: return Tr("QxTools", "Day/II");
    case TSensorMode::smComfort: return Tr("QxTools", "Comfort/III");
    }
    // Reached for a mode value outside the four named ones, which then shows as blank.
    return {};
}

QString HeatingTemperatureText(double celsius)
{
    return Format(Tr("QxTools", "%.1f°C"), {celsius});
}

THeatingBar HeatingBar(int width, double target, double temperature)
{
    // Integer division: a width of 197 gives 2 pixels per degree, and below 70 both bars have no
    // length. A temperature of -5.5 at that scale gives 11 pixels, drawn in the same direction as
    // 5.5 but in the other colour.
    const int scale = width / DegreesPerBar;
    THeatingBar bar;
    bar.TargetLength = int(Round(std::fabs(target) * scale));
    bar.TemperatureLength = int(Round(std::fabs(temperature) * scale));
    bar.TemperatureColor = temperature > 0 ? QColor(125, 146, 180) : QColor(218, 149, 140);
    return bar;
}

int NextHeatingRow(int current, int rows)
{
    const int next = current + 1;
    return next < rows ? next : -1;
}

} // namespace Quorix
