/*
 * Shows the installation's program steps in a table and lists on two further pages why steps may
 * not run. Fill builds the rows and hands them to the model; header clicks and check boxes then
 * change just the model's sorting and filter. Each showing queues a call to GatherStatuses, which
 * when online requests clocks and statuses, waits in a modal box until the bus falls quiet, and
 * ends in RunChecks. The rows hold plain pointers to modules and channels, so ProjectChanged
 * empties them before a module goes. FStale, FStatusDialog and FLastStatus carry the state between
 * window events, timer and wait.
 */
#include "forms/config/overview/ProgramStepOverviewForm.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/ModalWait.h"
#include "forms/config/overview/ProgramStepOverviewModel.h"

#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/Dispatcher.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace Quorix {

namespace {

const char* const OverviewFormContext = "ProgramStepOverviewForm";

// A header whose click reports whether Shift or Ctrl was held.
class TSortingHeader : public QHeaderView
{
public:
    explicit TSortingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // The sort marks come from the model's headerData, which can mark several columns; the
        // built-in indicator shows a single one.
        setSortIndicatorShown(false);
        setHighlightSections(false);
        connect(this, &QHeaderView::sectionClicked, this, [this](int column) {
            if (OnSortClick)
                OnSortClick(column, FAddKey);
        });
    }

    std::function<void(int column, bool addKey)> OnSortClick;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // sectionClicked follows at the release of the button and does not tell the keys, so those
        // held at the press decide, even if Shift is let go in between.
        FAddKey = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        QHeaderView::mousePressEvent(event);
    }

private:
    bool FAddKey = false;
};

QTreeWidget* CheckList(const char* name)
{
    auto* list = new QTreeWidget;
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({Tr(OverviewFormContext, "Module"), Tr(OverviewFormContext, "Channel"),
                           Tr(OverviewFormContext, "Info")});
    list->header()->resizeSection(0, 200);
    list->header()->resizeSection(1, 150);
    list->header()->setStretchLastSection(true);
    return list;
}

// Starts ticked, which matches the model's unfiltered list. The slots are connected later and to
// clicked, which setChecked does not emit, so building the page sets no filter.
QCheckBox* FilterBox(const QString& caption, const QString& name, QLayout& layout)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setChecked(true);
    layout.addWidget(box);
    return box;
}

} // namespace

