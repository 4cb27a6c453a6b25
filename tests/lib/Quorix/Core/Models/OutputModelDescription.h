/*
 * Renders a module model as plain text that can be compared or printed as one string. The entry
 * point starts from the lines of DescribeModel, adds one settings line per channel in the order of
 * Channels(), and ends with module-wide lines for alarms, calendar and the fields of particular
 * module types. What goes in is decided by dynamic_cast at run time, so a type that matches no
 * cast adds no fields of its own. Two small helpers give colour levels and scene lists the same
 * form for level channels and DALI channels.
 */
#pragma once

#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "support/ModelDescription.h"

#include <string>

namespace QuorixTest {

// Puts the five parts in the order level, red, green, blue, white. A level of 50 with red 5, green
// 0, blue 2 and white 0 gives "50/5/0/2/0".
inline QString DescribeColorLevel(const Quorix::TDaliColorLevel& level)
{
    return QStringLiteral("%1/%2/%3/%4/%5").arg(level.Level).arg(level.Red).arg(level.Green).arg(level.Blue).arg(level.White);
}

// Keeps the order of the list, so a scene's position in the text is its index. An empty list gives
// an empty string.
inline QString DescribeScenes(const Quorix::TDaliColorLevelList& scenes)
{
    QStringList levels;
    for (const Quorix::TDaliColorLevel& level : scenes)
        levels << DescribeColorLevel(level);
    return levels.join(QLatin1Char(' '));
}

// What DescribeModel lists, and the settings of the dimmer, LED, blind, power-supply and DALI
// models and of their channels.
inline std::string DescribeOutputModelText(Quorix::TModule& module)
{
    using namespace Quorix;
    QStringList lines = DescribeModel(module);
    // Every channel gets a line, even one that matches none of the casts below; its line then ends
    // after the colon.
    for (TChannel* channel : module.Channels()) {
        QString line = QStringLiteral("settings of %1:").arg(channel->ChannelIdx());
        // The casts are separate ifs and not an else chain: a channel that is of several of these
        // types collects each matching section, in this order.
        if (auto* dimmer = dynamic_cast<TVariableDimmer*>(channel)) {
            for (int i = 0; i < TVariableDimmer::PresetCount; ++i)
                line += QStringLiteral(" %1").arg(dimmer->GetPreset(i));
            // The int conversion puts the enum's number in the text, so renumbering the enum
            // changes the output.
            line += QStringLiteral(" curve=%1 mode=%2 delays=%3,%4 auto=%5 factor=%6")
                        .arg(int(dimmer->DimCurve()))
                        .arg(dimmer->Mode())
                        .arg(dimmer->StartDelay())
                        .arg(dimmer->SwitchOffDelay())
                        .arg(dimmer->AutoStatus())
                        .arg(dimmer->MinControlFactor());
        }
        if (auto* level = dynamic_cast<TLevelChannel*>(channel))
            line += QStringLiteral(" levels=%1-%2 fade=%3 voltage=%4 visible=%5 scenes=%6")
                        .arg(level->MinimumLevel())
                        .arg(level->MaximumLevel())
                        .arg(level->FadeTimeRate().Value())
                        .arg(level->MinimumControlVoltage())
                        .arg(level->Visible())
                        .arg(DescribeScenes(level->Scenes()));
        if (auto* dim = dynamic_cast<TDimChannel*>(channel))
            line += QStringLiteral(" device=%1").arg(dim->DeviceType());
        if (auto* blind = dynamic_cast<TBlind_V2*>(channel))
            line += QStringLiteral(" timeout=%1 delays=%2,%3 slats=%4 mode=%5")
                        .arg(blind->Timeout())
                        .arg(blind->UnwindDelay())
                        .arg(blind->CollapseDelay())
                        .arg(blind->SlatsRotateTime())
                        .arg(int(blind->Mode()));
        if (auto* alarm = dynamic_cast<TPSUAlarm*>(channel)) {
            const TAlarmSettings& s = alarm->Settings();
            line += QStringLiteral(" supply=%1 enabled=%2 unit=%3 type=%4 levels=%5,%6 interval=%7")
                        .arg(int(alarm->Channel()))
                        .arg(s.Enabled())
                        .arg(int(s.AlarmUnit()))
                        .arg(int(s.AlarmType()))
                        .arg(s.ActivationLevel())
                        .arg(s.DeactivationLevel())
                        .arg(s.Interval());
        }
        if (auto* dali = dynamic_cast<TDaliChannel*>(channel)) {
            QStringList links;
            for (int link : dali->Links())
                links << QString::number(link);
            // The five single arg calls fill %1 to %5, lowest number first. The last call fills %6
            // to %9 in one pass, so text put in for one of them is not searched for further place
            // markers.
            line += QStringLiteral(" type=%1 device=%2 levels=%3-%4 fade=%5 on=%6 failure=%7 links=%8 scenes=%9")
                        .arg(int(dali->DaliType()))
                        .arg(int(dali->DeviceType()))
                        .arg(dali->MinimumLevel())
                        .arg(dali->MaximumLevel())
                        .arg(dali->FadeTimeRate().Value())
                        .arg(DescribeColorLevel(dali->PowerOnLevel()), DescribeColorLevel(dali->SystemFailureLevel()),
                             links.join(QLatin1Char(',')), DescribeScenes(dali->Scenes()));
        }
        lines << line;
    }
    // A cast from TModule to an interface gives null when the module's class does not implement
    // it, and the alarm lines are then left out.
    if (auto* alarms = dynamic_cast<IAlarms*>(&module))
        for (TAlarm* alarm : {&alarms->GetAlarm1(), &alarms->GetAlarm2()})
            lines << QStringLiteral("alarm enabled=%1 global=%2 %3+%4 %5+%6")
                         .arg(alarm->Enabled())
                         .arg(alarm->Global())
                         .arg(alarm->WakeUpTime().Time().toString(QStringLiteral("hh:mm")))
                         .arg(alarm->WakeUpTime().Offset())
                         .arg(alarm->BedTime().Time().toString(QStringLiteral("hh:mm")))
                         .arg(alarm->BedTime().Offset());
    if (auto* calendar = dynamic_cast<ISolarCalendar*>(&module)) {
        const TSolarCalendar& c = calendar->GetSolarCalendar();
        QString cycles;
        // Each cycle brings its own leading space, which is why %2 and %3 stand together in the
        // line below; with no cycles the line ends after the sunset value.
        for (int k = 0; k < c.Count(); ++k)
            cycles += QStringLiteral(" %1-%2").arg(c.GetCycle(k).Sunrise().toString(QStringLiteral("hh:mm")),
                                                   c.GetCycle(k).Sunset().toString(QStringLiteral("hh:mm")));
        lines << QStringLiteral("calendar sunrise=%1 sunset=%2%3").arg(c.Sunrise()).arg(c.Sunset()).arg(cycles);
    }
    if (auto* var = dynamic_cast<TKMVAR*>(&module))
        lines << QStringLiteral("dim speed=%1").arg(int(var->DimSpeed()));
    if (auto* led = dynamic_cast<TKMQ06_20*>(&module)) {
        QString palettes;
        for (int i = 0; i < led->GetColorPalettes().Count(); ++i) {
            const TColorPalette& p = led->GetColorPalettes().Item(i);
            palettes += QStringLiteral(" %1/%2/%3/%4").arg(p.Red()).arg(p.Green()).arg(p.Blue()).arg(p.White());
        }
        lines << QStringLiteral("rgb=%1 rgbw=%2 palettes%3").arg(led->RGBEnabled()).arg(led->RGBWEnabled()).arg(palettes);
    }
    if (auto* blinds = dynamic_cast<TKMQ76*>(&module))
        lines << QStringLiteral("offsets=%1,%2 feedback=%3")
                     .arg(blinds->SunriseOffset())
                     .arg(blinds->SunsetOffset())
                     .arg(blinds->LedFeedback());
    if (auto* blinds = dynamic_cast<TKMQ76_V2*>(&module))
        lines << QStringLiteral("feedback=%1").arg(blinds->LedFeedback());
    if (auto* psu = dynamic_cast<TKMQ04_20*>(&module))
        lines << QStringLiteral("rated=%1,%2,%3,%4 interval=%5")
                     .arg(psu->Psu1Voltage())
                     .arg(psu->Psu1Wattage())
                     .arg(psu->Psu2Voltage())
                     .arg(psu->Psu2Wattage())
                     .arg(psu->GetAutoSendInterval());
    if (auto* dali = dynamic_cast<TDali*>(&module))
        lines << QStringLiteral("power supply=%1 substitute=%2")
                     .arg(dali->PowerSupplyEnabled())
                     .arg(dali->SubstituteGoToLastActiveLevelEnabled());
    // Lines are parted by a newline with none after the last; toStdString encodes the text as
    // UTF-8.
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace QuorixTest
