/*
 * Builds the form for one program step, loads a step into it and writes the controls back. The
 * caller first supplies channels and actions, because CopySettingsFrom looks up the step's channel
 * and action number among them; ApplySettingsTo then reads the controls into a step. The
 * recurrence mode decides which time bases are offered, and the time base decides which time
 * control is shown, so a change of mode refills the time base list before ApplyTimeBaseRule runs.
 * Choices made by code do not emit the clicked and activated signals used here, so methods that
 * set controls call these rules themselves.
 */
#include "forms/config/dialogs/ProgramStepDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/TimeBox.h"
#include "forms/config/framework/FieldBinder.h"
#include "forms/config/rules/ProgramStepTexts.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Exception.h"
#include "Quorix/ProgramStepActions/Action.h"
#include "Quorix/ProgramStepActions/ActionMap.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const StepDialogContext = "ProgramStepDialog_V2";

// The weekly radio buttons carry their TWeeklyRecurrence as group id; "Every " + day one that no
// recurrence has (never -1: a button group numbers a button added with -1 itself).
constexpr int EveryChosenDay = 100;

// Pairs each text with a consecutive number: two texts with firstValue 1 get the values 1 and 2.
// The order of the texts thus fixes the values read back from a list.
std::vector<TChoice> NumberedChoices(const QStringList& texts, int firstValue = 0)
{
    std::vector<TChoice> choices;
    for (int i = 0; i < texts.size(); ++i)
        choices.push_back({texts[i], firstValue + i});
    return choices;
}

// The combo has no parent until a layout of the dialog takes it in.
QComboBox* NamedCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

QRadioButton* NamedRadio(const char* name, const QString& text)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

} // namespace