// The pages are built before the project callbacks are set, because ProjectChanged(true) clears
// FErrors and FWarnings, which CreateCheckPage assigns. Fill needs no bus; statuses are requested
// once the window is shown.
TProgramStepOverviewForm::TProgramStepOverviewForm(QWidget* owner, TQuorix& installation,
                                                   const TModResource* resources)
    : QDialog(owner), FInstallation(installation), FModel(new TProgramStepOverviewModel(resources, this)),
      FList(new QTreeView), FSyncClock(new QFrame), FTimerStatusTimeout(new QTimer(this)),
      FProjectLink(installation.Links())
{
    setObjectName(QStringLiteral("TProgramStepOverviewForm"));
    setWindowTitle(Tr(OverviewFormContext, "Program steps overview"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    FSyncClock->setObjectName(QStringLiteral("pnlSyncClock"));
    // The selector repeats the frame's object name, so both strings must stay equal. Without the
    // name the rule would also apply to the label inside, as QLabel is itself a QFrame.
    FSyncClock->setStyleSheet(QStringLiteral("QFrame#pnlSyncClock { background: #FFFFE1; }"));
    auto* syncRow = new QHBoxLayout(FSyncClock);
    syncRow->addWidget(new QLabel(Tr(OverviewFormContext, "Clock synchronisation required")));
    FSyncClock->hide();

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcOverview"));
    pages->addTab(CreateOverviewPage(), Tr(OverviewFormContext, "Overview"));
    pages->addTab(CreateCheckPage("VTE", Tr(OverviewFormContext, "Info errors"), FErrors),
                  Tr(OverviewFormContext, "Errors"));
    pages->addTab(CreateCheckPage("VTW", Tr(OverviewFormContext, "Info warnings"), FWarnings),
                  Tr(OverviewFormContext, "Warnings"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FSyncClock);
    layout->addWidget(pages, 1);
    QDialogButtonBox* buttons = CreateAcceptRow(*this, Tr(OverviewFormContext, "&Close"), QStringLiteral("btnClose"));
    layout->addWidget(buttons);
    resize(990, 620);

    FTimerStatusTimeout->setInterval(StatusTickMs);
    connect(FTimerStatusTimeout, &QTimer::timeout, this, [this] { StatusTick(); });
    TProjectLink& link = FProjectLink.Link();
    // A status change of any module restarts the quiet period, even of one without steps.
    link.OnModuleStatusChanged = [this](TProjectLinks*, TModule*) { FLastStatus = std::chrono::steady_clock::now(); };
    link.OnModuleDeleting = [this](TProjectLinks*, TModule*) { ProjectChanged(false); };
    link.OnClose = [this](TProjectLinks*) { ProjectChanged(true); };
    link.OnOpen = [this](TProjectLinks*) { ProjectChanged(true); };
    Fill();
}

// The body runs before QObject deletes the children, the view and the model among them, so both
// still exist when the view is detached.
TProgramStepOverviewForm::~TProgramStepOverviewForm()
{
    FTimerStatusTimeout->stop();
    // The view goes before its model.
    FList->setModel(nullptr);
}

QWidget* TProgramStepOverviewForm::CreateOverviewPage()
{
    auto* page = new QWidget;
    FList->setObjectName(QStringLiteral("VT"));
    auto* header = new TSortingHeader(FList);
    header->OnSortClick = [this](int column, bool addKey) { HeaderClicked(column, addKey); };
    FList->setHeader(header);
    FList->setModel(FModel);
    // After the view has taken the header, which makes it clickable only while the view sorts.
    header->setSectionsClickable(true);
    FList->setRootIsDecorated(false);
    FList->setUniformRowHeights(true);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // "Every working day" and "Day 31 of September" need more than the usual 100 px.
    const int widths[OverviewColumnCount] = {200, 150, 100, 150, 110, 216};
    // The widths add up to 926 px, within the initial window width of 990; the last column
    // stretches over what is left.
    for (int column = 0; column < OverviewColumnCount; ++column)
        header->resizeSection(column, widths[column]);
    header->setStretchLastSection(true);

    auto* types = new QGroupBox(Tr(OverviewFormContext, "Filter on type"));
    auto* typeRow = new QHBoxLayout(types);
    // Names, captions and FTypeBoxes share one order. ApplyFilter copies the boxes by position
    // into filter.Types, which PassesOverviewFilter reads by the tb constants, so moving a box
    // means changing all of them.
    const char* typeNames[OverviewTypeBoxCount] = {"cbInput", "cbThermostat", "cbSensor", "cbOutput", "cbAlarm"};
    const QString typeCaptions[OverviewTypeBoxCount] = {
        Tr(OverviewFormContext, "Input"), Tr(OverviewFormContext, "Thermostat"), Tr(OverviewFormContext, "Sensor"),
        Tr(OverviewFormContext, "Output"), Tr(OverviewFormContext, "Alarm")};
    for (int box = 0; box < OverviewTypeBoxCount; ++box)
        FTypeBoxes[std::size_t(box)] = FilterBox(typeCaptions[box], QLatin1String(typeNames[box]), *typeRow);
    typeRow->addStretch();

    auto* days = new QGroupBox(Tr(OverviewFormContext, "Filter on schedule"));
    auto* dayRow = new QHBoxLayout(days);
    // Monday is 0 and Sunday 6, the numbering PassesOverviewFilter needs when it uses a weekly
    // recurrence as an index into the days.
    const char* dayNames[7] = {"cbMonday", "cbTuesday", "cbWednesday", "cbThursday",
                               "cbFriday", "cbSaturday", "cbSunday"};
    const QString dayCaptions[7] = {Tr(OverviewFormContext, "Monday"),   Tr(OverviewFormContext, "Tuesday"),
                                    Tr(OverviewFormContext, "Wednesday"), Tr(OverviewFormContext, "Thursday"),
                                    Tr(OverviewFormContext, "Friday"),   Tr(OverviewFormContext, "Saturday"),
                                    Tr(OverviewFormContext, "Sunday")};
    for (int day = 0; day < 7; ++day)
        FDayBoxes[std::size_t(day)] = FilterBox(dayCaptions[day], QLatin1String(dayNames[day]), *dayRow);
    dayRow->addStretch();
    for (QCheckBox* box : FTypeBoxes)
        connect(box, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
    for (QCheckBox* box : FDayBoxes)
        connect(box, &QCheckBox::clicked, this, [this] { ApplyFilter(); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FList, 1);
    layout->addWidget(types);
    layout->addWidget(days);
    return page;
}

// Hands the new list back through the reference parameter, so one builder serves both FErrors and
// FWarnings.
QWidget* TProgramStepOverviewForm::CreateCheckPage(const char* listName, const QString& title, QTreeWidget*& list)
{
    auto* page = new QWidget;
    list = CheckList(listName);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(title));
    layout->addWidget(list, 1);
    return page;
}

// Reads the installation afresh; the time of the call fixes the day for sunrise and sunset. The
// check pages are not touched, as RunChecks fills them.
void TProgramStepOverviewForm::Fill()
{
    TOverviewRows rows;
    rows.Fill(FInstallation, ProgramStepActionsLoader, QDateTime::currentDateTime());
    FModel->SetRows(std::move(rows));
    FStale = false;
}

void TProgramStepOverviewForm::SetStatusTiming(int tickMs, int silenceMs)
{
    FTimerStatusTimeout->setInterval(tickMs);
    FSilenceMs = silenceMs;
}

void TProgramStepOverviewForm::HeaderClicked(int column, bool addKey)
{
    FModel->SetSortingColumns(ClickedSortingColumns(FModel->SortingColumns(), column, addKey));
}

// Collects the state of every box, not just the one clicked, so the model gets a complete filter.
// The first call switches filtering on in the model for good.
void TProgramStepOverviewForm::ApplyFilter()
{
    TOverviewFilter filter;
    for (std::size_t box = 0; box < FTypeBoxes.size(); ++box)
        filter.Types[box] = FTypeBoxes[box]->isChecked();
    for (std::size_t day = 0; day < FDayBoxes.size(); ++day)
        filter.Days[day] = FDayBoxes[day]->isChecked();
    FModel->SetFilter(filter);
}

void TProgramStepOverviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The refill comes before the queued gathering, which takes the modules to ask from the rows.
    if (FStale)
        Fill();
    // Once the window is in sight.
    QTimer::singleShot(0, this, [this] {
        // The window may be hidden again by the time this call runs, and a second gathering must
        // not start inside the wait of the first.
        if (isVisible() && !FStatusDialog)
            GatherStatuses();
    });
}

void TProgramStepOverviewForm::hideEvent(QHideEvent* event)
{
    FStale = true;
    QDialog::hideEvent(event);
}

// Outdated walks through all listed steps, so it stands last, behind the cheap tests. During a
// gathering the rows stay as they are.
void TProgramStepOverviewForm::changeEvent(QEvent* event)
{
    // Coming back from a window that changed steps: the rows follow.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !FStatusDialog &&
        FModel->Rows().Outdated(FInstallation))
        Fill();
    QDialog::changeEvent(event);
}

// Several changes in one go queue one call each, but the first Fill resets FStale and the others
// then do nothing: five modules deleted together cause one refill. A hidden window keeps FStale
// set for showEvent.
void TProgramStepOverviewForm::ProjectChanged(bool closed)
{
    // The rows name modules that are about to go: none is kept, and the list is made anew once the
    // change is done.
    FModel->SetRows({});
    // The findings are texts without pointers, so they can outlast the deletion of a single
    // module; with another project they no longer apply.
    if (closed) {
        FErrors->clear();
        FWarnings->clear();
        FSyncClock->hide();
    }
    FStale = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && FStale)
            Fill();
    });
}

