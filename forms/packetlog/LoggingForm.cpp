/*
 * Shows the project's packet log in a table, with a display filter, counters and a traffic chart,
 * and lets the user save, load, clear and resend from it. New events reach the window through the
 * project link, which starts a short timer; the flush that follows takes them into the model and
 * updates the counters. Filter changes, a loaded log and a project opened or closed go through
 * ResetRows instead, which rebuilds rows, counters and chart from the log. The chart has a timer
 * of its own, and pausing holds back only the chart's ticks and the scrolling, not the logging.
 * The build methods run in a fixed order, because later ones use the model and the actions made
 * before them.
 */
#include "forms/packetlog/LoggingForm.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/CommandButtons.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Labels.h"
#include "forms/models/PacketLogModel.h"
#include "forms/packetlog/LogFilterDialog.h"
#include "forms/packetlog/PacketCreatorForm.h"
#include "forms/packetlog/TrafficChart.h"

#include "app/QxApp/Folders.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/Project.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/PacketLog/PacketLogFile.h"
#include "Quorix/Exception.h"
#include "Quorix/Expressiontree.h"
#include "Quorix/Format.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {
// Shared by SaveLog and LoadLog, so both dialogs offer the same file types; ";;" separates the
// choices.
QString PacketLogFilter()
{
    return Tr("QxPacketLog", "Quorix Packet Log (*.log);;Text File (*.txt);;All Files (*.*)");
}

// The filter box's tint: valid, invalid or none.
void TintFilterBox(QComboBox& box, const QColor& colour)
{
    // Starts from the style's own palette rather than the box's current one, so an earlier tint
    // never lingers: an invalid colour skips the next step and so restores the normal look.
    QPalette palette = box.style()->standardPalette();
    if (colour.isValid())
        palette.setColor(QPalette::Base, colour);
    box.lineEdit()->setPalette(palette);
}
} // namespace