// The controls are made in the initialiser list without a parent and adopted by the layouts below.
// Lists and first choices are set before the signals are connected, so filling them runs no
// handler.
TProgramStepDialog_V2::TProgramStepDialog_V2(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      FAlarm1(std::make_unique<TAlarm>()), FAlarm2(std::make_unique<TAlarm>()),
      FWeekly(NamedRadio("chkRecursWeekly", Tr(StepDialogContext, "Weekly"))),
      FMonthly(NamedRadio("chkRecursMonthly", Tr(StepDialogContext, "Monthly/Yearly"))), FSchedule(new QStackedWidget),
      FWeekDays(new QButtonGroup(this)), FDayOfWeek(NamedCombo("cbDayOfWeek")), FDayOfMonth(NamedCombo("cbDayOfMonth")),
      FMonth(NamedCombo("cbMonthlySchedule")), FTimeBase(NamedCombo("cbTimeBase")),
      FTime(NamedTimeBox(QStringLiteral("txtTime"))),
      FRelativeTime(NamedCombo("cbRelativeTime")), FAction(NamedCombo("cbAction")), FSubject(NamedCombo("cbSubject")),
      FProgram(NamedCombo("cbProgram"))
{
    setObjectName(QStringLiteral("TProgramStepDialog_V2"));
    setWindowTitle(Tr(StepDialogContext, "Program Step Settings"));
    FSchedule->setObjectName(QStringLiteral("nbSchedule"));
    // This time stays until a fixed-time step is loaded, an alarm-based time base is applied or
    // the user types another.
    FTime->setTime(QTime(7, 0));

    // Recurrence.
    auto* recurrence = new QGroupBox(Tr(StepDialogContext, "Recurrence"));
    auto* recurrenceRows = new QVBoxLayout(recurrence);
    auto* modes = new QHBoxLayout;
    modes->addWidget(FWeekly);
    modes->addWidget(FMonthly);
    modes->addStretch();
    recurrenceRows->addLayout(modes);
    auto* weekly = new QWidget;
    auto* weeklyRows = new QVBoxLayout(weekly);
    auto* everyDay = NamedRadio("chkEveryDay", Tr(StepDialogContext, "Every day"));
    auto* everyWeek = NamedRadio("chkEveryWeek", Tr(StepDialogContext, "Every "));
    FWeekDays->addButton(everyDay, int(TWeeklyRecurrence::wrEveryDay));
    FWeekDays->addButton(NamedRadio("chkEveryWeekend", Tr(StepDialogContext, "Every weekend (saturday and sunday)")),
                         int(TWeeklyRecurrence::wrWeekend));
    FWeekDays->addButton(everyWeek, EveryChosenDay);
    FWeekDays->addButton(NamedRadio("chkEveryWorkingDay", Tr(StepDialogContext, "Every working day (monday to friday)")),
                         int(TWeeklyRecurrence::wrWorkingDay));
    FWeekDays->addButton(NamedRadio("chkEveryDayExceptSunday", Tr(StepDialogContext, "Every day except sunday")),
                         int(TWeeklyRecurrence::wrEveryDayExceptSunday));
    // The group returns its buttons in the order they were added, so that order is also the order
    // of the rows; only "Every " shares its row with the day list.
    for (QAbstractButton* button : FWeekDays->buttons()) {
        if (button != everyWeek) {
            weeklyRows->addWidget(button);
            continue;
        }
        auto* line = new QHBoxLayout;
        line->addWidget(everyWeek);
        line->addWidget(FDayOfWeek);
        line->addStretch();
        weeklyRows->addLayout(line);
    }
    // Monday is entry 0 and Sunday entry 6. ApplySettingsTo casts the entry's number straight to
    // TWeeklyRecurrence, so the order must follow that enumeration.
    FillChoices(*FDayOfWeek, NumberedChoices({Tr(StepDialogContext, "Monday"), Tr(StepDialogContext, "Tuesday"),
                                              Tr(StepDialogContext, "Wednesday"), Tr(StepDialogContext, "Thursday"),
                                              Tr(StepDialogContext, "Friday"), Tr(StepDialogContext, "Saturday"),
                                              Tr(StepDialogContext, "Sunday")}));
    everyDay->setChecked(true);
    auto* monthly = new QWidget;
    auto* monthlyRow = new QHBoxLayout(monthly);
    monthlyRow->addWidget(new QLabel(Tr(StepDialogContext, "Every ")));
    monthlyRow->addWidget(FDayOfMonth);
    monthlyRow->addWidget(new QLabel(Tr(StepDialogContext, "of")));
    monthlyRow->addWidget(FMonth);
    monthlyRow->addStretch();
    // The month is filled and chosen before the days, because FillDaysOfMonth takes the number of
    // days from the selected month.
    FillChoices(*FMonth, NumberedChoices(MonthTexts()));
    SelectChoice(*FMonth, int(TMonthlyRecurrence::mrEveryMonth));
    FillDaysOfMonth(0);
    // Page 0 is weekly and page 1 monthly; SetRecurrenceMode and CopySettingsFrom rely on this
    // order.
    FSchedule->addWidget(weekly);
    FSchedule->addWidget(monthly);
    recurrenceRows->addWidget(FSchedule);
    // Has to come before BuildTimeBaseList below, which reads this button to decide how many time
    // bases to offer.
    FWeekly->setChecked(true);

    // Execution time.
    auto* execution = new QGroupBox(Tr(StepDialogContext, "Execution time"));
    // A row in a column: a line under the time stands in the group, just under the time.
    auto* executionRow = new QHBoxLayout;
    (new QVBoxLayout(execution))->addLayout(executionRow);
    executionRow->addWidget(FTimeBase, 1);
    executionRow->addWidget(FTime);
    executionRow->addWidget(FRelativeTime);
    std::vector<TChoice> relative;
    // Each entry carries the converted relative time, not its position, and ApplySettingsTo stores
    // that value in the step.
    for (int index = 0; index < 32; ++index)
        relative.push_back({RelativeTimeText(RelativeTimeOfIndex(index)), RelativeTimeOfIndex(index)});
    FillChoices(*FRelativeTime, relative);
    SelectChoice(*FRelativeTime, 0);

    auto* what = new QFormLayout;
    what->addRow(Tr(StepDialogContext, "Action:"), FAction);
    what->addRow(Tr(StepDialogContext, "Channel:"), FSubject);
    auto* program = new QGroupBox(Tr(StepDialogContext, "Program"));
    auto* programRow = new QFormLayout(program);
    programRow->addRow(Tr(StepDialogContext, "Active for program:"), FProgram);
    // The first program name is left out and numbering starts at 1, so each entry's value is still
    // its position in ProgramNames().
    FillChoices(*FProgram, NumberedChoices(ProgramNames().mid(1), 1));

    auto* page = new QWidget;
    auto* pageRows = new QVBoxLayout(page);
    pageRows->addWidget(recurrence);
    pageRows->addWidget(execution);
    pageRows->addLayout(what);
    pageRows->addWidget(program);
    auto* tabs = new QTabWidget;
    tabs->addTab(page, Tr(StepDialogContext, "Program Step"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(CreateOkCancelRow(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    BuildTimeBaseList();
    ApplyTimeBaseRule();
    // The signal is clicked, not toggled: when CopySettingsFrom checks a button, the time base is
    // not reset behind its back.
    connect(FWeekly, &QRadioButton::clicked, this, [this] { SetRecurrenceMode(false); });
    connect(FMonthly, &QRadioButton::clicked, this, [this] { SetRecurrenceMode(true); });
    connect(FTimeBase, &QComboBox::activated, this, [this] { ApplyTimeBaseRule(); });
    // The day counts only for "Every ": it is offered with that choice alone.
    connect(FWeekDays, &QButtonGroup::idToggled, this,
            [this] { FDayOfWeek->setEnabled(FWeekDays->checkedId() == EveryChosenDay); });
    // "Every day" was checked before idToggled was connected, so the handler has not run and the
    // first state is set by hand.
    FDayOfWeek->setEnabled(false);
    // The current day index is passed on, so changing the month keeps the day where the new month
    // has it.
    connect(FMonth, &QComboBox::activated, this, [this] { FillDaysOfMonth(FDayOfMonth->currentIndex()); });
}

// Defined here, where TAlarm is a complete type; the header only declares it, and the unique_ptr
// members need the full type to delete it.
TProgramStepDialog_V2::~TProgramStepDialog_V2() = default;

// Calls add up: new channels go behind the earlier ones and the list is rebuilt with its first
// entry selected. An entry's position equals its index in FChannels, which ApplySettingsTo uses to
// find the channel. With exactly one channel there is nothing to choose, so the list is disabled.
void TProgramStepDialog_V2::AddChannels(const std::vector<TChannel*>& channels)
{
    FChannels.insert(FChannels.end(), channels.begin(), channels.end());
    const QSignalBlocker quiet(FSubject);
    FSubject->clear();
    for (std::size_t i = 0; i < FChannels.size(); ++i)
        FSubject->addItem(FChannels[i]->GetFullCaption(), int(i));
    FSubject->setCurrentIndex(FChannels.empty() ? -1 : 0);
    FSubject->setEnabled(FChannels.size() != 1);
}

void TProgramStepDialog_V2::SetActions(const TProgramStepActionList& actions)
{
    FActions = &actions;
    std::vector<TChoice> choices;
    // The entry's value is the action's own number, which need not be its position; SetActionIndex
    // searches by it.
    for (const TProgramStepAction& action : actions)
        choices.push_back({action.ActionMap()->Name(), action.Number()});
    FillChoices(*FAction, choices);
    FAction->setCurrentIndex(choices.empty() ? -1 : 0);
}

void TProgramStepDialog_V2::SetAlarm1(const TAlarm& alarm)
{
    FAlarm1->CopyFrom(alarm);
    // Refreshes the time at once if the selected time base already follows this alarm.
    ApplyTimeBaseRule();
}

void TProgramStepDialog_V2::SetAlarm2(const TAlarm& alarm)
{
    FAlarm2->CopyFrom(alarm);
    ApplyTimeBaseRule();
}

void TProgramStepDialog_V2::SetSolarCalendar(TSolarCalendar* calendar)
{
    FSolarCalendar = calendar;
    ApplyTimeBaseRule();
}

// Monthly steps are offered the first time base alone, weekly ones the whole list. Refilling
// returns the choice to fixed time, so a caller selects a step's time base afterwards and then
// runs ApplyTimeBaseRule.
void TProgramStepDialog_V2::BuildTimeBaseList()
{
    const QStringList names = TimeBaseNames();
    FillChoices(*FTimeBase, NumberedChoices(FWeekly->isChecked() ? names : names.mid(0, 1)));
    SelectChoice(*FTimeBase, int(TTimeBase::tbFixedTime));
}

int TProgramStepDialog_V2::TimeBase() const
{
    return FTimeBase->currentIndex() < 0 ? int(TTimeBase::tbFixedTime) : FTimeBase->currentData().toInt();
}

// Shows the time box for a fixed time and the relative time for every other base. For the four
// alarm bases the alarm's time is also put into the hidden box, from where ApplySettingsTo stores
// it in the step; other bases leave the box as it was.
void TProgramStepDialog_V2::ApplyTimeBaseRule()
{
    const auto base = TTimeBase(TimeBase());
    const bool fixed = base == TTimeBase::tbFixedTime;
    FRelativeTime->setVisible(!fixed);
    FTime->setVisible(fixed);
    const QSignalBlocker quiet(FTime);
    switch (base) {
    case TTimeBase::tbWakeUpTime1:
        FTime->setTime(FAlarm1->WakeUpTime().Time());
        break;
    case TTimeBase::tbBedTime1:
        FTime->setTime(FAlarm1->BedTime().Time());
        break;
    case TTimeBase::tbWakeUpTime2:
        FTime->setTime(FAlarm2->WakeUpTime().Time());
        break;
    case TTimeBase::tbBedTime2:
        FTime->setTime(FAlarm2->BedTime().Time());
        break;
    default:
        break;
    }
}

// Days are counted from 0. With 30 days, a requested 29 stays the last entry, while 30, or -1 from
// an empty list, falls back to entry 0.
void TProgramStepDialog_V2::FillDaysOfMonth(int requestedDay)
{
    const int count = DaysInMonthIndex(FMonth->currentIndex() < 0 ? 12 : FMonth->currentData().toInt());
    FillChoices(*FDayOfMonth, NumberedChoices(DayOfMonthTexts(count)));
    SelectChoice(*FDayOfMonth, requestedDay >= 0 && requestedDay < count ? requestedDay : 0);
}

void TProgramStepDialog_V2::SetRecurrenceMode(bool monthly)
{
    FSchedule->setCurrentIndex(monthly ? 1 : 0);
    BuildTimeBaseList();
    ApplyTimeBaseRule();
}

void TProgramStepDialog_V2::SetActionIndex(int number)
{
    // A missing number raises an exception instead of leaving another action selected, which
    // ApplySettingsTo would then write into the step.
    const int index = FAction->findData(number);
    if (index < 0)
        throw Exception(Tr(StepDialogContext, "Action with value ") + QString::number(number) +
                        Tr(StepDialogContext, " not found in List"));
    FAction->setCurrentIndex(index);
}

void TProgramStepDialog_V2::CopySettingsFrom(const TProgramStep_V2& step)
{
    // The mode comes first, since BuildTimeBaseList reads the radio button and resets the time
    // base that is selected further down.
    const bool monthly = step.Recurrence() == TRecurrence::rcMonthly;
    (monthly ? FMonthly : FWeekly)->setChecked(true);
    FSchedule->setCurrentIndex(monthly ? 1 : 0);
    BuildTimeBaseList();
    const int weekly = int(step.WeeklyRecurrence());
    // Values up to wrSunday name a single day and go to the day list behind "Every "; higher ones
    // are looked up as button ids. An id without a button leaves the selection unchanged.
    if (weekly <= int(TWeeklyRecurrence::wrSunday)) {
        FWeekDays->button(EveryChosenDay)->setChecked(true);
        SelectChoice(*FDayOfWeek, weekly);
    } else if (QAbstractButton* radio = FWeekDays->button(weekly)) {
        radio->setChecked(true);
    }
    // The mask keeps the low seven bits, so 0x81 selects entry 1. The month precedes the day,
    // whose list depends on it.
    SelectChoice(*FMonth, int(step.MonthlyRecurrence()) & 0x7F);
    FillDaysOfMonth(step.DayOfMonth());
    SelectChoice(*FTimeBase, int(step.TimeBase()));
    ApplyTimeBaseRule();
    // For an alarm base the box keeps the alarm's time that ApplyTimeBaseRule has just put there,
    // not the step's stored one.
    if (step.TimeBase() == TTimeBase::tbFixedTime)
        FTime->setTime(step.Time());
    SelectChoice(*FRelativeTime, step.RelativeTime());
    SetActionIndex(step.ActionIndex());
    const auto offered = std::find(FChannels.begin(), FChannels.end(), step.Channel());
    // Remembered even when the list offers it: ApplySettingsTo falls back on it whenever no entry
    // is selected.
    FKeptChannel = step.Channel();
    FSubject->setCurrentIndex(offered == FChannels.end() ? -1 : int(offered - FChannels.begin()));
    SelectChoice(*FProgram, (int(step.Progrm()) & 0x7F));
}

void TProgramStepDialog_V2::ApplySettingsTo(TProgramStep_V2& step) const
{
    const bool monthly = FMonthly->isChecked();
    step.SetRecurrence(monthly ? TRecurrence::rcMonthly : TRecurrence::rcWeekly);
    // checkedId() is -1 when no button is checked; that case ends as wrEveryDay instead of being
    // cast.
    const int weekly = FWeekDays->checkedId();
    step.SetWeeklyRecurrence(weekly == EveryChosenDay ? TWeeklyRecurrence(FDayOfWeek->currentData().toInt())
                             : FWeekDays->checkedButton() ? TWeeklyRecurrence(weekly)
                                                          : TWeeklyRecurrence::wrEveryDay);
    step.SetMonthlyRecurrence(TMonthlyRecurrence(FMonth->currentData().toInt()));
    // The step holds the day counted from 0, the same index FillDaysOfMonth takes; no selection
    // (-1) becomes 0.
    step.SetDayOfMonth(std::max(FDayOfMonth->currentIndex(), 0));
    const auto base = TTimeBase(TimeBase());
    step.SetTimeBase(base);
    // Rebuilt from hour and minute, so seconds never reach the step.
    step.SetTime(QTime(FTime->time().hour(), FTime->time().minute()));
    step.SetRelativeTime(base == TTimeBase::tbFixedTime ? 0 : FRelativeTime->currentData().toInt());
    // Without a selected action the step keeps the action it had.
    if (FAction->currentIndex() >= 0)
        step.SetActionIndex(FAction->currentData().toInt());
    // A step whose channel the list no longer offers keeps it: never a step without channel.
    const int subject = FSubject->currentIndex();
    step.SetChannel(subject >= 0 ? FChannels[std::size_t(subject)] : FKeptChannel);
    step.SetEnabled(true);
    // With nothing selected the data converts to 0, which is raised to 1, the lowest value in the
    // list.
    step.SetProgrm(TProgram(std::max(FProgram->currentData().toInt(), 1)));
}

// While SayTimeTypedOtherwise returns true the dialog stays open, so the caller sees an accepted
// result only once it returns false.
void TProgramStepDialog_V2::accept()
{
    if (!SayTimeTypedOtherwise(*this))
        QDialog::accept();
}

} // namespace Quorix