// Returns when the wait is over and the checks are done. While Run waits, the timer's ticks reach
// StatusTick, which ends the wait; however it ends, the checks follow.
void TProgramStepOverviewForm::GatherStatuses()
{
    if (!FInstallation.Online()) {
        RunChecks();
        return;
    }
    TModalWait wait(this, Tr(OverviewFormContext, "Please wait..."),
                    Tr(OverviewFormContext, "Please wait while we gather the statuses of all modules in your project..."));
    wait.Dialog().setObjectName(QStringLiteral("TStatusDialog"));
    // The checks then run on the statuses that came.
    wait.SetCancelCaption(Tr(OverviewFormContext, "Cancel"));
    wait.EndWhenDisconnected(FInstallation.BusWrapper());
    // Points to a local object, so it is reset below before wait goes out of scope. While set, it
    // keeps showEvent from starting a second gathering and changeEvent from replacing the rows.
    FStatusDialog = &wait;
    // The quiet second counts from the last request written, not from when it was queued.
    TBusLinkHolder sends(FInstallation.BusWrapper());
    sends.Link().OnSend = [this](TCustomBus*, const TPacket&) { FLastStatus = std::chrono::steady_clock::now(); };
    for (TModule* module : FModel->Rows().ModulesWithProgramSteps()) {
        Tx_ClockRequest(*module);
        module->RequestStatus();
        module->RequestSensorStatus();
    }
    // A stamp left from an earlier status could already be older than the silence and end the wait
    // at the first tick.
    FLastStatus = std::chrono::steady_clock::now();
    FTimerStatusTimeout->start();
    wait.Run(StatusGatheringLimitMs);
    // The send link serves the wait alone and is given up before the checks.
    sends = {};
    FTimerStatusTimeout->stop();
    FStatusDialog = nullptr;
    RunChecks();
}

