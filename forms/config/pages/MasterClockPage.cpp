/*
 * Binds the master-clock role and the daily update time of a module to a page. The role is bound
 * to be written at once, and a click on it then runs the advice, reloads the box and refreshes the
 * page's state. The time is shown in two spin boxes that UpdateTimeCodec joins into one value for
 * a single row.
 */
#include "forms/config/pages/MasterClockPage.h"

#include "forms/config/dialogs/MasterClockAdvice.h"
#include "forms/config/framework/PageRows.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>

namespace Quorix {

namespace {

constexpr TTextContext ClockText("MasterClockFrame");

QSpinBox* TimeSpin(const char* name, int maximum)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, maximum);
    return spin;
}

// The daily update time as its hour and minute.
TRowCodec UpdateTimeCodec(QSpinBox& hour, QSpinBox& minute)
{
    return {.Show =
                [&hour, &minute](const QVariant& value) {
                    const QTime time = value.toTime();
                    // Without the blockers, loading a time would count as an edit, and the first
                    // setValue would report a new hour paired with the old minute.
                    const QSignalBlocker quietHour(hour);
                    const QSignalBlocker quietMinute(minute);
                    hour.setValue(time.hour());
                    minute.setValue(time.minute());
                },
            .Read = [&hour, &minute] { return QVariant(QTime(hour.value(), minute.value(), 0)); },
            .Watch =
                [&hour, &minute](const std::function<void()>& edited) {
                    // Either box reports an edit of the whole time. Seconds are not kept: 07:30:45
                    // shows as 7 and 30 and reads back as 07:30:00.
                    for (QSpinBox* spin : {&hour, &minute})
                        QObject::connect(spin, &QSpinBox::valueChanged, spin, edited);
                }};
}

} // namespace

TMasterClockFrame::TMasterClockFrame(QWidget* parent) : TBoundPart(parent)
{
    setObjectName(QStringLiteral("TMasterClockFrame"));
}

void TMasterClockFrame::BindFields()
{
    // The bindings below hold a reference to this clock, so it has to outlive them.
    TMasterClock& clock = GetInterface<IMasterClock>(Module()).GetMasterClock();
    TPageRows rows(*this, Binder());
    layout()->setContentsMargins(0, 0, 0, 0);
    TPageRows group = rows.Group(nullptr, ClockText("Master clock"));
    TPageRow enabled =
        group.Flag("chkMasterClockEnabled", ClockText("Enabled"),
                   Prop(clock, &TMasterClock::IsMasterClock, &TMasterClock::SetIsMasterClock))
            .AtOnce();
    // The role is in the model as soon as it is clicked: the advice then sees the installation as it is.
    connect(static_cast<QCheckBox*>(enabled.Control()), &QCheckBox::clicked, this, [this, &field = enabled.Field()] {
        AdviseMasterClock(this, *Module());
        // Runs after the advice, so that the box shows the role as the model holds it by then.
        field.Reload();
        UpdateActions();
    });

    auto* hour = TimeSpin("txtHour", 23);
    auto* minute = TimeSpin("txtMinute", 59);
    auto* time = new QWidget;
    auto* line = new QHBoxLayout(time);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(hour);
    line->addWidget(new QLabel(ClockText("h")));
    line->addWidget(minute);
    line->addWidget(new QLabel(ClockText("min.")));
    group
        .Compound(ClockText("Update the time on the bus every day at"), time, UpdateTimeCodec(*hour, *minute),
                  {[&clock] { return QVariant(clock.UpdateTime()); },
                   [&clock](const QVariant& value) { clock.SetUpdateTime(value.toTime()); }})
        .Present(clock.HasUpdateTime())
        .EnabledWhen([&clock] { return clock.IsMasterClock(); });
    // The counterpart of the time row: HasUpdateTime decides which of the two the user sees.
    group.Note(ClockText("Every 17 hours, the clock of all modules is synchronized with the master clock."),
               "lblEvery17Hours")
        ->setVisible(!clock.HasUpdateTime());
    rows.StretchBelow();
}

} // namespace Quorix
