/*
 * Converts single stored values, such as temperatures, times, intensities and levels, to the
 * model's values and back. Time codes depend on the module type: TimeCodeFamily sorts the type
 * number into a family, and the family picks the code table. Parsing is lenient and gives a
 * default for an unlisted byte, while formatting a response time raises for what has no code.
 * Nothing is kept between calls, so each pair of functions stays consistent only through the
 * tables and formulas it shares.
 */
#include "Quorix/Core/Blocks/ValueCodecs.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace Quorix {

namespace {

// The module generations whose time codes share one scale.
enum class TTimeCodeFamily : uint8_t { tfNone, tfNew, tfPanel, tfInput, tfBasic };

// The ranges do not overlap, so the order of the tests does not matter. A number in none of them
// gives tfNone, which the response-time functions reject but the long-press functions treat like
// every family other than tfNew.
TTimeCodeFamily TimeCodeFamily(TModuleType typeId)
{
    const int t = int(typeId);
    if ((t >= 52 && t <= 56) || (t >= 66 && t <= 68) || t == 76 || (t >= 78 && t <= 87) || t == 95)
        return TTimeCodeFamily::tfNew;
    if (t == 19 || (t >= 30 && t <= 33) || t == 37 || t == 40 || t == 45 || (t >= 58 && t <= 62))
        return TTimeCodeFamily::tfPanel;
    if (t == 10 || (t >= 22 && t <= 24) || t == 26 || t == 34 || t == 48 || t == 65)
        return TTimeCodeFamily::tfInput;
    if (t == 1 || t == 5 || t == 11)
        return TTimeCodeFamily::tfBasic;
    return TTimeCodeFamily::tfNone;
}

bool IsNewFamily(TModuleType typeId)
{
    return TimeCodeFamily(typeId) == TTimeCodeFamily::tfNew;
}

// The codes of rt65ms to rtDisabled; the basic modules cannot switch the response time off.
using TResponseTimeCodes = std::array<int, 6>;
// Lies outside the byte range, so no stored byte can equal it when parsing.
constexpr int NotStorable = -1;

// Each table is indexed by the numeric value of TResponseTime. The default branch would also serve
// tfNone, but the callers pass the family through ResponseTimeFamily, which has raised by then.
// The tables are static, so the returned reference stays valid.
const TResponseTimeCodes& ResponseTimeCodes(TTimeCodeFamily family)
{
    static constexpr TResponseTimeCodes New{1, 14, 28, 56, 84, 255};
    static constexpr TResponseTimeCodes Panel{1, 38, 76, 153, 224, 255};
    static constexpr TResponseTimeCodes Input{5, 38, 76, 153, 224, 255};
    static constexpr TResponseTimeCodes Basic{5, 38, 76, 153, 224, NotStorable};
    switch (family) {
    case TTimeCodeFamily::tfNew: return New;
    case TTimeCodeFamily::tfPanel: return Panel;
    case TTimeCodeFamily::tfInput: return Input;
    default: return Basic;
    }
}

// Raises instead of returning null, so callers can use the result at once.
IResponseTime& ResponseTimeOf(TChannel& channel)
{
    if (auto* responseTime = dynamic_cast<IResponseTime*>(&channel))
        return *responseTime;
    throw Exception(Tr("Quorix.Core", "Channel does not support ResponseTime!"));
}

// The family of the channel's module type; raises with the message followed by the type's name.
TTimeCodeFamily ResponseTimeFamily(TModuleType typeId, const char* message)
{
    const TTimeCodeFamily family = TimeCodeFamily(typeId);
    if (family == TTimeCodeFamily::tfNone)
        throw Exception(Tr("Quorix.Core", message) + ModuleTypeInfo(typeId).Name);
    return family;
}

// Both tables are indexed by TOledIntensity, from olLevel1 to olLevel5.
constexpr std::array<uint8_t, 5> LevelCodes{15, 31, 63, 127, 255};
constexpr std::array<uint8_t, 5> LevelCodes2{0, 77, 155, 193, 255};

// The middle code is not looked for: it reads as olLevel3 like every unknown byte.
TOledIntensity LevelFromCodes(const std::array<uint8_t, 5>& codes, uint8_t value)
{
    // With LevelCodes, 127 is found at index 3 and gives olLevel4, while 63 and 64 both fall
    // through to olLevel3.
    for (int i : {0, 1, 3, 4})
        if (codes[i] == value)
            return TOledIntensity(i);
    return TOledIntensity::olLevel3;
}

} // namespace

// 255 is -1 as a signed byte and gives -0.5 degrees.
double ByteToTemperature(uint8_t value)
{
    return ByteToShortInt(value) / 2.0;
}

// 21.3 degrees doubles to 42.6, is stored as 43 and reads back as 21.5.
uint8_t TemperatureToByte(double temperature)
{
    // Beyond the byte's range the nearest end is kept: a wrapped byte would read back with the
    // other sign (64 degrees as -64).
    const int64_t halves = std::clamp<int64_t>(Round(2 * temperature), -128, 127);
    return ShortIntToByte(int(halves));
}

// Words from 32768 on are negative: 65024 - 65536 = -512, which is -1 degree.
double WordToTemperature(uint16_t value)
{
    return (value < 32768 ? int(value) : int(value) - 65536) / 512.0;
}

double WordToOffsetTemperature(uint16_t value)
{
    return value / 512.0 - 55;
}

