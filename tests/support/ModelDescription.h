/*
 * Turns a module model into lines of text: module fields first, then each channel followed by its
 * links and kept records, then alarms, calendar, program steps and clock. Optional parts are found
 * by casting the module or channel to a capability interface; where the cast gives null, the part
 * leaves no trace in the text, so a missing capability shows as a difference too.
 * DescribeModelText joins the same lines into one string.
 */
#pragma once

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/PushButtonSettings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <QStringList>

#include <string>

namespace QuorixTest {

// Everything a module model holds apart from its bus addresses, one line per item, so that two
// models compare as a whole: module fields, every channel with its settings (as far as its
// capability interfaces show them), its own links (sorted) and kept records, and programs and
// clock.
inline QStringList DescribeModel(Quorix::TModule& module)
{
    using namespace Quorix;
    QStringList lines;
    // Only hours and minutes come out, so times that differ in seconds compare as equal; an
    // invalid time gives an empty text.
    const auto time = [](const QTime& t) { return t.toString(QStringLiteral("hh:mm")); };
    // The build is padded to four hex digits: 0x2A comes out as 002a.
    lines << QStringLiteral("module type=%1 build=%2 serial=%3 caption=%4 layer=%5 terminator=%6")
                 .arg(int(module.TypeId()))
                 .arg(module.Build(), 4, 16, QLatin1Char('0'))
                 .arg(module.Serial())
                 .arg(module.Caption())
                 .arg(module.Layer())
                 .arg(module.Terminator());
    if (auto* delay = dynamic_cast<IModuleLongPressedDelay*>(&module))
        lines << QStringLiteral("long pressed delay=%1").arg(int(delay->GetLongPressedDelay()));
    for (TChannel* channel : module.Channels()) {
        // The channel's line is put together in steps: the parts below append to it where the
        // channel has the capability, and it joins the list only when complete.
        QString line = QStringLiteral("channel idx=%1 id=%2 internal=%3 type=%4 options=%5 caption=%6 default=%7 limit=%8/%9")
                           .arg(channel->ChannelIdx())
                           .arg(channel->Id())
                           .arg(channel->InternalId())
                           .arg(int(channel->GetChannelType()))
                           .arg(channel->Options().Bits())
                           .arg(channel->GetCaption(), channel->DefaultCaption())
                           .arg(int(channel->Actions().LimitType()))
                           .arg(channel->Actions().Limit());
        if (auto* inverted = dynamic_cast<IInverted*>(channel))
            line += QStringLiteral(" inverted=%1").arg(inverted->GetInverted());
        if (auto* responseTime = dynamic_cast<IResponseTime*>(channel))
            line += QStringLiteral(" response=%1").arg(int(responseTime->GetResponseTime()));
        // The nine values stand without names, so a difference is read by position: the eighth is
        // MultiModeFrom, the ninth MultiModeTo.
        if (auto* settings = dynamic_cast<IPushButtonSettings*>(channel)) {
            const TPushButtonSettings& s = settings->GetPushButtonSettings();
            line += QStringLiteral(" settings=%1,%2,%3,%4,%5,%6,%7,%8,%9")
                        .arg(s.Backlight)
                        .arg(int(s.FeedbackMode))
                        .arg(s.FeedbackTypes.Bits())
                        .arg(s.ProgramStepsEnabled)
                        .arg(s.Locked)
                        .arg(s.AutoReset)
                        .arg(int(s.Mode))
                        .arg(s.MultiModeFrom)
                        .arg(s.MultiModeTo);
        }
        // The channel's line goes in before its links and records, which don't name their channel;
        // they belong to the channel line above them.
        lines << line;
        // The links in a fixed order: some tables keep them grouped by number and address.
        QStringList links;
        // A link counts only where this very channel object is its subject; others in the list are
        // passed over. A link without an initiator gets -1 for both address and number instead of
        // following a null pointer.
        for (const TChannelAction* link : channel->Actions())
            if (&link->Subject() == channel)
                links << QStringLiteral("  link %1.%2 number=%3 p=%4,%5,%6,%7 release=%8")
                             .arg(link->Initiator() ? link->Initiator()->Address() : -1, 2, 16, QLatin1Char('0'))
                             .arg(link->Initiator() ? link->Initiator()->Id() : -1)
                             .arg(link->Id())
                             .arg(link->P1())
                             .arg(link->P2())
                             .arg(link->P3())
                             .arg(link->P4())
                             .arg(link->ExecuteOnRelease());
        // The order is that of the text, so number=10 comes before number=2 for the same
        // initiator; that does no harm, as both models are sorted alike.
        links.sort();
        lines += links;
        // Records are not sorted: the same records kept in another order count as a difference.
        // Their bytes are written as hex, so 0x0A 0xFF becomes 0aff.
        for (const TUnresolvedAction& record : channel->Actions().Unresolved())
            lines << QStringLiteral("  kept table=%1 number=%2 at=%3 bytes=%4")
                         .arg(record.Table)
                         .arg(record.Id)
                         .arg(record.Position)
                         .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(record.Bytes.data()),
                                                             qsizetype(record.Bytes.size())).toHex()));
    }
    if (auto* programs = dynamic_cast<IPrograms*>(&module)) {
        TProgramCollection& collection = programs->GetProgramCollection();
        // Alarms are fetched by 0 and 1 but named 1 and 2 in the text.
        for (int a = 0; a < 2; ++a) {
            const TAlarm& alarm = collection.GetAlarm(a);
            lines << QStringLiteral("alarm %1 enabled=%2 global=%3 %4-%5")
                         .arg(a + 1)
                         .arg(alarm.Enabled())
                         .arg(alarm.Global())
                         .arg(time(alarm.WakeUpTime().Time()), time(alarm.BedTime().Time()));
        }
        const TSolarCalendar& calendar = collection.SolarCalendar();
        QString cycles;
        // Each cycle brings its own leading blank, such as " 06:00-20:00", which is why %3 follows
        // %2 without one below.
        for (int k = 0; k < calendar.Count(); ++k)
            cycles += QStringLiteral(" %1-%2").arg(time(calendar.GetCycle(k).Sunrise()), time(calendar.GetCycle(k).Sunset()));
        lines << QStringLiteral("calendar sunrise=%1 sunset=%2%3").arg(calendar.Sunrise()).arg(calendar.Sunset()).arg(cycles);
        // Steps keep the order of the collection, so a changed order shows as a difference. A step
        // without a channel gets -1. Qt reads %10 and %11 as two-digit markers, not as %1 with a
        // digit after it.
        for (const auto& step : collection.ProgramSteps())
            lines << QStringLiteral("step channel=%1 action=%2 time=%3 base=%4 offset=%5 recurrence=%6/%7/%8/%9 program=%10 enabled=%11")
                         .arg(step->Channel() ? step->Channel()->ChannelIdx() : -1)
                         .arg(step->ActionIndex())
                         .arg(time(step->Time()))
                         .arg(int(step->TimeBase()))
                         .arg(step->RelativeTime())
                         .arg(int(step->Recurrence()))
                         .arg(int(step->WeeklyRecurrence()))
                         .arg(int(step->MonthlyRecurrence()))
                         .arg(step->DayOfMonth())
                         .arg(int(step->Progrm()))
                         .arg(step->Enabled());
    }
    // The clock's date and time are left out; of it, just the daylight saving setting is
    // described.
    if (auto* clock = dynamic_cast<ITime*>(&module))
        lines << QStringLiteral("daylight saving=%1").arg(clock->GetTimeCollection().DaylightSavigns());
    return lines;
}

// The description as one text, for comparisons that show the lines that differ.
inline std::string DescribeModelText(Quorix::TModule& module)
{
    // The conversion gives UTF-8, so captions with characters beyond ASCII stay distinct.
    return DescribeModel(module).join(QLatin1Char('\n')).toStdString();
}

} // namespace QuorixTest
