/*
 * Provides two modal editors for scheduled steps, one for a thermostat program and one for
 * simulated button presses. TProgramStepDialog is loaded through Accept and written back through
 * Apply, so its caller decides when the step changes. TTimerStepDialog instead loads from its step
 * in the constructor and writes to that same step when it is accepted. Both share the schedule
 * list, in which the position of a text is the recurrence number, and both stay open while
 * SayTimeTypedOtherwise returns true.
 */
#include "forms/config/dialogs/OlderStepDialogs.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/TimeBox.h"
#include "forms/config/framework/FieldBinder.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const OlderContext = "ProgramStepDialog";
const char* const TimerContext = "TimerStepDialog";

// The days in the context of the dialog that shows them. Both dialogs show the same days; the second column
// only lists them in the timer dialog's context for the translation files.
QStringList ScheduleDays(const char* context)
{
    // The order is part of the data: a row's position is later cast to a recurrence, from 0 for
    // Monday through 7 for Weekend to 10 for "Every day". Moving or inserting a row would change
    // what a stored step means.
    static const char* const days[][2] = {
        {QT_TRANSLATE_NOOP(OlderContext, "Monday"), QT_TRANSLATE_NOOP(TimerContext, "Monday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Tuesday"), QT_TRANSLATE_NOOP(TimerContext, "Tuesday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Wednesday"), QT_TRANSLATE_NOOP(TimerContext, "Wednesday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Thursday"), QT_TRANSLATE_NOOP(TimerContext, "Thursday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Friday"), QT_TRANSLATE_NOOP(TimerContext, "Friday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Saturday"), QT_TRANSLATE_NOOP(TimerContext, "Saturday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Sunday"), QT_TRANSLATE_NOOP(TimerContext, "Sunday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Weekend"), QT_TRANSLATE_NOOP(TimerContext, "Weekend")},
        {QT_TRANSLATE_NOOP(OlderContext, "Weekday"), QT_TRANSLATE_NOOP(TimerContext, "Weekday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Monday..Saturday"), QT_TRANSLATE_NOOP(TimerContext, "Monday..Saturday")},
        {QT_TRANSLATE_NOOP(OlderContext, "Every day"), QT_TRANSLATE_NOOP(TimerContext, "Every day")},
    };
    QStringList texts;
    // The first column serves both contexts because the source texts are equal; only the context
    // passed to Tr differs.
    for (const auto& day : days)
        texts << Tr(context, day[0]);
    return texts;
}

QComboBox* ScheduleCombo(const QStringList& days)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("cbSchedule"));
    std::vector<TChoice> choices;
    // Stores the position as the item's data, which is what SelectChoice looks for and what the
    // dialogs read back. The timer dialog appends "Never", which therefore gets 11.
    for (int i = 0; i < days.size(); ++i)
        choices.push_back({days[i], i});
    FillChoices(*combo, choices);
    return combo;
}

} // namespace