// Without a bus nothing is pending, so the silence goes on counting and the wait can end.
bool TProgramStepOverviewForm::SendsPending() const
{
    TCustomBus* bus = FInstallation.BusWrapper().Bus();
    return bus && bus->Dispatcher().QueuedCount() > 0;
}

// With the default timing and the last status 1200 ms after the start, the ticks at 1500 and 2000
// find 300 and 800 ms of silence and return; the one at 2500 finds 1300 ms, at least 1000, and
// finishes the wait.
void TProgramStepOverviewForm::StatusTick()
{
    const auto now = std::chrono::steady_clock::now();
    // Answers cannot come before their requests went out.
    if (SendsPending())
        FLastStatus = now;
    if (now - FLastStatus < std::chrono::milliseconds(FSilenceMs))
        return;
    FTimerStatusTimeout->stop();
    if (FStatusDialog)
        FStatusDialog->Finish();
}

// Order() holds the hidden rows too, so the filter does not suppress findings.
void TProgramStepOverviewForm::RunChecks()
{
    FErrors->clear();
    FWarnings->clear();
    const TOverviewRows& rows = FModel->Rows();
    FSyncClock->setVisible(ClockSynchronisationRequired(rows.ModulesWithProgramSteps()));
    for (const TOverviewFinding& finding : CheckOverviewRows(rows.Rows(), FModel->Order())) {
        // finding.Row indexes the full row list, not the positions shown in the table.
        const TOverviewRow& row = rows.Rows()[std::size_t(finding.Row)];
        // The other checks concern the whole module, so their channel cell stays empty even when
        // the row that raised them has a channel.
        const bool channelCheck = finding.Check == TOverviewCheck::ocChannelStepsDisabled ||
                                  finding.Check == TOverviewCheck::ocReactionTime;
        // The constructor adds the item to the given tree, which then owns it.
        new QTreeWidgetItem(IsOverviewError(finding.Check) ? FErrors : FWarnings,
                            {row.Module->FullCaption(),
                             channelCheck && row.Channel ? row.Channel->GetFullCaption() : QString(),
                             OverviewCheckText(finding.Check)});
    }
}

} // namespace Quorix