TLoggingForm::TLoggingForm(TProject& project, TApplicationSettings& settings, QWidget* parent)
    : QWidget(parent), FProject(project), FSettings(settings)
{
    setObjectName(QStringLiteral("LoggingForm"));
    setWindowTitle(Tr("QxPacketLog", "Packet monitor"));
    FPacketCreator = new TPacketCreatorForm(project.BusWrapper(), this);
    // Has no parent widget, so the unique_ptr is its owner; the packet creator and the model are
    // children of this window and go with it.
    FLoggingFilterDialog = std::make_unique<TLogFilterDialog>();
    // Must exist before BuildPages, which hands it to the table and then connects to the selection
    // model that the table creates for it.
    FModel = new TPacketLogModel(project.PacketLog(), &project.Modules(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The toolbar comes before the pages because the context menu built there reuses the toolbar's
    // actions.
    layout->addWidget(BuildToolbar());
    layout->addWidget(BuildFilterBar());
    layout->addWidget(BuildPages(), 1);
    FPausedBar = new QLabel(Tr("QxPacketLog", "PAUSED"), this);
    FPausedBar->setObjectName(QStringLiteral("pnlPaused"));
    FPausedBar->setAlignment(Qt::AlignCenter);
    FPausedBar->setAutoFillBackground(true);
    QPalette paused = FPausedBar->palette();
    // Borrows the tooltip colours, so the bar stands out and its text stays readable in light and
    // dark themes alike.
    paused.setColor(QPalette::Window, paused.color(QPalette::ToolTipBase));
    paused.setColor(QPalette::WindowText, paused.color(QPalette::ToolTipText));
    FPausedBar->setPalette(paused);
    FPausedBar->hide();
    layout->addWidget(FPausedBar);
    layout->addWidget(BuildCounters());

    // The rows point into the project's log: a project opened or closed starts them anew.
    FProjectLink = TProjectLinkHolder(FProject.Links());
    // Does not touch the rows here, since frames may arrive in quick bursts; it only makes sure
    // that a flush is due.
    FProjectLink.Link().OnLogUpdated = [this](TProjectLinks*) { ScheduleFlush(); };
    FProjectLink.Link().OnOpen = [this](TProjectLinks*) { ResetRows(); };
    FProjectLink.Link().OnClose = [this](TProjectLinks*) { ResetRows(); };
    FBusLink = TBusLinkHolder(FProject.BusWrapper());
    FBusLink.Link().OnConnect = [this](TCustomBus*) { FNew->setEnabled(true); };
    FBusLink.Link().OnDisconnect = [this](TCustomBus*) { FNew->setEnabled(false); };
    // The two callbacks report later changes of the connection; this sets the state that holds
    // when the window is built.
    FNew->setEnabled(FProject.Online());

    FFlushTimer = new QTimer(this);
    // Fires once per start, so an idle log costs nothing; ScheduleFlush starts it again when the
    // next event comes in.
    FFlushTimer->setSingleShot(true);
    FFlushTimer->setInterval(50);
    connect(FFlushTimer, &QTimer::timeout, this, [this] { FlushLog(); });
    FRefreshTraffic = new QTimer(this);
    FRefreshTraffic->setInterval(1000);
    connect(FRefreshTraffic, &QTimer::timeout, this, [this] { RefreshTraffic(); });
    FRefreshTraffic->start();

    {
        // Without the blocker, setting the stored value would emit toggled, whose handler writes
        // the setting back and applies the options. ApplyTextOptions is called once below instead,
        // after both check boxes exist.
        const QSignalBlocker blocker(FCompletePacket);
        FCompletePacket->setChecked(FSettings.ShowCompleteDataPacket());
    }
    ApplyTextOptions();
    // Comes last because it stops the flush timer and fills the table, the counters and the chart,
    // which must all have been created by then.
    ResetRows();
}

TLoggingForm::~TLoggingForm()
{
    // The window closes while it is destroyed: the filter box's end of editing must not apply a
    // filter then.
    FFilter->lineEdit()->disconnect(this);
    FRefreshTraffic->stop();
}

// Creates the actions and keeps those whose state changes later in members. Pause and Resume share
// one place, with just one of them visible at a time; Use and Resend wait for a selected row, and
// New for a connection.
QWidget* TLoggingForm::BuildToolbar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbLogging"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The caption arrives as untranslated text: QT_TRANSLATE_NOOP at the call marks it for the
    // translation tools, and Tr looks it up here when the action is made.
    const auto add = [this, bar](const char* name, const char* caption, const TWindowPicture& icon, auto handler) {
        auto* action = new QAction(WindowIcon(icon), Tr("QxPacketLog", caption), this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        bar->addAction(action);
        return action;
    };
    FPause = add("actPause", QT_TRANSLATE_NOOP("QxPacketLog", "Pause"), WindowPicture::LogPause, [this] { Pause(); });
    FResume = add("actResume", QT_TRANSLATE_NOOP("QxPacketLog", "Resume"), WindowPicture::LogResume, [this] { Resume(); });
    FNew = add("actNew", QT_TRANSLATE_NOOP("QxPacketLog", "New"), WindowPicture::LogNew, [this] { ShowNew(); });
    FUse = add("actUse", QT_TRANSLATE_NOOP("QxPacketLog", "Use"), WindowPicture::LogUse, [this] { UseSelected(); });
    FResend = add("actResend", QT_TRANSLATE_NOOP("QxPacketLog", "Resend"), WindowPicture::LogResend,
                  [this] { ResendSelected(); });
    FClear = add("actClear", QT_TRANSLATE_NOOP("QxPacketLog", "Clear"), WindowPicture::CommandClear, [this] { ClearLog(); });
    add("actSaveLog", QT_TRANSLATE_NOOP("QxPacketLog", "Save log"), WindowPicture::CommandSave, [this] { SaveLog(); });
    add("actLoadLog", QT_TRANSLATE_NOOP("QxPacketLog", "Load log"), WindowPicture::CommandOpen, [this] { LoadLog(); });
    add("actLogs", QT_TRANSLATE_NOOP("QxPacketLog", "Logs"), WindowPicture::LogsFolder, [this] { OpenLogsFolder(); });
    FResume->setVisible(false);
    FNew->setEnabled(false);
    FUse->setEnabled(false);
    FResend->setEnabled(false);
    ReachByTab(*bar);
    return bar;
}

QWidget* TLoggingForm::BuildFilterBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(new QLabel(Tr("QxPacketLog", "Display filter"), bar));
    FFilter = new QComboBox(bar);
    FFilter->setObjectName(QStringLiteral("cmbFilter"));
    FFilter->setEditable(true);
    FFilter->setInsertPolicy(QComboBox::NoInsert);
    // The history is offered by the drop-down only: completing inline would make Enter apply an
    // older, longer filter than the one typed.
    FFilter->setCompleter(nullptr);
    FFilter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(FFilter, 1);
    auto* clear = new QPushButton(Tr("QxPacketLog", "Clear"), bar);
    clear->setObjectName(QStringLiteral("btnClearFilter"));
    auto* help = new QPushButton(Tr("QxPacketLog", "Help"), bar);
    help->setObjectName(QStringLiteral("btnFilterHelp"));
    layout->addWidget(clear);
    layout->addWidget(help);
    FFilterReason = CreatePlainLabel(QString(), bar);
    FFilterReason->setObjectName(QStringLiteral("lblFilterReason"));
    QPalette reason = FFilterReason->palette();
    reason.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    FFilterReason->setPalette(reason);
    FFilterReason->hide();
    layout->addWidget(FFilterReason);
    // Enter (which also moves on to the list) or leaving the box applies the filter.
    connect(FFilter->lineEdit(), &QLineEdit::returnPressed, this, [this] { FList->setFocus(); });
    // Qt emits editingFinished both on Enter and when the box loses focus, so this one connection
    // covers both ways of finishing. The destructor cuts it, because losing focus during
    // destruction would fire it too.
    connect(FFilter->lineEdit(), &QLineEdit::editingFinished, this, [this] { ApplyFilter(); });
    // activated is sent for a choice made by the user, not for changes made by code, so
    // ApplyFilter can rearrange the history without calling itself.
    connect(FFilter, &QComboBox::activated, this, [this] { ApplyFilter(); });
    connect(clear, &QPushButton::clicked, this, [this] {
        // Setting the text from code does not end an edit, so the filter has to be applied
        // explicitly.
        FFilter->setEditText(QString());
        ApplyFilter();
    });
    // window() is looked up at each click: it is the main window while this one is docked and this
    // window itself while detached, so the help opens on the right screen.
    connect(help, &QPushButton::clicked, this, [this] { FLoggingFilterDialog->ShowOver(*window()); });
    return bar;
}

QWidget* TLoggingForm::BuildPages()
{
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("pgLogging"));
    auto* logging = new QWidget(FPages);
    auto* layout = new QVBoxLayout(logging);
    layout->setContentsMargins(0, 0, 0, 0);
    FList = new QTableView(logging);
    FList->setObjectName(QStringLiteral("VTL"));
    FList->setModel(FModel);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the log for the filter and the other controls; the arrows move between its rows.
    FList->setTabKeyNavigation(false);
    FList->setWordWrap(false);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    FList->verticalHeader()->hide();
    FList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FList->verticalHeader()->setDefaultSectionSize(FList->fontMetrics().height() + 4);
    FList->horizontalHeader()->setStretchLastSection(true);
    // Every column as wide as the window was designed, as its caption and as the texts it shows
    // in this font and language need, whichever is the most.
    const auto size = [this](TLogColumn column, int designed, const QStringList& texts) {
        const int section = int(column);
        // Takes the largest of three widths. With a designed width of 45, a caption that needs 60
        // and texts that need 38, the column gets 60. A designed width of 0 leaves the choice to
        // the caption and the texts.
        FList->setColumnWidth(section, std::max({designed, FList->horizontalHeader()->sectionSizeHint(section),
                                                 ColumnWidthForTexts(*FList, texts, false)}));
    };
    size(TLogColumn::lcDirection, 0, {DirectionText(TPacketDirection::pIn), DirectionText(TPacketDirection::pOut)});
    // The zeros are only a sample with the shape of a date, used for measuring; the time and
    // address columns do the same.
    size(TLogColumn::lcDate, 0, {QStringLiteral("00/00/0000")});
    size(TLogColumn::lcTime, 85, {QStringLiteral("00:00:00.000")});
    size(TLogColumn::lcAddr, 55, {QStringLiteral("000")});
    size(TLogColumn::lcCommand, 103, CommandColumnTexts());
    // Gives no sample texts, so the column gets 224 or the width of its caption, whichever is
    // larger; longer packets have to be reached by widening it.
    size(TLogColumn::lcRawPacket, 224, {});
    size(TLogColumn::lcRtr, 45, {RtrText(false), RtrText(true)});
    size(TLogColumn::lcPriority, 52,
         {PriorityText(TPriority::yqLow), PriorityText(TPriority::yqHigh), PriorityText(TPriority::yqFirmware),
          PriorityText(TPriority::yq3rdParty)});
    layout->addWidget(FList, 1);
    auto* options = new QHBoxLayout();
    FCompletePacket = new QCheckBox(Tr("QxPacketLog", "Show complete data packet"), logging);
    FCompletePacket->setObjectName(QStringLiteral("chkCompletePacket"));
    FBinary = new QCheckBox(Tr("QxPacketLog", "Show data bytes in binary"), logging);
    FBinary->setObjectName(QStringLiteral("chkBinary"));
    options->addWidget(FCompletePacket);
    options->addWidget(FBinary);
    options->addStretch();
    layout->addLayout(options);
    FPages->addTab(logging, Tr("QxPacketLog", "Logging"));
    FChart = new TTrafficChart(FPages);
    FPages->addTab(FChart, Tr("QxPacketLog", "Traffic"));
    // Redraws the series on a change of tab, so the chart is up to date at once instead of at the
    // next tick.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { FChart->UpdateSeries(); });

    connect(FCompletePacket, &QCheckBox::toggled, this, [this](bool on) {
        // Stores the choice in the settings, from which the constructor reads it; the binary
        // option has no such step and starts unticked with each new window.
        FSettings.SetShowCompleteDataPacket(on);
        ApplyTextOptions();
    });
    connect(FBinary, &QCheckBox::toggled, this, [this] { ApplyTextOptions(); });
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
    FContextMenu = new QMenu(this);
    // These are the same QAction objects as on the toolbar, so enabling, disabling or hiding one
    // there changes the menu as well.
    FContextMenu->addAction(FPause);
    FContextMenu->addAction(FResume);
    FContextMenu->addSeparator();
    FContextMenu->addAction(FUse);
    FContextMenu->addAction(FResend);
    FContextMenu->addSeparator();
    FContextMenu->addAction(FClear);
    connect(FList, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Selects the row under the pointer before the menu opens, so that Use and Resend act on
        // the row that was clicked; SelectionChanged has enabled them by then. A click below the
        // last row keeps the present selection. The position is relative to the viewport, hence
        // the mapping through it.
        const QModelIndex index = FList->indexAt(pos);
        if (index.isValid())
            FList->selectRow(index.row());
        FContextMenu->popup(FList->viewport()->mapToGlobal(pos));
    });
    return FPages;
}

