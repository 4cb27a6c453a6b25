/*
 * Provides the clock alarm page and the sunrise and sunset page of a module, both working on the
 * program collection that CollectionOf finds. The alarm page binds its controls straight to the
 * two alarms and refreshes the rest on status changes. The sun page lists the calendar through
 * TSunCalendarModel and edits one entry at a time in TSunCalendarDialog. The dialog only checks
 * and returns times; EditCalendar writes them, repaints the list and copies the calendar to other
 * modules.
 */
#include "forms/config/pages/ClockPages.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/common/TimeBox.h"
#include "forms/config/framework/OtherModules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const AlarmsContext = "ConfigFormClockAlarms";
const char* const SunContext = "SunriseSunsetForm";

// Callers pass the message untranslated, marked with QT_TRANSLATE_NOOP, and it is translated here
// only when it is thrown. The collection belongs to the module, so the reference must not outlive
// it.
TProgramCollection& CollectionOf(TModule& module, const char* context, const char* message)
{
    if (auto* programs = dynamic_cast<IPrograms*>(&module))
        return programs->GetProgramCollection();
    throw Exception(Tr(context, message));
}

QString ActiveText(bool active)
{
    return active ? Tr(AlarmsContext, "Active") : Tr(AlarmsContext, "Inactive");
}

} // namespace

TSunCalendarModel::TSunCalendarModel(const TSolarCalendar& calendar, QString dateFormat)
    : FCalendar(calendar), FDateFormat(std::move(dateFormat))
{
}

void TSunCalendarModel::Repaint()
{
    // The number of rows is fixed, so marking every cell as changed is enough; no model reset is
    // needed, and the view keeps its selection.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The picture goes to the first columns: with 1 only the date gets it. Without resources the icon
// is empty.
void TSunCalendarModel::ShowCalendarPicture(const TModResource* resources, int columns)
{
    FPicture = resources ? resources->ilSunriseSunsetClock.Icon(SharedPicture::SunriseSunset) : QIcon();
    FPictureColumns = columns;
    Repaint();
}

int TSunCalendarModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, and a valid parent has none.
    return parent.isValid() ? 0 : TSolarCalendar::CycleCount;
}

QVariant TSunCalendarModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // value() returns an empty text for a section outside 0 to 2.
    return QStringList{Tr(SunContext, "Date"), Tr(SunContext, "Sunrise"), Tr(SunContext, "Sunset")}.value(section);
}

// Answers three roles and leaves all others to the view's defaults. The calendar is asked on each
// call and nothing is cached, so after a change Repaint is all the view needs.
QVariant TSunCalendarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return int(Qt::AlignCenter);
    if (role == Qt::DecorationRole)
        return index.column() < FPictureColumns ? QVariant(FPicture) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const TSolarCalendarCycle& cycle = FCalendar.GetCycle(index.row());
    switch (index.column()) {
    case 0:
        return QLocale().toString(cycle.Date(), FDateFormat);
    case 1:
        return cycle.Sunrise().toString(QStringLiteral("HH:mm"));
    default:
        return cycle.Sunset().toString(QStringLiteral("HH:mm"));
    }
}

