/*
 * Builds the readable explanation of an energy-counter or wind alarm. DescribeEnergyCounterAlarm
 * reads the counter's unit and the alarm's type and condition flag, then picks either a sentence
 * about the counter total or one about the current level. Level sentences pass through
 * DescribePower or DescribeWind, which prepare the stored levels for display, into DescribeLevels,
 * which checks their order and joins the activation and deactivation halves with their minimum
 * times. The sentence tables hold source texts that are translated while a result is being built.
 */
#include "Quorix/Core/Texts/AlarmTexts.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/EnergyCounter/Alarm.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

// Each range starts at the time the previous one would have reached next, so the times rise
// without a gap while the step grows from 1 to 15, 30 and 60 seconds. The range of the code is the
// caller's duty: a negative one would come back unchanged.
int AlarmTimeSeconds(int code)
{
    if (code < 120)
        return code;
    // Code 121 gives 120 + 1 * 15 = 135 seconds, shown as 2 min. 15 sec.
    if (code < 132)
        return 120 + (code - 120) * 15;
    // Code 133 gives 300 + 1 * 30 = 330 seconds, shown as 5 min. 30 sec.
    if (code < 182)
        return 300 + (code - 132) * 30;
    // Code 211, the highest AlarmTimeText passes on, gives 1800 + 29 * 60 = 3540 seconds.
    return 1800 + (code - 182) * 60;
}

// The order is fixed: the values index the sentence tables and are cast from condition flags,
// taken as they are for a regular alarm and less 2 for an extended one.
enum class TCondition { AtLeast, Below, Between };

// The texts of one kind of level sentence: activation, deactivation, and the warning for levels
// in the wrong order.
struct TSentence
{
    // Takes the caption, then the activation level, and for Between the deactivation level too.
    const char* Activation;
    const char* Deactivation;
    // Must agree with the placeholders in Deactivation, because it decides whether the caption is
    // passed ahead of the level. Between does not consult it and passes the two levels alone.
    bool DeactivationNamesCounter;
};

constexpr const char* ActivationAboveWarning =
    QT_TRANSLATE_NOOP("Quorix.Core", "Please make sure the activation level is higher than the deactivation level");
// Serves Below and Between alike, since in both the activation level is the lower one.
constexpr const char* DeactivationAboveWarning =
    QT_TRANSLATE_NOOP("Quorix.Core", "Please make sure the deactivation level is higher than the activation level");

// The levels are %s because they arrive as finished text with a unit chosen for their size. The
// entries follow the order of TCondition.
const TSentence& PowerSentence(TCondition condition)
{
    static const TSentence sentences[] = {
        {QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the current power of the counter \"%s\" is "
                                         "greater than or equal to %s"),
         QT_TRANSLATE_NOOP("Quorix.Core", "When already active, it will deactivate when the current power of the "
                                         "counter \"%s\" is less than %s"), true},
        {QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the current power of the counter \"%s\" is "
                                         "less than %s"),
         QT_TRANSLATE_NOOP("Quorix.Core", "When already active, it will deactivate when the current power of the "
                                         "counter \"%s\" is greater than or equal to %s"), true},
        {QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the current power of the counter \"%s\" is "
                                         "between %s and %s"),
         QT_TRANSLATE_NOOP("Quorix.Core", "When already active, it will deactivate when the current power is equal "
                                         "to or less than %s or equal to or greater than %s"), false},
    };
    return sentences[int(condition)];
}

// These sentences carry the m/s themselves, so the levels must be passed as floating-point numbers
// to suit %.2f.
const TSentence& WindSentence(TCondition condition)
{
    static const TSentence sentences[] = {
        {QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the current wind speed of the counter \"%s\" "
                                         "is equal to or higher than %.2f m/s"),
         QT_TRANSLATE_NOOP("Quorix.Core", "When already active, it will deactivate when the current wind speed is "
                                         "less than %.2f m/s"), false},
        {QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the current wind speed of the counter \"%s\" "
                                         "is less than %.2f m/s"),
         QT_TRANSLATE_NOOP("Quorix.Core", "When already active, it will deactivate when the current wind speed is "
                                         "equal to or higher than %.2f m/s"), false},
        {QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the current wind speed of the counter \"%s\" "
                                         "is between %.2f m/s and %.2f m/s"),
         QT_TRANSLATE_NOOP("Quorix.Core", "When already active, it will deactivate when the wind speed is equal to "
                                         "or less than %.2f m/s or equal to or greater than %.2f m/s"), false},
    };
    return sentences[int(condition)];
}

// The leading space belongs to the phrase, so a time code of 0 adds nothing at all to the
// sentence.
QString ForAtLeast(int timeCode)
{
    if (timeCode == 0)
        return QString();
    return QLatin1Char(' ') + Format(Tr("Quorix.Core", "for at least %s"), {AlarmTimeText(timeCode)});
}