QWidget* TLoggingForm::BuildCounters()
{
    auto* panel = new QWidget(this);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    // Asks the style for the icon size, so the two pictures match the small icons used elsewhere.
    // The labels stay empty until UpdateCounters fills them.
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    auto* in = new QLabel(panel);
    in->setPixmap(WindowIcon(WindowPicture::Received).pixmap(size, size));
    auto* out = new QLabel(panel);
    out->setPixmap(WindowIcon(WindowPicture::Sent).pixmap(size, size));
    FReceived = new QLabel(panel);
    FReceived->setObjectName(QStringLiteral("lblReceived"));
    FSent = new QLabel(panel);
    FSent->setObjectName(QStringLiteral("lblSent"));
    layout->addWidget(in, 0, 0);
    layout->addWidget(FReceived, 0, 1);
    layout->addWidget(out, 1, 0);
    layout->addWidget(FSent, 1, 1);
    layout->setColumnStretch(1, 1);
    return panel;
}

void TLoggingForm::Attach()
{
    // Cleared before anything else, so closeEvent and the OnDockChanged listener already see the
    // window as docked.
    FDetached = false;
    if (FTabControl) {
        // Reparenting drops the window flag, and with it the frame, and hides the widget; the
        // show() below is therefore needed even if the window was visible before.
        setParent(FTabControl, Qt::Widget);
        if (QLayout* host = FTabControl->layout())
            host->addWidget(this);
    }
    show();
    if (OnDockChanged)
        OnDockChanged();
}

