#include "forms/config/rules/ChannelPageRules.h"

#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Texts/DaliLevelTexts.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QIcon>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

const char* const BlindRulesContext = "ConfigFormBlindV2";

} // namespace

int BlindTimeoutSeconds(TModuleType type, int item)
{
    if (type == TModuleType::KMQ29_20)
        return item;
    return int(Round(item * 1.31072));
}

QString BlindTimeoutText(int seconds)
{
    if (seconds == 0)
        return Tr(BlindRulesContext, "Continuous");
    if (seconds > 59)
        return FormatSecondsMinutes(seconds);
    return Format(Tr(BlindRulesContext, "%ds"), {seconds});
}

QString BlindDelaysError(int timeoutSeconds, int unwindDelay, int collapseDelay)
{
    if (timeoutSeconds < 1 || timeoutSeconds > unwindDelay + collapseDelay)
        return {};
    return Tr(BlindRulesContext, "The total timeout of the blind can't be smaller than the sum of unwind and collapse delay");
}

uint8_t PresetPercentToLevel(double percentage, bool exponential)
{
    if (!exponential)
        return uint8_t(std::clamp<int64_t>(Round(percentage * 254 / 100), 0, 254));
    if (percentage <= 0)
        return 0;
    // The inverse of level n -> 10^((n - 1) * 3 / 253 - 1) percent. Below 0.1 % the logarithm
    // gives a level under 1, which is no level of the curve.
    const double level = 1 + (std::log10(percentage) + 1) * 253 / 3;
    return uint8_t(std::clamp<int64_t>(Round(level), 1, 254));
}

double PresetLevelToPercent(uint8_t level, bool exponential)
{
    if (!exponential)
        return level * 100.0 / 254;
    return level > 254 ? 100.0 : DaliLevelValues()[level];
}

QIcon PresetLevelIcon(int percentage)
{
    return WindowIcon(WindowPicture::PresetLevels[std::clamp(percentage, 0, 100) / 25]);
}

TGeneratedPresets GenerateDimmerPresets(TPresetShape shape, int steps, int minimum, int maximum)
{
    TGeneratedPresets presets;
    presets.fill(NoPreset);
    steps = std::clamp(steps, 2, MaxMultiStepPresets);
    // Toggle rises over the first half and drops over the second; with two steps that half is no
    // step at all, and the step is taken over one.
    const int divisor = std::max(1, shape == TPresetShape::Toggle ? (steps - 1) / 2 : steps - 1);
    const int step = int(std::floor(double(maximum - minimum) / divisor));
    for (int i = 0; i < steps; ++i) {
        int position = i;
        if (shape == TPresetShape::Dropping || (shape == TPresetShape::Toggle && i > divisor))
            position = steps - 1 - i;
        presets[std::size_t(i)] = uint8_t(std::clamp(minimum + step * position, 0, 100));
    }
    return presets;
}

} // namespace Quorix