TProgramStepDialog::TProgramStepDialog(QWidget* owner, const TKMQ14& controller)
    : QDialog(owner), FController(controller), FMode(new QButtonGroup(this)),
      FSchedule(ScheduleCombo(ScheduleDays(OlderContext))), FTimeMode(new QComboBox),
      FTime(NamedTimeBox(QStringLiteral("txtTime"))),
      FRelativeTime(new QSpinBox), FRelativePart(new QWidget)
{
    setObjectName(QStringLiteral("TProgramStepDialog"));
    setWindowTitle(Tr(OlderContext, "Program Steps Settings"));
    FTimeMode->setObjectName(QStringLiteral("cbTimeMode"));
    FRelativeTime->setObjectName(QStringLiteral("txtRelativeTime"));
    // Offsets run from four hours before to four hours after, in minutes; the arrows move by a
    // quarter of an hour, but other values can be typed.
    FRelativeTime->setRange(-240, 240);
    FRelativeTime->setSingleStep(15);
    FillChoices(*FTimeMode, {{Tr(OlderContext, "Fixed time"), int(TProgramStepTimeMode::tmAbsolute)},
                             {Tr(OlderContext, "Wakeup time"), int(TProgramStepTimeMode::tmWakeUpTime)},
                             {Tr(OlderContext, "Bedtime"), int(TProgramStepTimeMode::tmBedTime)}});

    auto* modes = new QHBoxLayout;
    const std::pair<const char*, TSensorMode> buttons[] = {{QT_TRANSLATE_NOOP(OlderContext, "Comfort"), TSensorMode::smComfort},
                                                           {QT_TRANSLATE_NOOP(OlderContext, "Day"), TSensorMode::smDay},
                                                           {QT_TRANSLATE_NOOP(OlderContext, "Night"), TSensorMode::smNight},
                                                           {QT_TRANSLATE_NOOP(OlderContext, "Safe"), TSensorMode::smSafe}};
    for (const auto& [text, mode] : buttons) {
        auto* button = new QToolButton;
        button->setText(Tr(OlderContext, text));
        // Built from the untranslated text, so the object name is the same in every language.
        button->setObjectName(QStringLiteral("btn") + QLatin1String(text));
        button->setCheckable(true);
        // The mode doubles as the button's id, so Accept can find the button by mode and Apply can
        // cast checkedId back to a mode.
        FMode->addButton(button, int(mode));
        modes->addWidget(button);
    }
    modes->addStretch();
    auto* form = new QFormLayout;
    form->addRow(Tr(OlderContext, "Mode to switch to:"), modes);
    form->addRow(Tr(OlderContext, "On which day(s)?"), FSchedule);
    form->addRow(Tr(OlderContext, "At what time?"), FTimeMode);
    // The spin box and its two labels sit in one widget, so ShowRelativeTime can show or hide them
    // together.
    auto* relative = new QHBoxLayout(FRelativePart);
    relative->setContentsMargins(0, 0, 0, 0);
    relative->addWidget(new QLabel(Tr(OlderContext, "+-")));
    relative->addWidget(FRelativeTime);
    relative->addWidget(new QLabel(Tr(OlderContext, "min.")));
    auto* at = new QHBoxLayout;
    at->addWidget(FTime);
    at->addWidget(FRelativePart);
    at->addStretch();
    form->addRow(Tr(OlderContext, "At:"), at);
    auto* page = new QWidget;
    page->setLayout(form);
    auto* tabs = new QTabWidget;
    tabs->addTab(page, Tr(OlderContext, "Program Step"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(CreateOkCancelRow(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Starting values for a step that is not loaded through Accept. The group is exclusive, so
    // with one button checked from the start there is always a mode for Apply to read.
    FMode->button(int(TSensorMode::smComfort))->setChecked(true);
    FTime->setTime(QTime::currentTime());
    SelectChoice(*FSchedule, int(TWeeklyRecurrence::wrEveryDay));
    FRelativeTime->setValue(15);
    ShowRelativeTime();
    // The activated signal comes only from the user's own choice, not from SelectChoice, so
    // loading a step does not run TimeModeChosen.
    connect(FTimeMode, &QComboBox::activated, this, [this] { TimeModeChosen(); });
}

void TProgramStepDialog::TimeModeChosen()
{
    // The combo also reports the item already chosen: that keeps the time the user set.
    const auto mode = TProgramStepTimeMode(FTimeMode->currentData().toInt());
    if (mode == FShownMode)
        return;
    // Remembered so that the next activation can tell a real change from the same item picked
    // again.
    FShownMode = mode;
    ShowTimeOf(mode);
    ShowRelativeTime();
}

// Replaces the time in the box with the one that belongs to the mode: the controller's wake-up
// time or bedtime, or the present time for a fixed time.
void TProgramStepDialog::ShowTimeOf(TProgramStepTimeMode mode)
{
    switch (mode) {
    case TProgramStepTimeMode::tmWakeUpTime:
        FTime->setTime(FController.WakeupTime());
        break;
    case TProgramStepTimeMode::tmBedTime:
        FTime->setTime(FController.BedTime());
        break;
    default:
        FTime->setTime(QTime::currentTime());
        break;
    }
}

// An offset has meaning only relative to wake-up time or bedtime, so it is hidden for a fixed
// time.
void TProgramStepDialog::ShowRelativeTime()
{
    FRelativePart->setVisible(FTimeMode->currentData().toInt() != int(TProgramStepTimeMode::tmAbsolute));
}

// Loads the dialog from a step. The time mode is selected first because the source of the time and
// the visibility of the offset both depend on it.
void TProgramStepDialog::Accept(const TProgramStep& step)
{
    FMode->button(int(step.TargetMode()))->setChecked(true);
    SelectChoice(*FTimeMode, int(step.TimeMode()));
    FShownMode = TProgramStepTimeMode(FTimeMode->currentData().toInt());
    // Only a fixed time comes from the step; the other modes show the controller's current time
    // for that mode, whatever time the step holds.
    if (FShownMode == TProgramStepTimeMode::tmAbsolute)
        FTime->setTime(step.Time());
    else
        ShowTimeOf(FShownMode);
    // Drops bit 7 before looking up the row: 0x8A becomes 0x0A, which is row 10, "Every day".
    SelectChoice(*FSchedule, int(step.Recurrence()) & 0x7F);
    FRelativeTime->setValue(step.RelativeTime());
    ShowRelativeTime();
}

// Copies the dialog into the step without closing anything. The offset is written in every mode,
// even when its field is hidden.
void TProgramStepDialog::Apply(TProgramStep& step) const
{
    step.SetTargetMode(TSensorMode(FMode->checkedId()));
    // Cuts the time to whole minutes, since the box may have been filled from the current time:
    // 07:30:45 is stored as 07:30:00.
    step.SetTime(QTime(FTime->time().hour(), FTime->time().minute()));
    step.SetTimeMode(TProgramStepTimeMode(FTimeMode->currentData().toInt()));
    // With no row selected the step keeps the recurrence it had.
    if (FSchedule->currentIndex() >= 0)
        step.SetRecurrence(TWeeklyRecurrence(FSchedule->currentData().toInt()));
    step.SetRelativeTime(FRelativeTime->value());
}

void TProgramStepDialog::accept()
{
    if (!SayTimeTypedOtherwise(*this))
        QDialog::accept();
}

// Keeps a reference to the step, which must outlive the dialog; the step is only read here.
TTimerStepDialog::TTimerStepDialog(QWidget* owner, const TModule& module, TTimerStep& step)
    : QDialog(owner), FStep(step),
      FSchedule(ScheduleCombo(ScheduleDays(TimerContext) << Tr(TimerContext, "Never"))),
      FTime(NamedTimeBox(QStringLiteral("txtTime"))),
      FButtons(new QListWidget)
{
    setObjectName(QStringLiteral("TTimerStepDialog"));
    setWindowTitle(Tr(TimerContext, "Timer Step"));
    FButtons->setObjectName(QStringLiteral("lstButtons"));
    auto* schedule = new QGroupBox(Tr(TimerContext, "Schedule"));
    auto* rows = new QFormLayout(schedule);
    rows->addRow(Tr(TimerContext, "Day:"), FSchedule);
    rows->addRow(Tr(TimerContext, "Time:"), FTime);
    for (int i = 0; i < module.Channels().Count(); ++i) {
        auto* row = new QListWidgetItem(module.Channels().Item(i)->GetFullCaption(), FButtons);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Row, channel and bit share one number, so a mask of 5 checks rows 0 and 2. The test on i
        // keeps the lookup within the eight bits that accept writes.
        row->setCheckState(i < 8 && (step.Buttons() >> i) & 1 ? Qt::Checked : Qt::Unchecked);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(schedule);
    layout->addWidget(new QLabel(Tr(TimerContext, "Simulate presses for these buttons:")));
    layout->addWidget(FButtons);
    layout->addLayout(CreateOkCancelRow(*this));
    SelectChoice(*FSchedule, int(step.Recurrence()));
    FTime->setTime(step.Time());
}

// The time is checked before anything is written, so a refused or cancelled dialog leaves the step
// as it was.
void TTimerStepDialog::accept()
{
    if (SayTimeTypedOtherwise(*this))
        return;
    // Rebuilt from zero, so a bit without a checked row ends up clear. Rows 1 and 3 checked give 2
    // | 8 = 10.
    uint8_t buttons = 0;
    for (int i = 0; i < FButtons->count() && i < 8; ++i)
        if (FButtons->item(i)->checkState() == Qt::Checked)
            buttons |= uint8_t(1u << i);
    if (FSchedule->currentIndex() >= 0)
        FStep.SetRecurrence(TTimerStepRecurrence(FSchedule->currentData().toInt()));
    FStep.SetTime(QTime(FTime->time().hour(), FTime->time().minute()));
    FStep.SetButtons(buttons);
    QDialog::accept();
}

} // namespace Quorix