void TLoggingForm::Detach()
{
    FDetached = true;
    // Without a parent this becomes a top-level window, and until Attach no Qt parent owns it or
    // would delete it. setParent also hides it, so show() has to follow.
    setParent(nullptr, Qt::Window);
    setWindowTitle(Tr("QxPacketLog", "Packet monitor"));
    setGeometry(375, 300, 750, 600);
    show();
    if (OnDockChanged)
        OnDockChanged();
}

void TLoggingForm::closeEvent(QCloseEvent* event)
{
    // The window lives for the whole run: closing it docks it again.
    if (FDetached) {
        // Refuses the close and docks from the event loop, because reparenting the window while Qt
        // is still handling its close event would change it under the caller. With this as the
        // timer's context, the call is dropped if the window is destroyed first.
        event->ignore();
        QTimer::singleShot(0, this, [this] { Attach(); });
        return;
    }
    QWidget::closeEvent(event);
}

void TLoggingForm::changeEvent(QEvent* event)
{
    // A detached window stays usable whatever else disables it.
    if (event->type() == QEvent::EnabledChange && FDetached && !isEnabled())
        QTimer::singleShot(0, this, [this] { setEnabled(true); });
    QWidget::changeEvent(event);
}

void TLoggingForm::RefreshLog()
{
    FModel->Repaint();
}

