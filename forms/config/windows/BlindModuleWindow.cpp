/*
 * Builds the windows of two kinds of blind module, which share the blind tabs and the LED option.
 * The first window adds its own alarm and sun pages, the second the standard programs tab. In the
 * first window the Create methods make the controls and connect them to the model, Load copies the
 * model into them, and StatusChanged refreshes the active states. Edits go straight to the model,
 * so there is no separate save step here. A check box backed by the application settings decides
 * whether the alarm and sun pages can be used.
 */
#include "forms/config/windows/BlindModuleWindow.h"

#include "forms/common/Labels.h"
#include "forms/common/TimeBox.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/framework/TabCaptions.h"
#include "forms/config/tabs/TabFactories.h"
#include "forms/config/pages/ClockPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext BlindWindowText("ConfigFormQ76");
constexpr int FirstLedFeedbackBuild = 0x1934;

QString ActiveText(bool active)
{
    return active ? BlindWindowText("Active") : BlindWindowText("Inactive");
}

// The range is that of a signed byte, which is the form OffsetMinutes gives and the alarm offsets
// are stored in. A wider range would wrap round in the cast to uint8_t.
QSpinBox* OffsetSpin(const QString& name)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(-128, 127);
    return spin;
}

// The byte the module keeps an alarm offset in, as minutes -128 to 127.
int OffsetMinutes(const TAlarmTime& time)
{
    // The value is first cut to one byte and then read as signed: a stored 246 becomes 246 - 256 =
    // -10 minutes, while 0 to 127 stay as they are.
    return int8_t(uint8_t(time.Offset()));
}

// A template over the collection type, so that both windows can use it. It needs Count and
// GetChannelBySubIdx, with indexes from 0 to Count - 1.
template <typename TBlinds>
void AddBlindTabs(TConfigForm& form, QTabWidget& pages, TModule& module, TBlinds& blinds)
{
    const int count = blinds.Count();
    for (int i = 0; i < count; ++i) {
        const TConfigTab tab = AddBlindTab(pages, module, *blinds.GetChannelBySubIdx(i));
        form.AddPart(tab.Tab, tab.ConfigPart);
        // Replaces the plain "Blind" caption that the factory gave the tab. Channel indexes start
        // at 0 but the number passed for the caption starts at 1, so index 0 is captioned as blind
        // 1. The total goes along for the caption too.
        pages.setTabText(pages.indexOf(tab.Tab), ChannelTabCaption(BlindWindowText("Blind"), i + 1, count));
    }
}

// The "General" tab with the LED option, for the builds that keep it.
template <typename TBlindModule>
void AddLedFeedbackTab(QTabWidget& pages, TBlindModule& blinds, TFieldBinder& binder)
{
    TPageRows rows = TPageRows::Tab(pages, binder, "tsGeneral", BlindWindowText("General"));
    rows.FromBuild(FirstLedFeedbackBuild);
    // The option is bound through the module's getter and setter, so the module type is a template
    // parameter and has to offer both under these names.
    rows.Flag("chkLedFeedback", BlindWindowText("LED feedback at position 0% and 100%"),
              Prop(blinds, &TBlindModule::LedFeedback, &TBlindModule::SetLedFeedback));
    rows.StretchBelow();
}

QTabWidget* CreatePageControl(QWidget* clientArea)
{
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    auto* layout = new QVBoxLayout(clientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    return pages;
}

} // namespace

