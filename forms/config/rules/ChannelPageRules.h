#pragma once

#include "Quorix/Enums.h"

#include <QString>

#include <array>
#include <cstdint>

class QIcon;

// The rules of the blind and dimmer pages that do not need a widget: what a blind's timeout item
// stands for, and the multi-step dimmer presets (levels, percentages, the generator).
namespace Quorix {

// ---- Blinds ------------------------------------------------------------------------------------

constexpr int BlindTimeoutItems = 256;
// Slats mode from this build on.
constexpr int FirstSlatsModeBuild = 0x1809;

// The seconds that timeout item (0 to 255) stands for: the item itself on the generation-20 blind
// module, else item x 1.31072 rounded.
int BlindTimeoutSeconds(TModuleType type, int item);
// "Continuous" for 0, "2 min. 11s" from a minute on, else "45s".
QString BlindTimeoutText(int seconds);
// Empty when the timeout leaves room for both delays ("Continuous" always does), else the error.
QString BlindDelaysError(int timeoutSeconds, int unwindDelay, int collapseDelay);

// ---- Multi-step dimmer presets -----------------------------------------------------------------

// A percentage as a level: on the exponential (DALI logarithmic) curve the nearest level of the
// curve, 1 to 254; on the linear curve percentage x 254 / 100 rounded.
uint8_t PresetPercentToLevel(double percentage, bool exponential);
// The level's percentage on the curve.
double PresetLevelToPercent(uint8_t level, bool exponential);
// One of the five level pictures of the preset lists, for a percentage 0 to 100 (picture n div 25).
QIcon PresetLevelIcon(int percentage);

// The first-generation dimmers: up to 13 presets (percentages) and a closing 0 %.
constexpr int MaxMultiStepPresets = 13;
constexpr uint8_t NoPreset = 255;
using TGeneratedPresets = std::array<uint8_t, MaxMultiStepPresets>;

enum class TPresetShape { Rising, Dropping, Toggle };

// The generator's presets: steps (2 to 13) values between minimum and maximum in the shape, the
// rest NoPreset.
TGeneratedPresets GenerateDimmerPresets(TPresetShape shape, int steps, int minimum, int maximum);

} // namespace Quorix