void TLoggingForm::ApplyTextOptions()
{
    // Rebuilds the options from both check boxes, so either one can change without the caller
    // knowing the state of the other.
    TLogTextOptions options;
    options.CompletePacket = FCompletePacket->isChecked();
    options.Binary = FBinary->isChecked();
    FModel->SetOptions(options);
}

// Takes the text from the box to the model, shows the verdict as a tint and a reason, and
// remembers an accepted filter in the drop-down. It ends by rebuilding the rows, for an accepted,
// refused or empty filter alike.
void TLoggingForm::ApplyFilter()
{
    const QString text = FFilter->currentText();
    const std::pair<const char*, const char*> greetings[] = {
        {"oYGhgC7=", QT_TRANSLATE_NOOP("QxPacketLog", "Hello! Enjoy using QuorixLink.")},
        {"hPGvu5Ixrz==", QT_TRANSLATE_NOOP("QxPacketLog", "There are no hamsters here!")}};
    for (const auto& [secret, message] : greetings) {
        if (text == QLatin1String(secret)) {
            // A greeting is not a filter: the box is emptied and the method runs once more, which
            // applies the empty filter. That second run matches no greeting, so the recursion
            // stops there.
            FFilter->setEditText(QString());
            ShowInformation(Tr("QxPacketLog", message));
            ApplyFilter();
            return;
        }
    }
    // Clears the verdict of the previous filter first; an empty box then simply keeps the normal
    // colour.
    TintFilterBox(*FFilter, QColor());
    FModel->SetFilter(text);
    // Must follow SetFilter, since the error read here belongs to the filter just set. An empty
    // text shows no reason.
    ShowFilterReason(text.isEmpty() ? QString() : FModel->Filter().Error());
    if (!text.isEmpty()) {
        if (FModel->Filter().IsValid()) {
            TintFilterBox(*FFilter, QColor(0xD8, 0xF0, 0xD8));
            // Moves a repeated filter to the top instead of listing it twice: with A, B, C in the
            // history, applying B gives B, A, C.
            const int old = FFilter->findText(text);
            if (old >= 0)
                FFilter->removeItem(old);
            FFilter->insertItem(0, text);
            // Removing or inserting entries can change the current item and with it the edit text,
            // so the applied text is put back.
            FFilter->setEditText(text);
        } else {
            TintFilterBox(*FFilter, QColor(0xFF, 0xC8, 0xC8));
        }
    }
    ResetRows();
}