// The settings are taken by non-const reference, since the check box on the "Info" page writes to
// them; the window keeps the reference, so they must outlive it. The Create methods use FBlinds,
// which the initialiser list has set by then. They also fill the control pointers that Load,
// StatusChanged and the destructor use without a null check, so none of them may be left out.
TConfigFormQ76::TConfigFormQ76(QWidget* owner, TModule& module, TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FBlinds(GetInterface<TKMQ76>(&module)),
      FSettings(settings)
{
    setObjectName(QStringLiteral("TConfigFormQ76"));
    QTabWidget* pages = CreatePageControl(ClientArea());
    AddBlindTabs(*this, *pages, module, FBlinds.Blinds());

    AddLedFeedbackTab(*pages, FBlinds, Binder());

    auto* programs = new QTabWidget;
    programs->setObjectName(QStringLiteral("pcPrograms"));
    programs->addTab(CreateInfoTab(), BlindWindowText("Info"));
    FAlarmsTab = CreateAlarmsTab();
    programs->addTab(FAlarmsTab, BlindWindowText("Clock alarms"));
    FSunTab = CreateSunTab();
    programs->addTab(FSunTab, BlindWindowText("Sunrise / sunset"));
    pages->addTab(programs, BlindWindowText("Programs"));
}

TConfigFormQ76::~TConfigFormQ76()
{
    // The view does not own its model. The members of this class, the calendar model among them,
    // are destroyed before the widget base class deletes the child widgets, so the view would
    // otherwise outlive the model it points to.
    FCalendar->setModel(nullptr);
}

QWidget* TConfigFormQ76::CreateInfoTab()
{
    auto* info = new QWidget;
    FUsePrograms = new QCheckBox(BlindWindowText("I am aware of this and choose to use these options anyway"));
    FUsePrograms->setObjectName(QStringLiteral("chkUsePrograms"));
    auto* warning = CreateTextLabel(BlindWindowText(
        "Offline changes to this option will be lost when QuorixLink connects to the installation.\r\n\r\nOnce a push "
        "button has been configured to enable or disable automatic rolling up or down at sunrise/sunset/clock "
        "alarms,\r\nQuorixLink will no longer be able to change the option here."));
    auto* notice = CreateTitleLabel(
        BlindWindowText("This option is deprecated. Please use program steps on input modules (push button "
                        "channels) instead."),
        info);
    notice->setWordWrap(true);
    auto* layout = new QVBoxLayout(info);
    layout->addWidget(warning);
    layout->addWidget(notice);
    layout->addWidget(FUsePrograms);
    layout->addStretch();
    // The clicked signal comes from the user and not from setChecked, so Load can set the box
    // without writing the settings. The pages are enabled or disabled at once, without reloading
    // the window.
    connect(FUsePrograms, &QCheckBox::clicked, this, [this](bool checked) {
        FSettings.SetUseBlindSunriseSunsetOptions(checked);
        ShowProgramsEnabled();
    });
    return info;
}

QWidget* TConfigFormQ76::CreateAlarmsTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsClockAlarms"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(CreateTitleLabel(BlindWindowText("Clock alarms"), tab));
    auto* text = CreateTextLabel(BlindWindowText(
        "Clock alarms can be used as relative times to automatically roll up/down blinds, changes made in an alarm "
        "group will be applied to every member. \r\n\r\nAutomatically rolling blinds up or down using clock alarms "
        "can only be enabled and disabled through actions, or in the Operate dialog (right-click on module)."));
    text->setWordWrap(true);
    layout->addWidget(text);
    // Each box as tall as its rows, also beside a box that a line under a time makes taller.
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(CreateAlarmBox(1), 0, Qt::AlignTop);
    boxes->addWidget(CreateAlarmBox(2), 0, Qt::AlignTop);
    layout->addLayout(boxes);
    layout->addStretch();
    return tab;
}