// 20 degrees gives 75 * 512 = 38400. The word spans -55 to just under 73 degrees; the caller has
// to stay within that.
uint16_t OffsetTemperatureToWord(double temperature)
{
    return uint16_t(Round((temperature + 55) * 512) & 0xFFFF);
}

TResponseTime ParseResponseTime(TChannel& channel, uint8_t value)
{
    // Called only for its exception; the interface itself is not needed for parsing.
    ResponseTimeOf(channel);
    // In the tfNew table byte 28 matches index 2. For tfBasic byte 255 matches nothing and gives
    // rt65ms, because that table has no code for rtDisabled.
    const TResponseTimeCodes& codes = ResponseTimeCodes(ResponseTimeFamily(
        channel.Parent().TypeId(), QT_TRANSLATE_NOOP("Quorix.Core", "Don't know how to ParseReponseTime for TypeId ")));
    // The first code is rt65ms, which every unlisted byte gives too.
    for (std::size_t i = 1; i < codes.size(); ++i)
        if (codes[i] == value)
            return TResponseTime(i);
    return TResponseTime::rt65ms;
}

uint8_t FormatResponseTime(TChannel& channel)
{
    const TResponseTime value = ResponseTimeOf(channel).GetResponseTime();
    TModuleType typeId = channel.Parent().TypeId();
    // Only formatting knows the second-generation DALI gateway.
    if (typeId == TModuleType::KMDALI_20)
        typeId = TModuleType::KMQ48;
    const TResponseTimeCodes& codes = ResponseTimeCodes(ResponseTimeFamily(
        typeId, QT_TRANSLATE_NOOP("Quorix.Core", "Don't know how to FormatReponseTime for TypeId ")));
    // The setter takes any byte; only the six known times have a code.
    if (std::size_t(value) >= codes.size())
        throw Exception(Tr("Quorix.Core", "Unknown response time ") + QString::number(int(value)));
    const int code = codes[std::size_t(value)];
    // Must come before the cast: -1 would become 255, the code that stands for rtDisabled in the
    // other families.
    if (code == NotStorable)
        throw Exception(Tr("Quorix.Core", "FormatResponseTime_Normal does not support Disabled!"));
    return uint8_t(code);
}

// The value is used as an index, so it must be 0, 1 or 2.
uint8_t FormatDualModeLongPressedTime(TModuleType typeId, TLongPressedTime value)
{
    static constexpr std::array<uint8_t, 3> NewCodes{28, 56, 84};
    static constexpr std::array<uint8_t, 3> OtherCodes{76, 153, 224};
    return (IsNewFamily(typeId) ? NewCodes : OtherCodes)[std::size_t(value)];
}

// Compares with the formatter's own codes, so the numbers stand in one place. Any byte that
// matches neither of the two gives lpr3s.
TLongPressedTime ParseDualModeLongPressedTime(TModuleType typeId, uint8_t value)
{
    for (TLongPressedTime t : {TLongPressedTime::lpr1s, TLongPressedTime::lpr2s})
        if (FormatDualModeLongPressedTime(typeId, t) == value)
            return t;
    return TLongPressedTime::lpr3s;
}

uint8_t FormatLongPressedDelay(TModuleType typeId, TLongPressedDelay value)
{
    const bool twoSeconds = value == TLongPressedDelay::lpd2s;
    if (IsNewFamily(typeId))
        return twoSeconds ? 46 : 23;
    return twoSeconds ? 128 : 64;
}

// Only the exact two-second code of the module's family counts: 46 gives lpd2s for tfNew, but
// lpd1s for the others.
TLongPressedDelay ParseLongPressedDelay(TModuleType typeId, uint8_t value)
{
    return value == FormatLongPressedDelay(typeId, TLongPressedDelay::lpd2s) ? TLongPressedDelay::lpd2s
                                                                              : TLongPressedDelay::lpd1s;
}

uint8_t IndexToLevelCode(TOledIntensity value)
{
    return LevelCodes[std::size_t(value)];
}

TOledIntensity LevelCodeToIndex(uint8_t value)
{
    return LevelFromCodes(LevelCodes, value);
}

uint8_t IndexToLevelCode2(TOledIntensity value)
{
    return LevelCodes2[std::size_t(value)];
}

TOledIntensity LevelCodeToIndex2(uint8_t value)
{
    return LevelFromCodes(LevelCodes2, value);
}

// The limits lie halfway between the levels that ClassToLevel gives (0, 85, 170, 255), so each
// class survives a round trip and other levels go to the nearest class: 100 gives 1.
int LevelToClass(uint8_t value)
{
    if (value <= 42)
        return 0;
    if (value <= 127)
        return 1;
    return value <= 212 ? 2 : 3;
}

// A class outside 1 to 3 gives level 0, the same as class 0.
uint8_t ClassToLevel(int value)
{
    return value >= 1 && value <= 3 ? uint8_t(value * 85) : 0;
}

QString FormatSecondsMinutes(int seconds)
{
    const int m = seconds / 60;
    const int s = seconds % 60;
    // Tested before the minutes, so 0 seconds gives "0 min." and not "0s".
    if (s == 0)
        return Format(Tr("Quorix.Core", "%d min."), {m});
    if (m == 0)
        return Format(Tr("Quorix.Core", "%ds"), {s});
    return Format(Tr("Quorix.Core", "%d min. %ds"), {m, s});
}

} // namespace Quorix