// on and off: the levels as the sentence shows them.
QString DescribeLevels(const TSentence& sentence, TCondition condition, const TEnergyCounterAlarm& alarm,
                       const QString& caption, const FormatArg& on, const FormatArg& off)
{
    // Compares the stored levels, not the formatted ones, which may differ in unit. Levels of 100
    // on and 80 off pass for AtLeast but give the warning for Below and Between; equal levels pass
    // for all three.
    if (condition == TCondition::AtLeast ? alarm.OnValue() < alarm.OffValue() : alarm.OnValue() > alarm.OffValue())
        return Tr("Quorix.Core", condition == TCondition::AtLeast ? ActivationAboveWarning : DeactivationAboveWarning);
    const QString activation = condition == TCondition::Between
                                   ? Format(Tr("Quorix.Core", sentence.Activation), {caption, on, off})
                                   : Format(Tr("Quorix.Core", sentence.Activation), {caption, on});
    QString deactivation;
    switch (condition) {
    case TCondition::AtLeast:
    case TCondition::Below:
        // Only the power sentences name the counter a second time.
        deactivation = sentence.DeactivationNamesCounter ? Format(Tr("Quorix.Core", sentence.Deactivation), {caption, off})
                                                         : Format(Tr("Quorix.Core", sentence.Deactivation), {off});
        break;
    // The alarm ends outside the same range that started it, so both levels appear again, the
    // lower one first.
    case TCondition::Between: deactivation = Format(Tr("Quorix.Core", sentence.Deactivation), {on, off}); break;
    }
    return activation + ForAtLeast(alarm.ActivationTime()) + QLatin1String(". ") + deactivation
           + ForAtLeast(alarm.DeactivationTime()) + QLatin1Char('.');
}

// An extended kilowatt alarm stored as 1500 becomes 1.5 and reads 1.50 kW, while a regular litre
// alarm stored as 5 stays 5 and reads 5 l/h. Only the displayed levels are scaled; the alarm
// itself goes on unscaled for the order check.
QString DescribePower(TCondition condition, const TEnergyCounterAlarm& alarm, TEnergyCounterUnit unitType,
                      const QString& caption)
{
    // Extended alarms and the regular alarm of a kilowatt counter keep their levels in thousandths.
    const double scale = alarm.AlarmType() == TAlarmConditionType::actExtended || unitType == TEnergyCounterUnit::cuKilowatt
                             ? 1000.0
                             : 1.0;
    return DescribeLevels(PowerSentence(condition), condition, alarm, caption,
                          FormatCounterRate(unitType, alarm.OnValue() / scale),
                          FormatCounterRate(unitType, alarm.OffValue() / scale));
}

// Wind levels are stored in whole display units: 12 reads 12.00 m/s.
QString DescribeWind(TCondition condition, const TEnergyCounterAlarm& alarm, const QString& caption)
{
    return DescribeLevels(WindSentence(condition), condition, alarm, caption, double(alarm.OnValue()),
                          double(alarm.OffValue()));
}

// The text comes in untranslated and must have placeholders for the caption and one level. Total
// alarms have no deactivation half and no minimum time. Outside wind counters the level is in
// thousandths, so 2500 on a kilowatt counter reads 2.50 kWh.
QString DescribeTotal(const char* text, const TEnergyCounterAlarm& alarm, TEnergyCounterUnit unitType,
                      const QString& caption)
{
    const double scale = unitType == TEnergyCounterUnit::cuWindSpeed ? 1.0 : 1000.0;
    return Format(Tr("Quorix.Core", text), {caption, FormatCounterValue(unitType, alarm.OnValue() / scale)});
}

} // namespace

QString AlarmTimeText(int code)
{
    if (code < 0 || code >= AlarmTimeCount)
        return QString();
    // The last code would work out at 3600 seconds and read as 60 min., so it has a text of its
    // own.
    if (code == AlarmTimeCount - 1)
        return Tr("Quorix.Core", "1 hour");
    const int seconds = AlarmTimeSeconds(code);
    if (seconds < 60)
        return Format(Tr("Quorix.Core", "%d sec."), {seconds});
    // Whole minutes drop the seconds part: code 120 reads 2 min., not 2 min. 0 sec.
    if (seconds % 60 == 0)
        return Format(Tr("Quorix.Core", "%d min."), {seconds / 60});
    return Format(Tr("Quorix.Core", "%d min. %d sec."), {seconds / 60, seconds % 60});
}

QString DescribeEnergyCounterAlarm(TChannel& channel, const TEnergyCounterAlarm& alarm)
{
    const TEnergyCounterUnit unitType =
        GetInterface<IEnergyCounterSettings>(&channel).GetEnergyCounterSettings().UnitType();
    const QString caption = channel.GetCaption();
    const bool wind = unitType == TEnergyCounterUnit::cuWindSpeed;
    const int condition = alarm.ConditionFlag();
    // The same flag means different things by type: a regular alarm has just the three level
    // conditions, from 0, while an extended one puts two total conditions before them. The type
    // must therefore be settled before the flag is read.
    if (alarm.AlarmType() == TAlarmConditionType::actRegular) {
        if (condition > 2)
            return QString();
        return DescribePower(TCondition(condition), alarm, unitType, caption);
    }
    switch (condition) {
    case 0:
        return DescribeTotal(QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the total counter value "
                                                             "of the counter \"%s\" is equal to %s."),
                             alarm, unitType, caption);
    case 1:
        return DescribeTotal(QT_TRANSLATE_NOOP("Quorix.Core", "The alarm will activate when the total counter value "
                                                             "of the counter \"%s\" is equal to, or multiples of %s."),
                             alarm, unitType, caption);
    // Taking off the two total conditions gives the TCondition value: flag 3 becomes 1, Below.
    case 2:
    case 3:
    case 4:
        return wind ? DescribeWind(TCondition(condition - 2), alarm, caption)
                    : DescribePower(TCondition(condition - 2), alarm, unitType, caption);
    default:
        return QString();
    }
}

} // namespace Quorix