void TLoggingForm::ShowFilterReason(const QString& reason)
{
    FFilterReason->setText(reason);
    FFilterReason->setVisible(!reason.isEmpty());
    FFilter->setToolTip(PlainToolTip(reason));
}

void TLoggingForm::ResetRows()
{
    // The rebuild reads the whole log, so a flush still waiting has nothing left to add.
    FFlushTimer->stop();
    FModel->Rebuild();
    // Follows the rebuild, because the counters include the numbers of shown packets that the
    // model has just worked out.
    UpdateCounters();
    RebuildChart();
    // Called directly, because a rebuilt model can lose its selection without the view sending
    // selectionChanged, and Use and Resend would stay enabled.
    SelectionChanged();
}

void TLoggingForm::RebuildChart()
{
    // The chart asks the model which events count, here and in RefreshTraffic, so past and new
    // points follow the same rule.
    FChart->Points().Rebuild(FProject.PacketLog(),
                             [this](const TPacketLogEvent& event) { return FModel->Counts(event); });
    FChart->FollowLatest();
    FChart->UpdateSeries();
}

void TLoggingForm::ScheduleFlush()
{
    // A running timer is left alone; restarting it would let a steady stream of frames put the
    // flush off for ever. Events at 0, 10 and 40 ms share the flush at about 50 ms, and one at 60
    // ms starts the next.
    if (!FFlushTimer->isActive())
        FFlushTimer->start();
}

void TLoggingForm::FlushLog()
{
    // The method is public and may be called ahead of the timer; stopping it saves a second, empty
    // run.
    FFlushTimer->stop();
    const int added = FModel->Flush();
    // Rows are taken in while paused as well, but the view then stays where the user is reading.
    if (added > 0 && !FLogPaused)
        FList->scrollToBottom();
    UpdateCounters();
}

void TLoggingForm::UpdateCounters()
{
    const TPacketLog& log = FProject.PacketLog();
    FReceived->setText(ReceivedCounterText(log.PacketsIn(), FModel->ShownIn(), log.BytesIn()));
    FSent->setText(SentCounterText(log.PacketsOut(), FModel->ShownOut(), log.BytesOut()));
}

void TLoggingForm::RefreshTraffic()
{
    if (FLogPaused)
        return;
    // The chart counts in seconds, so the millisecond clock is divided by 1000: 12000 becomes 12.
    FChart->Points().Tick(TTimestamp::Now().MSecs() / 1000, FProject.PacketLog(),
                          [this](const TPacketLogEvent& event) { return FModel->Counts(event); });
    FChart->UpdateSeries();
}