// Builds the group box of one alarm and fills the matching entry of FAlarms. The number must be 1
// or 2: it picks entry number - 1 and ends the object names, so 2 fills FAlarms[1] and names its
// time box "txtWakeUpTime2".
QWidget* TConfigFormQ76::CreateAlarmBox(int number)
{
    const QString n = QString::number(number);
    // The group handler below keeps this reference after the method returns, so the entry has to
    // stay at its address as long as the window lives.
    TAlarmControls& c = FAlarms[number - 1];
    c.Alarm = number == 1 ? &FBlinds.GetAlarm1() : &FBlinds.GetAlarm2();
    // The controls are made without a parent; adding them to the grid makes the group box their
    // parent and owner.
    c.Status = new QLabel;
    c.Status->setObjectName(QStringLiteral("lblStatusAlarm") + n);
    c.WakeUp = NamedTimeBox(QStringLiteral("txtWakeUpTime") + n);
    c.WakeUpOffset = OffsetSpin(QStringLiteral("txtWakeUpOffset") + n);
    c.BedTime = NamedTimeBox(QStringLiteral("txtBedTime") + n);
    c.BedTimeOffset = OffsetSpin(QStringLiteral("txtBedTimeOffset") + n);
    c.Group = new QCheckBox(number == 1 ? BlindWindowText("Member of alarm group 1")
                                        : BlindWindowText("Member of alarm group 2"));
    c.Group->setObjectName(QStringLiteral("chkGlobal") + n);

    auto* box = new QGroupBox(number == 1 ? BlindWindowText("Alarm 1") : BlindWindowText("Alarm 2"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(number == 1 ? BlindWindowText("Rolling up/down blinds at clock alarm 1")
                                           : BlindWindowText("Rolling up/down blinds at clock alarm 2")),
                    0, 0, 1, 4);
    grid->addWidget(c.Status, 1, 0, 1, 4);
    // Puts one time and its offset on a row of five columns: caption, time, "Offset:", spin box
    // and unit.
    const auto addTime = [&](int row, const QString& caption, TTimeBox* time, QSpinBox* offset) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(time, row, 1);
        grid->addWidget(new QLabel(BlindWindowText("Offset:")), row, 2);
        grid->addWidget(offset, row, 3);
        grid->addWidget(new QLabel(BlindWindowText("min.")), row, 4);
    };
    addTime(2, BlindWindowText("Wakeup time:"), c.WakeUp, c.WakeUpOffset);
    addTime(3, BlindWindowText("Bedtime:"), c.BedTime, c.BedTimeOffset);
    grid->addWidget(c.Group, 4, 0, 1, 5);

    // Each control writes its own field when it is left.
    TAlarm& alarm = *c.Alarm;
    // Capturing alarm by reference binds to the alarm object itself, not to the local name, so the
    // handler stays valid after this method returns. Hour and minute are written together because
    // SetTo takes both.
    connect(c.WakeUp, &TTimeBox::editingFinished, this, [&alarm, edit = c.WakeUp] {
        alarm.WakeUpTime().SetTo(edit->time().hour(), edit->time().minute());
    });
    connect(c.BedTime, &TTimeBox::editingFinished, this, [&alarm, edit = c.BedTime] {
        alarm.BedTime().SetTo(edit->time().hour(), edit->time().minute());
    });
    connect(c.WakeUpOffset, &QSpinBox::editingFinished, this, [&alarm, spin = c.WakeUpOffset] {
        // The cast stores a negative offset as its byte: -10 becomes 246, which OffsetMinutes
        // turns back into -10 in Load.
        alarm.WakeUpTime().SetOffset(uint8_t(spin->value()));
    });
    connect(c.BedTimeOffset, &QSpinBox::editingFinished, this, [&alarm, spin = c.BedTimeOffset] {
        alarm.BedTime().SetOffset(uint8_t(spin->value()));
    });
    connect(c.Group, &QCheckBox::clicked, this, [&alarm, &c](bool checked) {
        // From the first click on, StatusChanged leaves this box alone, so a status update cannot
        // replace the user's choice with the model's value. The flag is set before the model is
        // changed, so it already holds should an update arrive during that call.
        c.GroupClicked = true;
        alarm.SetGlobal(checked);
    });
    return box;
}