TConfigFormClockAlarms::TConfigFormClockAlarms(QWidget* parent, TModule& module) : TBoundPart(parent)
{
    // Done before any control is built, so a module without programs throws before the page takes
    // shape.
    TProgramCollection& programs = CollectionOf(
        module, AlarmsContext, QT_TRANSLATE_NOOP(AlarmsContext, "Module does not support Clock Alarms"));
    setObjectName(QStringLiteral("TConfigFormClockAlarms"));
    setWindowTitle(Tr(AlarmsContext, "Clock alarms"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(Tr(AlarmsContext, "Clock alarms"), this));
    auto* intro = CreateWrappedTextLabel(Tr(AlarmsContext,
        "These alarms can be used as relative times for program steps. Changes made in an alarm group will be "
        "applied to every member. \r\n\r\nProgram steps related to clock alarms can only be enabled and disabled "
        "through actions, or in the Operate dialog (right-click on module)."));
    layout->addWidget(intro);
    // Each box as tall as its rows, also beside a box that a line under a time makes taller.
    auto* boxes = new QHBoxLayout;
    // The user counts alarms from 1, the collection from 0.
    boxes->addWidget(CreateAlarmBox(1, programs.GetAlarm(0)), 0, Qt::AlignTop);
    boxes->addWidget(CreateAlarmBox(2, programs.GetAlarm(1)), 0, Qt::AlignTop);
    layout->addLayout(boxes);
    layout->addStretch();
}

// Builds the controls of one alarm and records them in FAlarms at number - 1, where BindFields and
// StatusChanged find them. Both boxes must therefore exist before either runs. GroupRow is not set
// here but in BindFields.
QWidget* TConfigFormClockAlarms::CreateAlarmBox(int number, TAlarm& alarm)
{
    const QString n = QString::number(number);
    TAlarmControls& c = FAlarms[number - 1];
    c.Alarm = &alarm;
    c.Status = new QLabel;
    c.Status->setObjectName(QStringLiteral("lblStatusAlarm") + n);
    c.WakeUp = NamedTimeBox(QStringLiteral("txtWakeUpTime") + n);
    c.BedTime = NamedTimeBox(QStringLiteral("txtBedTime") + n);
    // The texts are written out for each number, not put together, so that each is a whole
    // sentence for translation.
    c.Group = new QCheckBox(number == 1 ? Tr(AlarmsContext, "Member of alarm group 1")
                                        : Tr(AlarmsContext, "Member of alarm group 2"));
    c.Group->setObjectName(QStringLiteral("chkGlobal") + n);

    auto* box = new QGroupBox(number == 1 ? Tr(AlarmsContext, "Clock alarm 1") : Tr(AlarmsContext, "Clock alarm 2"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(number == 1 ? Tr(AlarmsContext, "Program steps related to clock alarm 1 are")
                                           : Tr(AlarmsContext, "Program steps related to clock alarm 2 are")),
                    0, 0, 1, 2);
    grid->addWidget(c.Status, 1, 0, 1, 2);
    grid->addWidget(new QLabel(Tr(AlarmsContext, "Wakeup time:")), 2, 0);
    grid->addWidget(c.WakeUp, 2, 1);
    grid->addWidget(new QLabel(Tr(AlarmsContext, "Bedtime:")), 3, 0);
    grid->addWidget(c.BedTime, 3, 1);
    grid->addWidget(c.Group, 4, 0, 1, 2);
    return box;
}

// Ties both times and the group box of each alarm to the alarm itself. The lambdas hold a
// reference to the alarm, which must stay alive as long as the rows do.
void TConfigFormClockAlarms::BindFields()
{
    for (TAlarmControls& c : FAlarms) {
        TAlarm& alarm = *c.Alarm;
        // Only hour and minute reach the alarm; seconds in the box are dropped.
        Binder()
            .Bind(c.WakeUp, [&alarm] { return alarm.WakeUpTime().Time(); },
                  [&alarm](const QTime& time) { alarm.WakeUpTime().SetTo(time.hour(), time.minute()); })
            .AtOnce();
        Binder()
            .Bind(c.BedTime, [&alarm] { return alarm.BedTime().Time(); },
                  [&alarm](const QTime& time) { alarm.BedTime().SetTo(time.hour(), time.minute()); })
            .AtOnce();
        // The row's address is kept so that StatusChanged can reload it, which needs the binder to
        // leave the row in place.
        c.GroupRow = &Binder()
                          .Bind(c.Group, [&alarm] { return alarm.Global(); },
                                [&alarm](bool member) { alarm.SetGlobal(member); })
                          .AtOnce();
    }
}

// The status label has no row in the binder, so its text is set by hand. Of the bound rows only
// the group membership is read again; the time boxes are left as they are.
void TConfigFormClockAlarms::StatusChanged(const TStatusSource&)
{
    for (const TAlarmControls& c : FAlarms) {
        c.Status->setText(ActiveText(c.Alarm->Enabled()));
        // Null until BindFields has run, and a status may arrive before that.
        if (c.GroupRow)
            c.GroupRow->Reload();
    }
}

// The initialisers depend on each other: FModel is built from FSolarCalendar, so the calendar must
// be declared before the model in the class. A module without programs throws while the calendar
// is being looked up.
TSunriseSunsetForm::TSunriseSunsetForm(QWidget* parent, TModule& module)
    : QFrame(parent), FModule(module),
      FSolarCalendar(
          CollectionOf(module, SunContext, QT_TRANSLATE_NOOP(SunContext, "Module does not support Sunrise/Sunset"))
              .SolarCalendar()),
      FModuleLink(module.ModuleLinks()), FModel(std::make_unique<TSunCalendarModel>(FSolarCalendar, QStringLiteral("d MMMM"))),
      FList(new QTreeView), FEdit(new QAction(Tr(SunContext, "&Edit"), this)),
      FReset(new QAction(Tr(SunContext, "&Reset"), this)), FSunriseStatus(new QLabel), FSunsetStatus(new QLabel),
      FTodaySunrise(new QLabel), FTodaySunset(new QLabel), FSunrisePicture(new QLabel), FSunsetPicture(new QLabel)
{
    setObjectName(QStringLiteral("TSunriseSunsetForm"));
    FList->setObjectName(QStringLiteral("VTS"));
    FEdit->setObjectName(QStringLiteral("actEditCalendar"));
    FReset->setObjectName(QStringLiteral("actResetCalendar"));
    FSunriseStatus->setObjectName(QStringLiteral("lblSunriseStatus"));
    FSunsetStatus->setObjectName(QStringLiteral("lblSunsetStatus"));
    FTodaySunrise->setObjectName(QStringLiteral("lblTodaySunrise"));
    FTodaySunset->setObjectName(QStringLiteral("lblTodaySunset"));
    FSunrisePicture->setObjectName(QStringLiteral("imgSunrise"));
    FSunsetPicture->setObjectName(QStringLiteral("imgSunset"));

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(FEdit);
    bar->addAction(FReset);
    // The view gets its selection model here, so the connection to selectionChanged below must
    // come after this line.
    FList->setModel(FModel.get());
    FList->setRootIsDecorated(false);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every date whole beside its picture.
    FList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* panel = new QGroupBox(Tr(SunContext, "Sunrise and Sunset"));
    auto* grid = new QGridLayout(panel);
    auto* intro = CreateWrappedTextLabel(Tr(SunContext,
        "Sunrise and sunset times can be used in program steps.\r\n\r\nProgram steps related to sunrise and sunset "
        "can only be enabled and disabled through actions, or in the Operate dialog (right-click on module)."));
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(new QLabel(Tr(SunContext, "Program steps related to sunrise are")), 1, 0);
    grid->addWidget(new QLabel(Tr(SunContext, "Program steps related to sunset are")), 1, 1);
    grid->addWidget(FSunriseStatus, 2, 0);
    grid->addWidget(FSunsetStatus, 2, 1);
    grid->addWidget(FSunrisePicture, 3, 0);
    grid->addWidget(FSunsetPicture, 3, 1);
    grid->addWidget(FTodaySunrise, 4, 0);
    grid->addWidget(FTodaySunset, 4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(FList, 1);
    layout->addWidget(panel);

    // The link reports later changes; the direct call to ShowStatus fills the labels for the first
    // time.
    FModuleLink.Link().OnStatusChanged = [this](TModule*) { ShowStatus(); };
    ShowStatus();
    ShowToday();
    connect(FEdit, &QAction::triggered, this, [this] { EditCalendar(); });
    connect(FReset, &QAction::triggered, this, [this] { ResetCalendar(); });
    connect(FList, &QTreeView::doubleClicked, this, [this] { EditCalendar(); });
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FEdit->setEnabled(SelectedEntry() >= 0); });
    // Nothing is selected at the start, and selectionChanged has not fired to say so.
    FEdit->setEnabled(false);
}

// Members are destroyed before the child widgets, so the view would outlive the model it shows. It
// lets go of the model while both still exist.
TSunriseSunsetForm::~TSunriseSunsetForm()
{
    FList->setModel(nullptr);
}

// The model maps row n to calendar entry n, so the row serves directly as the entry number. -1
// stands for no selection.
int TSunriseSunsetForm::SelectedEntry() const
{
    const QModelIndexList rows = FList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TSunriseSunsetForm::Repaint()
{
    FModel->Repaint();
}

void TSunriseSunsetForm::EditCalendar()
{
    // The Edit action is disabled without a selection, but a double click comes here directly, so
    // the entry is checked again.
    const int entry = SelectedEntry();
    if (entry < 0)
        return;
    TSolarCalendarCycle& cycle = FSolarCalendar.GetCycle(entry);
    TSunCalendarDialog dialog(this);
    dialog.SetEntry(FSolarCalendar, entry);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The calendar changes only after the dialog was accepted; cancelling leaves it untouched.
    cycle.SetSunrise(dialog.Sunrise());
    cycle.SetSunset(dialog.Sunset());
    Repaint();
    // The sun calendar is kept the same in every module of the installation.
    if (TQuorix* installation = FModule.Quorix())
        ChangeOtherModules(installation->Modules(), &FModule, [this](TModule& module) {
            // A module without programs has no sun calendar and is passed over with false. The
            // others take over the whole calendar, not just the edited entry.
            auto* programs = dynamic_cast<IPrograms*>(&module);
            if (!programs)
                return false;
            programs->GetProgramCollection().SolarCalendar().CopyFrom(FSolarCalendar);
            return true;
        });
    // The edit may have moved the times shown for today.
    ShowToday();
}

void TSunriseSunsetForm::ResetCalendar()
{
    if (AskConfirmation(Tr(SunContext, "Reset all time values to their defaults?"), false) != TModalResult::mrYes)
        return;
    FSolarCalendar.Reset();
    Repaint();
    ShowToday();
}

void TSunriseSunsetForm::SetResources(const TModResource* resources)
{
    FModel->ShowCalendarPicture(resources, 1);
    // Without resources both pictures are cleared, and the model drops its icon in the same way.
    const TImageList* pictures = resources ? &resources->ilSunriseSunsetClock : nullptr;
    FSunrisePicture->setPixmap(pictures ? pictures->Pixmap(SharedPicture::Sunrise) : QPixmap());
    FSunsetPicture->setPixmap(pictures ? pictures->Pixmap(SharedPicture::Sunset) : QPixmap());
}

// Sunrise() and Sunset() of the calendar are on/off states here; the times of day come from its
// entries.
void TSunriseSunsetForm::ShowStatus()
{
    FSunriseStatus->setText(ActiveText(FSolarCalendar.Sunrise()));
    FSunsetStatus->setText(ActiveText(FSolarCalendar.Sunset()));
}

// The labels hold plain text, so this is called again after an edit or a reset. The times are
// worked out for the current date and need not be those of a listed entry.
void TSunriseSunsetForm::ShowToday()
{
    const auto today = FSolarCalendar.GetSunriseSunsetTimeAtDate(true, QDateTime::currentDateTime());
    FTodaySunrise->setText(today->Sunrise().toString(QStringLiteral("HH:mm")));
    FTodaySunset->setText(today->Sunset().toString(QStringLiteral("HH:mm")));
}

// Each notice line is built from its time box, so the boxes must be declared before the lines in
// the class.
TSunCalendarDialog::TSunCalendarDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      FSunrise(NamedTimeBox(QStringLiteral("txtSunrise"))), FSunset(NamedTimeBox(QStringLiteral("txtSunset"))),
      FSunriseLine(*FSunrise), FSunsetLine(*FSunset)
{
    setObjectName(QStringLiteral("TSunCalendarDialog"));
    setWindowTitle(Tr(SunContext, "Sunrise & Sunset Settings"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr(SunContext, "Sunrise")), 0, 0);
    grid->addWidget(new QLabel(Tr(SunContext, "Sunset")), 0, 1);
    grid->addWidget(FSunrise, 1, 0);
    grid->addWidget(FSunset, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(CreateOkCancelRow(*this));
    // Keeps the window at the size its layout asks for, so the user cannot resize it, yet it grows
    // when a refusal appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A refusal stands until its time changes.
    connect(FSunrise, &QTimeEdit::timeChanged, this, [this] { FSunriseLine.Hide(); });
    connect(FSunset, &QTimeEdit::timeChanged, this, [this] { FSunsetLine.Hide(); });
}

// Rebuilds the time from hour and minute, so 06:15:30 becomes 06:15:00 and compares equal to a
// time stored to the minute.
QTime TSunCalendarDialog::Sunrise() const
{
    return QTime(FSunrise->time().hour(), FSunrise->time().minute());
}

void TSunCalendarDialog::SetSunrise(const QTime& value)
{
    FSunrise->setTime(value);
}

QTime TSunCalendarDialog::Sunset() const
{
    return QTime(FSunset->time().hour(), FSunset->time().minute());
}

void TSunCalendarDialog::SetSunset(const QTime& value)
{
    FSunset->setTime(value);
}

// Prepares the dialog for one entry and must be called before it is shown if the times are to be
// checked. The calendar is kept by pointer, so it has to outlive the dialog.
void TSunCalendarDialog::SetEntry(const TSolarCalendar& calendar, int entry)
{
    FCalendar = &calendar;
    FEntry = entry;
    const TSolarCalendarCycle& cycle = calendar.GetCycle(entry);
    SetSunrise(cycle.Sunrise());
    SetSunset(cycle.Sunset());
}

// Returns true, with the reason in the line, when the module cannot store the time in the box. It
// reads the entry as it stands in the calendar, which the dialog does not change.
bool TSunCalendarDialog::RefuseUnstorable(TTimeBox& box, TNoticeLine& line, TSunEvent event)
{
    const QTime time(box.time().hour(), box.time().minute());
    const TSolarCalendarCycle& cycle = FCalendar->GetCycle(FEntry);
    // An unchanged time passes without the storage test: if the entry holds 06:15 and the box
    // still says 06:15, the dialog can close even when that value would not be accepted as a new
    // one.
    if (time == (event == TSunEvent::Sunrise ? cycle.Sunrise() : cycle.Sunset())
        || SolarTimeStorable(*FCalendar, FEntry, event, time))
        return false;
    const bool sunrise = event == TSunEvent::Sunrise;
    const QString date = QLocale().toString(cycle.Date(), QStringLiteral("d MMMM"));
    // With a range the message names the first and last possible time. Without one no time fits
    // between the neighbours, so the advice is to reset.
    if (const std::optional<TSolarTimeRange> range = StorableSolarTimes(*FCalendar, FEntry, event)) {
        const QString first = range->First.toString(QStringLiteral("HH:mm"));
        const QString last = range->Last.toString(QStringLiteral("HH:mm"));
        line.Show(sunrise ? Format(Tr(SunContext, "The sunrise of %s can be from %s to %s: the module stores the "
                                                  "sunrises as steps of about two hours at most from one entry to the "
                                                  "next."),
                                   {date, first, last})
                          : Format(Tr(SunContext, "The sunset of %s can be from %s to %s: the module stores the "
                                                  "sunsets as steps of about two hours at most from one entry to the "
                                                  "next."),
                                   {date, first, last}));
    } else {
        line.Show(sunrise ? Format(Tr(SunContext, "The sunrise of %s cannot be changed: the sunrises before and "
                                                  "after it lie too far apart for the module. Reset the calendar."),
                                   {date})
                          : Format(Tr(SunContext, "The sunset of %s cannot be changed: the sunsets before and after "
                                                  "it lie too far apart for the module. Reset the calendar."),
                                   {date}));
    }
    return true;
}

void TSunCalendarDialog::accept()
{
    // Comes first, since the checks below read the time boxes; when it returns true the dialog
    // stays open.
    if (SayTimeTypedOtherwise(*this))
        return;
    if (FCalendar) {
        // Both checks run before either result is tested, so two refused times show both reasons
        // at once. Joined in one condition, the second would be skipped.
        const bool sunrise = RefuseUnstorable(*FSunrise, FSunriseLine, TSunEvent::Sunrise);
        const bool sunset = RefuseUnstorable(*FSunset, FSunsetLine, TSunEvent::Sunset);
        if (sunrise || sunset) {
            // With both refused the focus goes to the sunrise, and its text is selected for
            // retyping.
            TTimeBox& refused = sunrise ? *FSunrise : *FSunset;
            refused.setFocus();
            refused.selectAll();
            return;
        }
    }
    // Reached when nothing was refused, or when SetEntry gave no calendar to check against. This
    // gives the Accepted result on which EditCalendar writes the times.
    QDialog::accept();
}

} // namespace Quorix