void TLoggingForm::Pause()
{
    FLogPaused = true;
    FPausedBar->show();
    FPause->setVisible(false);
    FResume->setVisible(true);
}

void TLoggingForm::Resume()
{
    // Does not scroll by itself: the list moves to the end at the next flush that adds a row, and
    // the chart goes on at its next tick.
    FLogPaused = false;
    FPausedBar->hide();
    FPause->setVisible(true);
    FResume->setVisible(false);
}

void TLoggingForm::SelectionChanged()
{
    const bool one = SelectedEvent() != nullptr;
    FUse->setEnabled(one);
    FResend->setEnabled(one);
}

const TPacketLogEvent* TLoggingForm::SelectedEvent() const
{
    // The pointer comes from the model, whose rows refer to the project's log, so use it at once
    // and do not keep it while the log is cleared or loaded.
    const QModelIndexList rows = FList->selectionModel()->selectedRows();
    return rows.size() == 1 ? FModel->RowEvent(rows.first().row()) : nullptr;
}

void TLoggingForm::UseSelected()
{
    if (const TPacketLogEvent* event = SelectedEvent()) {
        // Fills the creator before it is shown; nothing is sent until the user does so there.
        FPacketCreator->SetPacket(event->Packet());
        ShowNew();
    }
}

void TLoggingForm::ResendSelected()
{
    if (const TPacketLogEvent* event = SelectedEvent())
        FProject.BusWrapper().Send(event->Packet());
}

void TLoggingForm::ShowNew()
{
    FPacketCreator->show();
    FPacketCreator->raise();
    raise();
}

void TLoggingForm::ClearLog()
{
    if (AskConfirmation(Tr("QxPacketLog", "Are you sure you want to clear the log?"), false) != TModalResult::mrYes)
        return;
    FProject.RestartLog();
    FProject.PacketLog().Clear();
    FChart->Points().Clear();
    // Goes through ApplyFilter so that the box's text takes effect too and ResetRows rebuilds the
    // rows; until then the model may still refer to events that have been cleared.
    ApplyFilter();
}

void TLoggingForm::SaveLog()
{
    TFileDialogRequest request;
    request.Save = true;
    request.Title = Tr("QxPacketLog", "Save packet log");
    request.Filter = PacketLogFilter();
    request.DefaultSuffix = QStringLiteral("log");
    // The name is joined directly to the folder, so the folder's text has to end in a separator.
    request.Folder = GetPacketLogFolder()
        + Format(QStringLiteral("quorixlink_%s"), {QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))});
    const QString fileName = AskFileName(this, request);
    if (fileName.isEmpty())
        return;
    try {
        // Receives the project's log itself, not the model's rows, so the display filter does not
        // limit what is saved.
        TPacketLogTextWriter(FProject.PacketLog()).SaveToFile(fileName);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TLoggingForm::LoadLog()
{
    TFileDialogRequest request;
    request.Title = Tr("QxPacketLog", "Load packet log");
    request.Filter = PacketLogFilter();
    request.DefaultSuffix = QStringLiteral("log");
    request.Folder = GetPacketLogFolder();
    const QString fileName = AskFileName(this, request);
    if (fileName.isEmpty())
        return;
    // Read into a log of its own first: a file that fails half-way leaves the current log whole.
    TPacketLog loaded;
    try {
        TPacketLogTextReader(loaded).LoadFromFile(fileName);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    TPacketLog& log = FProject.PacketLog();
    // From here on the current log is replaced, not extended; this is reached only after the file
    // has been read without an exception.
    log.Clear();
    for (const TPacketLogEvent& event : loaded)
        log.Add(event);
    // Keeps frames that arrive afterwards from scrolling the loaded log away. ResetRows then shows
    // it at once, along with a flush timer that adding the events may have started.
    Pause();
    ResetRows();
}

void TLoggingForm::OpenLogsFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(GetPacketLogFolder()));
}

} // namespace Quorix