// Builds the calendar list with its actions and, below it, the sunrise and sunset offsets. The
// model has to be attached to the view before the selection signal is connected, because setModel
// gives the view a new selection model and a connection to the earlier one would miss the changes.
QWidget* TConfigFormQ76::CreateSunTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsSunriseSunset"));
    auto* edit = new QAction(BlindWindowText("&Edit"), tab);
    edit->setObjectName(QStringLiteral("actEditCalendar"));
    auto* reset = new QAction(BlindWindowText("&Reset all"), tab);
    reset->setObjectName(QStringLiteral("actResetCalendar"));
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(edit);
    bar->addAction(reset);

    FCalendarModel = std::make_unique<TSunCalendarModel>(FBlinds.GetSolarCalendar(), QStringLiteral("d MMMM yyyy"));
    FCalendar = new QTreeView;
    FCalendar->setObjectName(QStringLiteral("VTS"));
    FCalendar->setModel(FCalendarModel.get());
    FCalendar->setRootIsDecorated(false);
    FCalendar->setSelectionMode(QAbstractItemView::SingleSelection);
    FCalendar->setSelectionBehavior(QAbstractItemView::SelectRows);
    FCalendar->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FCalendar->header()->setStretchLastSection(false);

    FSunriseOffset = OffsetSpin(QStringLiteral("txtSunriseOffset"));
    FSunsetOffset = OffsetSpin(QStringLiteral("txtSunsetOffset"));
    FSunriseStatus = new QLabel;
    FSunriseStatus->setObjectName(QStringLiteral("lblSunriseStatus"));
    FSunsetStatus = new QLabel;
    FSunsetStatus->setObjectName(QStringLiteral("lblSunsetStatus"));
    auto* panel = new QGroupBox(BlindWindowText("Sunrise and Sunset"));
    auto* grid = new QGridLayout(panel);
    // Each half takes three grid columns, starting at column * 3: sunrise has 0 to 2 and sunset 3
    // to 5. Caption and status span the half, while the offset row uses its columns one by one.
    const auto addSun = [&](int column, const QString& caption, QLabel* status, QSpinBox* offset) {
        grid->addWidget(new QLabel(caption), 0, column * 3, 1, 3);
        grid->addWidget(status, 1, column * 3, 1, 3);
        grid->addWidget(new QLabel(BlindWindowText("Offset:")), 2, column * 3);
        grid->addWidget(offset, 2, column * 3 + 1);
        grid->addWidget(new QLabel(BlindWindowText("min.")), 2, column * 3 + 2);
    };
    addSun(0, BlindWindowText("Rolling up blinds at sunrise"), FSunriseStatus, FSunriseOffset);
    addSun(1, BlindWindowText("Rolling down blinds at sunset"), FSunsetStatus, FSunsetOffset);
    // Columns 2 and 5 are the last of each half. They take the spare width, so the spin boxes stay
    // next to their labels.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    auto* text = CreateTextLabel(BlindWindowText(
        "Sunrise and sunset times can be used to automatically roll up/down blinds.\r\n\r\nAutomatically rolling "
        "blinds up or down at sunrise or sunset can only be enabled and disabled through actions, or in the Operate "
        "dialog (right-click on module)."));
    text->setWordWrap(true);
    grid->addWidget(text, 3, 0, 1, 6);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(bar);
    layout->addWidget(FCalendar, 1);
    layout->addWidget(panel);

    // These offsets are written on every change of value, unlike the alarm offsets, which wait
    // until editing ends. A setValue from code would therefore write to the module as well, which
    // is why Load blocks the signals of both boxes.
    connect(FSunriseOffset, &QSpinBox::valueChanged, this, [this](int minutes) { FBlinds.SetSunriseOffset(minutes); });
    connect(FSunsetOffset, &QSpinBox::valueChanged, this, [this](int minutes) { FBlinds.SetSunsetOffset(minutes); });
    connect(edit, &QAction::triggered, this, [this] { EditCalendarEntry(); });
    // A double click takes the same way as the "Edit" action, including its check for a selected
    // row.
    connect(FCalendar, &QTreeView::doubleClicked, this, [this] { EditCalendarEntry(); });
    connect(reset, &QAction::triggered, this, [this] { ResetCalendar(); });
    connect(FCalendar->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, edit] { edit->setEnabled(FCalendar->selectionModel()->hasSelection()); });
    // The handler above runs when the selection changes, and nothing is selected at the start, so
    // the initial state has to be set by hand.
    edit->setEnabled(false);
    return tab;
}

// Edits the selected calendar entry in a modal dialog. The model is written only after the dialog
// is accepted, so cancelling leaves both times as they were.
void TConfigFormQ76::EditCalendarEntry()
{
    const QModelIndexList rows = FCalendar->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    // The row number serves directly as the index of the calendar cycle, so the list must show the
    // cycles in calendar order, without sorting or filtering.
    const int entry = rows.front().row();
    TSolarCalendarCycle& cycle = FBlinds.GetSolarCalendar().GetCycle(entry);
    TSunCalendarDialog dialog(this);
    dialog.SetEntry(FBlinds.GetSolarCalendar(), entry);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    cycle.SetSunrise(dialog.Sunrise());
    cycle.SetSunset(dialog.Sunset());
    // The times were written to the calendar itself and not through the view's model, so the list
    // has to be told to draw them again.
    FCalendarModel->Repaint();
}

