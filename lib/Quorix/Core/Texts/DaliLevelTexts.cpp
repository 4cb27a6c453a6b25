/*
 * Computes the dimming curve once, on first use, and derives the texts from those same rounded
 * numbers, so the number and the text of a level agree. Both tables are function-local statics,
 * built thread-safely and only read afterwards.
 */
#include "Quorix/Core/Texts/DaliLevelTexts.h"

#include "Quorix/Format.h"
#include "Quorix/Rounding.h"

#include <cmath>

namespace Quorix {

const std::array<double, 255>& DaliLevelValues()
{
    static const std::array<double, 255> values = [] {
        std::array<double, 255> result{};
        // Level 0 keeps the zero of the value-initialised array. Level 1 gives 10^-1 = 0.1
        // percent, which is 100 / 1000 after scaling.
        for (int level = 1; level <= 253; ++level) {
            const double percent = std::pow(10.0, (level - 1) * 3.0 / 253 - 1);
            const double scale = percent < 2 ? 1000 : 100;
            result[std::size_t(level)] = double(Round(percent * scale)) / scale;
        }
        result[254] = 100;
        return result;
    }();
    return values;
}

const std::array<QString, 256>& DaliLevelTexts()
{
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> result;
        for (int level = 0; level <= 253; ++level)
            result[std::size_t(level)] =
                QString::number(DaliLevelValues()[std::size_t(level)], 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
        result[254] = QStringLiteral("100,00");
        result[255] = QStringLiteral("N/A");
        return result;
    }();
    return texts;
}

QString DaliPercentLevelText(uint8_t level)
{
    // A uint8_t cannot exceed 255, so the index stays inside the 256 entries.
    const QString& text = DaliLevelTexts()[level];
    return level == 255 ? text : PercentText(text);
}

} // namespace Quorix
