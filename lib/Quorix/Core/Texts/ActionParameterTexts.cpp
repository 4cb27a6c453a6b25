/*
 * Turns the raw parameter bytes of channel actions into translated display text.
 * FormatActionParameter chooses the reading by parameter type, cuts out the bits that belong to it
 * and hands them to one of the small formatters, which can also be called directly. Some readings
 * need the channel: fade texts take its fade settings, colours and pages ask its module, and each
 * has a fallback without a channel. FormatChannelAction builds the text of a whole action link
 * from the name pattern of its action map.
 */
#include "Quorix/Core/Texts/ActionParameterTexts.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/ColorPalette.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/DaliLevelTexts.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/FadeTimeRate.h"
#include "Quorix/ScreenPageHelper.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>

namespace Quorix {

namespace {

// Looks up a code in a table of source texts and translates it on each call, so the tables can
// stay compile-time constants. The index is a signed int so that a code below the table, such as
// -1, is caught too and gives an empty text.
template <std::size_t N>
QString TableText(const std::array<const char*, N>& table, int index)
{
    if (index < 0 || index >= int(N))
        return QString();
    return Tr("Quorix.Core", table[std::size_t(index)]);
}

// The position is the parameter code, so entries must not be moved or left out. The spacing widens
// with the code: quarter hours from 3 (15 min.) to 18 (4 hours), half hours to 34 (12 hours),
// hours to 46 (1 day), half days to 58 (7 days), then whole days to 96 (45 days). Code 97 is the
// last one known; higher codes give an empty text.
constexpr std::array<const char*, 98> SleepTimes{
    QT_TRANSLATE_NOOP("Quorix.Core", "No Action"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Until next program step"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Default sleep time"),
    QT_TRANSLATE_NOOP("Quorix.Core", "15 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "45 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "1 hour"),
    QT_TRANSLATE_NOOP("Quorix.Core", "1 hour 15 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "1 hour 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "1 hour 45 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "2 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "2 hours 15 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "2 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "2 hours 45 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "3 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "3 hours 15 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "3 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "3 hours 45 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "4 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "4 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "5 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "5 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "6 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "6 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "7 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "7 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "8 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "8 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "9 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "9 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "10 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "10 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "11 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "11 hours 30 min."),
    QT_TRANSLATE_NOOP("Quorix.Core", "12 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "13 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "14 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "15 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "16 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "17 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "18 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "19 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "20 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "21 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "22 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "23 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "1 day"),
    QT_TRANSLATE_NOOP("Quorix.Core", "1 day 12 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "2 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "2 days 12 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "3 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "3 days 12 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "4 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "4 days 12 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "5 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "5 days 12 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "6 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "6 days 12 hours"),
    QT_TRANSLATE_NOOP("Quorix.Core", "7 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "8 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "9 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "10 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "11 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "12 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "13 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "14 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "15 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "16 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "17 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "18 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "19 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "20 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "21 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "22 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "23 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "24 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "25 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "26 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "27 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "28 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "29 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "30 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "31 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "32 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "33 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "34 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "35 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "36 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "37 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "38 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "39 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "40 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "41 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "42 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "43 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "44 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "45 days"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Ignore all program steps"),};

// Indexed directly by the parameter value, 0 to 3.
constexpr std::array<const char*, 4> AlarmSunriseSunset{
    QT_TRANSLATE_NOOP("Quorix.Core", "Alarm 1"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Alarm 2"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Sunrise"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Sunset"),
};

// The codes start at 1, so FormatPriority subtracts one before the lookup.
constexpr std::array<const char*, 3> Priorities{
    QT_TRANSLATE_NOOP("Quorix.Core", "Lowest priority"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Medium priority"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Highest priority"),
};

// The position is the bit number in the edge mask: bit 0 is the left edge, bit 3 the bottom one.
constexpr std::array<const char*, 4> Edges{
    QT_TRANSLATE_NOOP("Quorix.Core", "Left"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Top"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Right"),
    QT_TRANSLATE_NOOP("Quorix.Core", "Bottom"),
};

// The highest value of a five-bit colour field, kept apart from the colour numbers. It must be
// tested before a palette lookup or a number text.
constexpr uint8_t NoFeedback = 31;

QString NoneText()
{
    return Tr("Quorix.Core", "0s (none)");
}

// The non-zero parts of a duration: "1d2h", "1h30min", "45s". English writes them without a
// separator; a translation joins them as its language writes units ("1 h 30 min").
QString DurationText(int seconds)
{
    QString text;
    // Appends one unit and skips it when its amount is 0, so a duration of 0 gives an empty text;
    // the callers here deal with code 0 themselves. The joining goes through a translated pattern,
    // which lets a language put a space between the parts.
    const auto part = [&](const char* pattern, int amount) {
        if (amount == 0)
            return;
        const QString piece = Format(Tr("Quorix.Core", pattern), {amount});
        text = text.isEmpty() ? piece
                              : Tr("Quorix.Core", "%1%2", "two parts of a duration, as 1h and 30min").arg(text, piece);
    };
    // Days are not limited, while each smaller unit is reduced to what the larger one leaves over.
    // For 5400 seconds that is 0 days, 1 hour and 5400 / 60 % 60 = 30 minutes, giving 1h30min.
    part(QT_TRANSLATE_NOOP("Quorix.Core", "%dd"), seconds / 86400);
    part(QT_TRANSLATE_NOOP("Quorix.Core", "%dh"), seconds / 3600 % 24);
    part(QT_TRANSLATE_NOOP("Quorix.Core", "%dmin"), seconds / 60 % 60);
    part(QT_TRANSLATE_NOOP("Quorix.Core", "%ds"), seconds % 60);
    return text;
}

// Decodes a delay code whose unit grows with its size: seconds, then steps of 15 s, 30 s, 1 min,
// 15 min, 30 min, 1 hour and 1 day. The subtracted constants make the ranges join without a jump:
// code 119 is 119 s, code 120 is 8 * 15 = 120 s, code 131 is 285 s and code 132 is 10 * 30 = 300
// s. A change to one limit needs its constant changed too.
int DelayTimeSeconds(int code)
{
    if (code < 120)
        return code;
    if (code < 132)
        return (code - 112) * 15;
    if (code < 182)
        return (code - 122) * 30;
    if (code < 212)
        return (code - 152) * 60;
    if (code < 228)
        return (code - 208) * 900;
    if (code < 239)
        return (code - 218) * 1800;
    if (code < 252)
        return (code - 228) * 3600;
    // Codes 252 to 254 are 1 to 3 days; FormatDelayTime takes 255 out beforehand as continuous.
    return (code - 251) * 86400;
}

// Shares the first ranges with DelayTimeSeconds but ends early: code 149 is 27 * 30 = 810 s, and
// from 150 on each code gives 840 s, which is 14 minutes.
int DelayTimeBlindSeconds(int code)
{
    if (code < 120)
        return code;
    if (code < 132)
        return (code - 112) * 15;
    if (code < 150)
        return (code - 122) * 30;
    return 840;
}

// The fade time and rate codes of the subject channel: those of a dimming channel that holds
// fade settings, else 0.
TFadeTimeRate ChannelFade(TChannel* channel)
{
    if (channel) {
        const TChannelType type = channel->GetChannelType();
        if (type == TChannelType::chDimmer || type == TChannelType::chRGBDimmer || type == TChannelType::chRGBWDimmer)
            if (auto* fade = dynamic_cast<IFadeTimeRate*>(channel))
                return fade->GetFadeTimeRate();
    }
    return TFadeTimeRate();
}

// Mode 1 shows the channel's fade rate and mode 2 its fade time, each used as an index into a DALI
// table. Mode 3 shows the table's first fade time whatever the channel holds. Without a suitable
// channel the codes are 0, so modes 1 and 2 then show the first table entries.
QString FadeText(TChannel* channel, int mode)
{
    const TFadeTimeRate fade = ChannelFade(channel);
    switch (mode) {
    case 0: return Tr("Quorix.Core", "Direct");
    case 1: return Format(Tr("Quorix.Core", "Fade rate (%.2f steps/s)"), {DaliFadeRates[std::size_t(fade.FadeRate())]});
    case 2: return Format(Tr("Quorix.Core", "Fade time (%.2f s)"), {DaliFadeTimes[std::size_t(fade.FadeTime())]});
    case 3: return Format(Tr("Quorix.Core", "Fade time (%.2f s)"), {DaliFadeTimes[0]});
    default: return QString();
    }
}

// The special values of a dim target, or an empty text for a level.
QString DimTargetText(uint8_t value)
{
    switch (value) {
    case 0: return Tr("Quorix.Core", "Last active level");
    case 254: return Tr("Quorix.Core", "Max level");
    case 255: return Tr("Quorix.Core", "No change");
    default: return QString();
    }
}

// The colour is in the low five bits; the bits above are masked off because priority and blink are
// read from there. Off and no feedback are sorted out first, and only then is the module's palette
// asked, which needs a channel.
QString BPCColorText(TChannel* channel, uint8_t value)
{
    const uint8_t color = value & 0x1F;
    if (color == 0)
        return Tr("Quorix.Core", "Off");
    if (color == NoFeedback)
        return Tr("Quorix.Core", "No feedback");
    return channel ? FormatPaletteColor(channel->Parent(), color) : FormatColorNumber(color);
}

} // namespace

// 0 and 255 have meanings of their own and must not reach the decoder, which would give an empty
// text for the first and 4 days for the second.
QString FormatDelayTime(uint8_t value)
{
    if (value == 0)
        return NoneText();
    if (value == 255)
        return Tr("Quorix.Core", "Continuous");
    return DurationText(DelayTimeSeconds(value));
}

// Has no continuous value: 255 is shown as 14min like the other codes from 150 on.
QString FormatDelayTimeBlind(uint8_t value)
{
    if (value == 0)
        return NoneText();
    return DurationText(DelayTimeBlindSeconds(value));
}

// The unit is 10 ms, so 25 gives 250 ms and the largest value 2550 ms.
QString FormatDelayTimeMS(uint8_t value)
{
    return Format(Tr("Quorix.Core", "%d ms"), {value * 10});
}

// One count is 13.1072 ms, so 10 stands for 131.072 ms. FormatPulseTimeBlindV2 reads the same byte
// with a unit of 10 ms, so the two must not be exchanged.
QString FormatPulseTimeBlind(uint8_t value)
{
    if (value == 0)
        return Tr("Quorix.Core", "No pulse");
    return Format(Tr("Quorix.Core", "%f ms"), {value * 13.1072});
}

QString FormatPulseTimeBlindV2(uint8_t value)
{
    if (value == 0)
        return Tr("Quorix.Core", "No pulse");
    // The factor is written as 10.0 to hand a floating-point value to the %f pattern.
    return Format(Tr("Quorix.Core", "%f ms"), {value * 10.0});
}

QString FormatPercentage(uint8_t value)
{
    return PercentText(value);
}

// Only the two end positions get an explanation behind the number: 0 is completely up and 100
// completely down.
QString FormatShutterPercentage(uint8_t value)
{
    if (value == 0)
        return Format(QStringLiteral("%s (%s)"), {FormatPercentage(value), Tr("Quorix.Core", "compl. up")});
    if (value == 100)
        return Format(QStringLiteral("%s (%s)"), {FormatPercentage(value), Tr("Quorix.Core", "compl. down")});
    return FormatPercentage(value);
}

QString FormatAtmosphericDimTime(uint8_t value)
{
    // Bit 7 chooses the unit and the low seven bits hold the amount: 5 is 5 seconds and 0x85 is 5
    // minutes. The amounts 0 and 127 mean the fastest time in either unit, which gives the four
    // values tested here.
    if (value == 0 || value == 127 || value == 128 || value == 255)
        return Tr("Quorix.Core", "Fastest dimtime");
    return QString::number(value & 0x7F) + ((value & 0x80) ? Tr("Quorix.Core", "min") : Tr("Quorix.Core", "s"));
}

// Lists the edges whose bits are set, so 5 (bits 0 and 2) gives Left/Right. The upper four bits
// are ignored; a value with none of the lower four set reads as disabled.
QString FormatEdges(uint8_t value)
{
    QStringList edges;
    for (std::size_t bit = 0; bit < Edges.size(); ++bit)
        if (value & (1u << bit))
            edges << Tr("Quorix.Core", Edges[bit]);
    return edges.isEmpty() ? Tr("Quorix.Core", "Disabled") : edges.join(QLatin1Char('/'));
}

// The page is in the upper nibble and counts from 0: 0x20 gives page 3. From 0x80 on the text is
// that for all pages.
QString FormatPage(uint8_t value)
{
    const int page = value >> 4;
    if (page > 7)
        return Tr("Quorix.Core", "All");
    return Format(Tr("Quorix.Core", "Page %d"), {page + 1});
}

QString FormatEnabled(bool value)
{
    return value ? Tr("Quorix.Core", "Enabled") : Tr("Quorix.Core", "Disabled");
}

// Priority 0 becomes index -1 and gives an empty text.
QString FormatPriority(uint8_t value)
{
    return TableText(Priorities, value - 1);
}

// Colours count from 0 in the data and from 1 in the text, so 0 is shown as colour 1.
QString FormatColorNumber(uint8_t value)
{
    if (value == NoFeedback)
        return Tr("Quorix.Core", "No feedback");
    return Format(Tr("Quorix.Core", "Color %d"), {value + 1});
}

// Prefers the name in the module's palette. A module without palettes, or an index past the end of
// its palette list, falls back to the plain colour number.
QString FormatPaletteColor(TModule& module, uint8_t index)
{
    if (index == NoFeedback)
        return Tr("Quorix.Core", "No feedback");
    if (auto* intf = dynamic_cast<IColorPalettes*>(&module)) {
        const TColorPalettes& palettes = intf->GetColorPalettes();
        if (index < palettes.Count())
            return palettes.Item(index).Name();
    }
    return FormatColorNumber(index);
}

// Without a module the page is shown by its number, counted from 1. With one, the pages for its
// type and build decide the name, and a page not found among them gives an empty text and no
// number.
QString FormatUnlockPage(TModule* module, uint8_t page)
{
    if (!module)
        return Format(Tr("Quorix.Core", "Page %d"), {page + 1});
    const auto screenPage = TScreenPageHelper::GetBytes(module->TypeId(), uint16_t(module->Build())).FindPage(page);
    return screenPage ? TScreenPageHelper::GetPageName(*screenPage) : QString();
}

QString FormatAlarmSunriseSunset(uint8_t value)
{
    return TableText(AlarmSunriseSunset, value);
}

// Only bit 7 counts, so the other bits may hold further data without changing the text.
QString FormatTargetLevel(uint8_t value)
{
    return (value & 0x80) ? Tr("Quorix.Core", "Max level") : Tr("Quorix.Core", "Last active level");
}

QString FormatMinDimLevel(uint8_t value)
{
    return (value & 0x80) ? Tr("Quorix.Core", "Dim to minimum level") : Tr("Quorix.Core", "Dim to 0%");
}

// One byte can hold several parameters, so a case masks and shifts its own bits out of the full
// value, and callers pass the byte unshifted. The channel may be null. A type without a case gives
// an empty text.
QString FormatActionParameter(TChannel* channel, TQuorixActionParameterType type, uint8_t value)
{
    using P = TQuorixActionParameterType;
    switch (type) {
    case P::vtDelayTime: return FormatDelayTime(value);
    case P::vtPercentage: return FormatPercentage(value);
    case P::vtShutterPercentage: return FormatShutterPercentage(value);
    case P::vtAtmosphericDimTime: return FormatAtmosphericDimTime(value);
    case P::vtAlarmSunriseSunset: return FormatAlarmSunriseSunset(value);
    case P::vtSleepTime: return TableText(SleepTimes, value);
    case P::vtEdge: return FormatEdges(value);
    case P::vtBPCColorNumber:
    case P::vtBPCColorNumberFeedback: return BPCColorText(channel, value);
    // Priority is in bits 5 and 6: 0x40 gives 2, the medium priority. Bit 7 is the blink flag and
    // is masked off here.
    case P::vtBPCPriority: return FormatPriority((value >> 5) & 0x03);
    case P::vtBPCBlink: return FormatEnabled(value & 0x80);
    case P::vtPage: return FormatPage(value);
    // The page takes the low five bits and the key-press flag below takes bit 7, so both can be
    // read from the same byte.
    case P::vtUnlockKeyPressPage_Page: return FormatUnlockPage(channel ? &channel->Parent() : nullptr, value & 0x1F);
    case P::vtUnlockKeyPressPage_KeyPress: return (value & 0x80) ? Tr("Quorix.Core", "Yes") : Tr("Quorix.Core", "No");
    case P::vtDelayTimeMS: return FormatDelayTimeMS(value);
    case P::vtDelayTimeBlind: return FormatDelayTimeBlind(value);
    case P::vtTargetLevel: return FormatTargetLevel(value);
    case P::vtDaliLevel: return DaliPercentLevelText(value);
    case P::vtPulseTimeBlind: return FormatPulseTimeBlind(value);
    case P::vtPulseTimeBlindv2: return FormatPulseTimeBlindV2(value);
    // The short-press mode is in bits 3 and 4, the timeout mode in bits 5 and 6. The value 0x30
    // gives (0x30 >> 3) & 3 = 2, a fade time, for the short press and (0x30 >> 5) & 3 = 1, a fade
    // rate, for the timeout. A long press does not look at the value and shows the fade rate.
    case P::vtFadeModeOnShortPress: return FadeText(channel, (value >> 3) & 0x03);
    case P::vtFadeModeOnTimeout: return FadeText(channel, (value >> 5) & 0x03);
    case P::vtFadeModeOnLongPress: return FadeText(channel, 1);
    case P::vtMinDimLevel: return FormatMinDimLevel(value);
    // Levels 1 to 253 are shown as a linear share of 254, so 127 gives 50 percent. The values 0,
    // 254 and 255 are special and get their words first.
    case P::vtDimTargetLin: {
        const QString special = DimTargetText(value);
        return special.isEmpty() ? PercentText(Format(QStringLiteral("%f"), {value / 254.0 * 100})) : special;
    }
    // Has the same special values as the linear target, but the levels between them go through the
    // DALI level text.
    case P::vtDimTargetExp: {
        const QString special = DimTargetText(value);
        return special.isEmpty() ? DaliPercentLevelText(value) : special;
    }
    default: return QString();
    }
}

// The map's name is itself the format pattern, with the map's number put in front. Its arguments
// come in a fixed order: subject, initiator, then the four parameters, so a name pattern has to be
// written for that order.
QString FormatChannelAction(const TChannelAction& link)
{
    TChannel& subject = link.Subject();
    const TQuorixActionMap* map = ChannelAction(ActionsLoader, subject, link.Id()).ActionMap();
    const QString pattern = QString::number(map->Id()) + QLatin1String(". ") + map->Name();
    // A link without an initiator passes an empty text, which keeps the parameters after it in
    // their places.
    const QString initiator = link.Initiator() ? link.Initiator()->GetFullCaption() : QString();
    return Format(pattern, {subject.GetFullCaption(), initiator, link.P1(), link.P2(), link.P3(), link.P4()});
}

} // namespace Quorix