void TConfigFormQ76::ResetCalendar()
{
    // Any answer other than yes, closing the box included, keeps the calendar.
    if (AskConfirmation(BlindWindowText("Reset all time values to their defaults?"), false) != TModalResult::mrYes)
        return;
    FBlinds.GetSolarCalendar().Reset();
    FCalendarModel->Repaint();
}

// Copies the model and the settings into the controls. It relies on the constructor having made
// them all and having set the Alarm pointer of both entries.
void TConfigFormQ76::Load()
{
    for (const TAlarmControls& c : FAlarms) {
        // The blockers last until the end of the loop pass, so they cover all five assignments
        // below.
        const QSignalBlocker quietWakeUp(c.WakeUp);
        const QSignalBlocker quietWakeUpOffset(c.WakeUpOffset);
        const QSignalBlocker quietBedTime(c.BedTime);
        const QSignalBlocker quietBedTimeOffset(c.BedTimeOffset);
        const QSignalBlocker quietGroup(c.Group);
        c.WakeUp->setTime(c.Alarm->WakeUpTime().Time());
        c.WakeUpOffset->setValue(OffsetMinutes(c.Alarm->WakeUpTime()));
        c.BedTime->setTime(c.Alarm->BedTime().Time());
        c.BedTimeOffset->setValue(OffsetMinutes(c.Alarm->BedTime()));
        c.Group->setChecked(c.Alarm->Global());
    }
    {
        // Without the blockers setValue would emit valueChanged, and the handlers would write the
        // values just read back to the module.
        const QSignalBlocker quietSunset(FSunsetOffset);
        const QSignalBlocker quietSunrise(FSunriseOffset);
        FSunsetOffset->setValue(FBlinds.SunsetOffset());
        FSunriseOffset->setValue(FBlinds.SunriseOffset());
    }
    FUsePrograms->setChecked(FSettings.UseBlindSunriseSunsetOptions());
    // Needed here because setChecked does not emit clicked, so the handler that normally updates
    // the pages does not run. It must follow setChecked, since it reads the box.
    ShowProgramsEnabled();
    FCalendarModel->ShowCalendarPicture(Resources(), 2);
}

// Takes the state from the check box rather than the settings. It disables the contents of the two
// pages, not their tabs, so the user can still open them and read the values.
void TConfigFormQ76::ShowProgramsEnabled()
{
    FAlarmsTab->setEnabled(FUsePrograms->isChecked());
    FSunTab->setEnabled(FUsePrograms->isChecked());
}

// Refreshes all status texts whichever source reported the change, so the source parameter stays
// unnamed. Times and offsets are left out, which keeps an update from overwriting what the user is
// typing.
void TConfigFormQ76::StatusChanged(const TStatusSource&)
{
    for (const TAlarmControls& c : FAlarms) {
        c.Status->setText(ActiveText(c.Alarm->Enabled()));
        // Until the user clicks the box, it follows the group membership in the model, so a value
        // that arrives after Load still shows.
        if (!c.GroupClicked) {
            const QSignalBlocker quiet(c.Group);
            c.Group->setChecked(c.Alarm->Global());
        }
    }
    FSunriseStatus->setText(ActiveText(FBlinds.GetSolarCalendar().Sunrise()));
    FSunsetStatus->setText(ActiveText(FBlinds.GetSolarCalendar().Sunset()));
}

// Needs no members, Load or StatusChanged of its own here: the blind pages are registered as
// parts, the LED option is bound through the binder, and the standard programs tab does the rest.
// That tab is added last so that it stands behind the others.
TConfigFormQ76_V2::TConfigFormQ76_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ76_V2"));
    QTabWidget* pages = CreatePageControl(ClientArea());
    auto& blinds = GetInterface<TKMQ76_V2>(&module);
    AddBlindTabs(*this, *pages, module, blinds.Blinds());
    AddLedFeedbackTab(*pages, blinds, Binder());
    AddProgramsHeadForm(*this, *pages);
}

} // namespace Quorix
