/*
 * Turns a sensor module's settings into lines of text, so that two models can be compared as
 * strings and a difference shows up by name. Control starts at the text form, which joins the list
 * built by DescribeSensorModel: first the lines of DescribeModel, then those of the channels, then
 * those of the motion sensor or the thermostat controller. Dynamic casts decide which lines a
 * channel or module gets. The helpers share no state and pass their results back as strings or
 * lists.
 */
#pragma once

#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "support/ModelDescription.h"

#include <QStringList>

#include <string>

// What the sensor families keep beyond DescribeModel, so that two models of these families compare
// as a whole: thermostat settings, temperature channels, motion parameters, reaction times, and the
// thermostat controller's settings and programs (its PIN code left out).
namespace QuorixTest {

// The order is fixed at safe, night, day, comfort, so a set of 5, 15, 20 and 22 degrees reads
// 5/15/20/22.
inline QString DescribeTemperatureSet(const Quorix::TTemperatureSet& set)
{
    using enum Quorix::TSensorMode;
    return QStringLiteral("%1/%2/%3/%4")
        .arg(set.GetTemperature(smSafe))
        .arg(set.GetTemperature(smNight))
        .arg(set.GetTemperature(smDay))
        .arg(set.GetTemperature(smComfort));
}

inline QString DescribeTemperatureSensor(const Quorix::TTemperatureSensor& sensor)
{
    return QStringLiteral("  temperature caption=%1 alarms=%2/%3 gain=%4 offset=%5 zone=%6 interval=%7")
        .arg(sensor.GetCaption())
        .arg(sensor.LowTemperatureAlarm())
        .arg(sensor.HighTemperatureAlarm())
        .arg(sensor.CalibrationGain())
        .arg(sensor.CalibrationOffset())
        .arg(sensor.Zone())
        .arg(sensor.AutoSendInterval());
}

// Every step's text starts with a space, so callers put it straight after another value, and an
// empty program adds nothing. The steps keep their stored order, which makes a reordered program
// compare as different.
inline QString DescribeProgramSteps(const Quorix::TProgramSteps& steps)
{
    QString text;
    // The relative time follows the clock time without a separator: 06:30 with 0 ends in
    // "@06:300", and 06:30 with -45 in "@06:30-45". The hh:mm part has a fixed width of five
    // characters, so the two stay distinguishable. The enums are cast to int because arg() takes
    // no scoped enum.
    for (const auto& step : steps)
        text += QStringLiteral(" %1:%2:%3@%4%5")
                    .arg(int(step->Recurrence()))
                    .arg(int(step->TargetMode()))
                    .arg(int(step->TimeMode()))
                    .arg(step->Time().toString(QStringLiteral("hh:mm")))
                    .arg(step->RelativeTime());
    return text;
}

// The casts are independent tests and not an else chain, so a channel gets the lines of every type
// it matches, and an empty list if it matches none. A new channel type needs its own test here, or
// its settings go uncompared.
inline QStringList DescribeSensorChannel(Quorix::TChannel& channel)
{
    using namespace Quorix;
    QStringList lines;
    if (auto* sensor = dynamic_cast<TSensor*>(&channel)) {
        const TSensorSettings& s = sensor->Settings();
        // Each arg() call fills the lowest marker still open, so the calls must stay in the order
        // of the numbers. The call with two strings fills %15 and %16 together. Target and
        // interval come from the sensor itself, the other values from its settings.
        lines << QStringLiteral("  sensor alarms=%1/%2 switching=%3 calibration=%4 zone=%5 hysteresis=%6 sleep=%7 "
                                "limits=%8/%9 boost=%10 program=%11 differential=%12 unjam=%13/%14 heating=%15 "
                                "cooling=%16 target=%17 interval=%18")
                     .arg(s.LowTemperatureAlarm)
                     .arg(s.HighTemperatureAlarm)
                     .arg(s.MinSwitchingTime)
                     .arg(s.CalibrationFactor)
                     .arg(s.Zone)
                     .arg(s.Hysteresis)
                     .arg(s.SleepTime)
                     .arg(s.CoolMin)
                     .arg(s.HeatMax)
                     .arg(s.BoostDifference)
                     .arg(s.ProgramMode)
                     .arg(s.DifferentialSensor)
                     .arg(s.UnjamPump)
                     .arg(s.UnjamHeaterValve)
                     .arg(DescribeTemperatureSet(s.HeatingSet), DescribeTemperatureSet(s.CoolingSet))
                     .arg(sensor->Target())
                     .arg(sensor->AutoSendInterval());
    }
    if (auto* sensor = dynamic_cast<TTemperatureSensor*>(&channel))
        lines << DescribeTemperatureSensor(*sensor);
    if (auto* pir = dynamic_cast<TPirChannel*>(&channel)) {
        TPirParams& params = pir->PirParams();
        // The count comes from the channel's own parameters, so a channel with more arrays gives
        // more lines. The index is cast to the enum, which relies on its values running from 0
        // without gaps.
        for (int i = 0; i < params.GetCount(); ++i) {
            const TPirParamArray& a = params.GetArrayE(TPirParamsE(i));
            lines << QStringLiteral("  array %1 value=%2 mode=%3 timeout=%4 reaction=%5 flags=%6")
                         .arg(i)
                         .arg(a.Value())
                         .arg(a.Mode())
                         .arg(a.Timeout())
                         .arg(a.ReactionTime())
                         .arg(a.GetFlags());
        }
    }
    if (auto* generic = dynamic_cast<TQ47GenericChannel*>(&channel))
        lines << QStringLiteral("  reaction=%1").arg(generic->ReactionTime());
    if (auto* thermostat = dynamic_cast<TTemperatureSensorWithOutputs*>(&channel)) {
        const TThermostatSettings& s = thermostat->Settings();
        QString alarms;
        // Both alarm forms are written for each of the four alarms, the plain value before the bar
        // and mode, relative and value after it, so a difference in either one shows.
        for (int i = 0; i < 4; ++i)
            alarms += QStringLiteral(" %1|%2:%3:%4")
                          .arg(s.Alarms[std::size_t(i)])
                          .arg(int(s.Alarms_V2[std::size_t(i)].Mode()))
                          .arg(s.Alarms_V2[std::size_t(i)].Relative())
                          .arg(s.Alarms_V2[std::size_t(i)].Value());
        // The alarms text brings its own leading space, which is why %21 can stand directly behind
        // %20.
        lines << QStringLiteral("  thermostat zone=%1 unjam=%2/%3 alarms relative=%4 dependent=%5 gain=%6 offset=%7 "
                                "hysteresis=%8 boost=%9 pump=%10/%11 valve=%12 sleep=%13 ranges=%14-%15/%16-%17 "
                                "heater=%18 cooler=%19 key=%20%21")
                     .arg(s.Zone)
                     .arg(s.UnjamPump)
                     .arg(s.UnjamValve)
                     .arg(s.RelativeAlarms)
                     .arg(s.DependentAlarms)
                     .arg(s.CalibrationGain)
                     .arg(s.CalibrationOffset)
                     .arg(s.Hysteresis)
                     .arg(s.BoostDifference)
                     .arg(s.PumpOnDelay)
                     .arg(s.PumpOffDelay)
                     .arg(s.ValveSwitchingTime)
                     .arg(s.SleepTime)
                     .arg(s.HeaterRange.LowerBounds)
                     .arg(s.HeaterRange.UpperBounds)
                     .arg(s.CoolerRange.LowerBounds)
                     .arg(s.CoolerRange.UpperBounds)
                     .arg(DescribeTemperatureSet(s.HeaterSet), DescribeTemperatureSet(s.CoolerSet))
                     .arg(int(s.KeyPress))
                     .arg(alarms);
    }
    return lines;
}

inline QStringList DescribeSensorModel(Quorix::TModule& module)
{
    using namespace Quorix;
    QStringList lines = DescribeModel(module);
    // Most channel lines carry no channel name, so their position ties them to a channel: the
    // order of Channels() is part of the comparison.
    for (TChannel* channel : module.Channels())
        lines += DescribeSensorChannel(*channel);
    if (auto* motion = dynamic_cast<TKMPIR*>(&module)) {
        lines << QStringLiteral("sensitivity=%1").arg(int(motion->Sensitivity()));
        // The models without the outdoor sensor keep only its zone.
        if (!motion->HasSensor())
            lines << QStringLiteral("unlisted temperature zone=%1").arg(motion->TemperatureSensor().Zone());
    }
    if (auto* controller = dynamic_cast<TKMQ14*>(&module)) {
        // Seconds are dropped, so times that differ only in seconds compare as equal. An invalid
        // time gives an empty text.
        const auto time = [](const QTime& t) { return t.toString(QStringLiteral("hh:mm")); };
        lines << QStringLiteral("controller language=%1 flags=%2%3%4%5 unit=%6 times=%7-%8 contrast=%9 day=%10/%11 night=%12/%13")
                     .arg(controller->Language())
                     .arg(controller->LowBatteryWarning())
                     .arg(controller->SyncClock())
                     .arg(controller->AlarmsEnabled())
                     .arg(controller->SyncAlarms())
                     .arg(int(controller->TemperatureUnit()))
                     .arg(time(controller->WakeupTime()), time(controller->BedTime()))
                     .arg(controller->Contrast())
                     .arg(time(controller->DayTimer().Time()))
                     .arg(controller->DayTimer().Value())
                     .arg(time(controller->NightTimer().Time()))
                     .arg(controller->NightTimer().Value());
        // The loop starts at index 0, although the first zone caption in the end-to-end test,
        // "Ground floor", belongs to index 1. The program at index 0 is therefore compared as
        // well.
        for (int n = 0; n < controller->ZonePrograms().Count(); ++n) {
            const TZoneProgram& zone = controller->ZonePrograms().GetProgram(n);
            lines << QStringLiteral("zone %1 caption=%2 location=%3%4")
                         .arg(n)
                         .arg(zone.Caption())
                         .arg(zone.Location())
                         .arg(DescribeProgramSteps(zone.ProgramSteps()));
        }
        // The sensor is named by its main address in decimal, 16 for one at 0x10. A program
        // without a sensor gives -1, which no 8-bit address can equal.
        for (const auto& program : controller->SensorPrograms())
            lines << QStringLiteral("sensor program %1 location=%2%3")
                         .arg(program->Sensor() ? program->Sensor()->MainAddress() : -1)
                         .arg(program->Location())
                         .arg(DescribeProgramSteps(program->ProgramSteps()));
    }
    return lines;
}

inline std::string DescribeSensorModelText(Quorix::TModule& module)
{
    // As one multi-line string, a mismatch in EXPECT_EQ is printed by GoogleTest as a line-by-line
    // difference.
    return DescribeSensorModel(module).join(QLatin1Char('\n')).toStdString();
}

} // namespace QuorixTest
