/*
 * Runs the packet log window inside a real main window and checks its rows, counters, filter box,
 * filter help, packet creator, traffic chart and the memory viewer. Most tests start with Open,
 * which builds the main form on a project that points at a simulated TCP bus, attaches the log
 * window and waits until the project is online. Traffic then sends frames and waits until the log
 * has counted them and the model has nothing pending, so the checks that follow read a settled
 * state. Tests that need a known log or no traffic build the form without the bus. The log window
 * uses the project of the main form and is therefore destroyed before it.
 */
#include "forms/main/MainFormFixture.h"
#include "forms/models/PacketLogModel.h"
#include "forms/packetlog/LogFilterDialog.h"
#include "forms/packetlog/LoggingForm.h"
#include "forms/packetlog/MemoryDebugDialog.h"
#include "forms/packetlog/PacketCreatorForm.h"
#include "forms/packetlog/TrafficChart.h"

#include "app/QxApp/Folders.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"
#include "support/AddressNotation.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/SimulatedTcpBus.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <ctime>
#include <functional>
#include <map>

namespace QuorixTest {
namespace {

using namespace Quorix;

// The main window with the packet log window docked, its project connected to the simulated bus,
// in hexadecimal notation, with the clock of the log in UTC.
class LoggingFormTest : public TMainFormFixture
{
protected:
    static void SetUpTestSuite()
    {
        TMainFormFixture::SetUpTestSuite();
        // The value and the fact that it was set are kept apart, because a missing TZ and an empty
        // one both read back as an empty array.
        SavedTimeZone = qgetenv("TZ");
        HadTimeZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "UTC");
        // The C library may hold on to the zone it read earlier, so it is told to read the changed
        // variable again.
        tzset();
    }
    static void TearDownTestSuite()
    {
        // A variable that was missing is removed again rather than set to empty: an empty TZ is a
        // value of its own and would not bring back the zone of the system.
        if (HadTimeZone)
            qputenv("TZ", SavedTimeZone);
        else
            qunsetenv("TZ");
        tzset();
    }

    void Open()
    {
        // The ASSERT macros leave a function with a plain return, which is why this helper and
        // Traffic return void.
        ASSERT_TRUE(Bus.IsListening());
        Form = MakeForm({"QuorixLink", WriteProject("Home.qzp", Bus.Port())});
        Logging = std::make_unique<TLoggingForm>(Form->Project(), Settings);
        Form->SetLoggingForm(Logging.get());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // A disabled QAction ignores trigger(), so the states are brought up to date before the
        // connect action is used.
        Form->UpdateActionStates();
        Form->Action(TCommandId::actQuickConnect)->trigger();
        // Connecting runs through the event loop. The wait keeps that loop going for up to ten
        // seconds instead of blocking it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Project().Online(); }, 10000));
    }
    void TearDown() override
    {
        // The packet log window goes before the main window and its project.
        Logging.reset();
        Form.reset();
    }

    // Frames of a module at each address, one per address, then waits until all are shown.
    void Traffic(std::initializer_list<uint8_t> addresses)
    {
        std::vector<TPacket> frames;
        // Repeated addresses are kept: {0x30, 0x31, 0x31, 0x32} sends four frames, two of them
        // from 0x31. The address is also the second data byte, which makes the frames
        // distinguishable by content.
        for (const uint8_t address : addresses)
            frames.push_back(Frame(TPriority::yqHigh, address, {0xFB, address, 0x02}));
        // The count is taken before sending, so that frames arriving at once are still seen as
        // new. The comparison below is "at least", which tolerates other incoming frames during
        // the wait, and HasPending covers the gap between a frame being logged and its row being
        // shown.
        const int64_t before = Log().PacketsIn();
        Bus.Send(frames);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Log().PacketsIn() >= before + int64_t(frames.size()) && !Model().HasPending(); },
                                    10000));
    }
    TPacketLog& Log() const { return Form->Project().PacketLog(); }
    TPacketLogModel& Model() const { return Logging->Model(); }
    QStringList Row(int row) const
    {
        // The texts stand in the order of the model's columns, so a text can be picked with
        // int(TLogColumn::...). The first one is the direction, which ReceivedRows compares with
        // "In".
        QStringList texts;
        for (int column = 0; column < LogColumnCount; ++column)
            texts << Model().index(row, column).data().toString();
        return texts;
    }
    QList<QStringList> Rows() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < Model().rowCount(); ++row)
            rows << Row(row);
        return rows;
    }
    // The rows of received frames: the rest of the traffic depends on what the connection sends.
    QList<QStringList> ReceivedRows() const
    {
        QList<QStringList> rows;
        for (const QStringList& row : Rows())
            if (row.first() == "In")
                rows << row;
        return rows;
    }
    QAction* LogAction(const char* name) const { return Logging->findChild<QAction*>(QString::fromLatin1(name)); }
    void TypeFilter(const QString& text)
    {
        // Works through the keyboard as a user would. The old text is removed first because typed
        // keys are inserted into what is there, and Return is what applies the filter. An empty
        // text therefore applies "no filter".
        auto* box = Logging->findChild<QComboBox*>("cmbFilter");
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    QString Counter(const char* name) const { return Logging->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    // Static because the suite's set-up and tear-down are static functions: the zone is changed
    // once for the whole suite, not per test.
    static inline QByteArray SavedTimeZone;
    static inline bool HadTimeZone = false;
    // Members are destroyed in reverse order, so the notation and the bus outlive both windows
    // even without the explicit resets in TearDown.
    THexadecimalAddresses Notation;
    TSimulatedTcpBus Bus;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TLoggingForm> Logging;
};

TEST_F(LoggingFormTest, FramesOfTheBusAppearWithTheirColumnTexts)
{
    Open();
    Traffic({0x30});
    const QList<QStringList> rows = ReceivedRows();
    ASSERT_EQ(rows.size(), 1);
    const QStringList& row = rows.first();
    EXPECT_EQ(row[int(TLogColumn::lcAddr)], "30");
    // Relies on the received frame being the newest item of the log.
    EXPECT_EQ(row[int(TLogColumn::lcCommand)], Log().Item(Log().Count() - 1).Description());
    // The frame carries FB 30 02. The column leaves out the first data byte, the command, and puts
    // a space after each byte, hence the trailing one.
    EXPECT_EQ(row[int(TLogColumn::lcRawPacket)], "30 02 ");
    EXPECT_EQ(row[int(TLogColumn::lcRtr)], "Off");
    EXPECT_EQ(row[int(TLogColumn::lcPriority)], "High");
    // The log keeps local time; here that is UTC.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The shown text carries no zone and is parsed as plain local time. Its date and time are
    // therefore rebuilt as UTC below before they are compared with the current time, with a minute
    // of tolerance either way.
    const QDateTime shown = QDateTime::fromString(row[int(TLogColumn::lcDate)] + " " + row[int(TLogColumn::lcTime)],
                                                  "dd/MM/yyyy HH:mm:ss.zzz");
    ASSERT_TRUE(shown.isValid()) << row.join('|').toStdString();
    EXPECT_LE(std::abs(QDateTime(shown.date(), shown.time(), Qt::UTC).secsTo(now)), 60);
    // %1 stands twice in the pattern and one arg() call fills both places, so this also says that
    // without a filter the shown count equals the received count.
    EXPECT_EQ(Counter("lblReceived"), QString("Packets received: %1 (%1 shown) - %2 bytes total")
                                          .arg(Log().PacketsIn())
                                          .arg(Log().BytesIn()));

    // The notation switch of the main window reaches the rows and the packet creator.
    Logging->PacketCreator().SetPacket(Frame(TPriority::yqHigh, 0x30, {}));
    // 0x30 is 48 in decimal. No new traffic is sent, so the row already present and the address
    // already in the creator have to change their text.
    Form->Action(TCommandId::actDecimalAddresses)->trigger();
    EXPECT_EQ(ReceivedRows().first()[int(TLogColumn::lcAddr)], "48");
    EXPECT_EQ(Logging->PacketCreator().findChild<QLineEdit*>("edtAddress")->text(), "48");
}

TEST_F(LoggingFormTest, AFilterNarrowsRowsAndCountersAndABadOneShowsAll)
{
    Open();
    Traffic({0x30, 0x31, 0x31, 0x32});
    // The direction condition keeps frames that the connection itself sends out of the result, so
    // the count is exactly the two frames from 0x31. It also explains the zero shown on the sent
    // counter.
    TypeFilter("packet.addr == $31 & packet.direction == in");
    EXPECT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(ReceivedRows().size(), 2);
    EXPECT_TRUE(Counter("lblReceived").contains("(2 shown)"));
    EXPECT_TRUE(Counter("lblSent").contains("(0 shown)"));
    auto* box = Logging->findChild<QComboBox*>("cmbFilter");
    // An accepted filter goes to the top of the history.
    EXPECT_EQ(box->itemText(0), "packet.addr == $31 & packet.direction == in");
    // New frames pass the filter too, also while paused (without scrolling).
    LogAction("actPause")->trigger();
    Traffic({0x31, 0x30});
    // Of the two new frames only the one from 0x31 passes, so two rows become three.
    EXPECT_EQ(Model().rowCount(), 3);

    // Taken after the last traffic, so it is the size of the whole log that a refused filter has
    // to show.
    const int all = Log().Count();
    TypeFilter("((packet.addr == $31");
    EXPECT_EQ(Model().rowCount(), all);
    // The unbalanced text was not added to the history, which still holds just the first filter.
    EXPECT_EQ(box->count(), 1);
    Traffic({0x33});
    // With a refused filter in place a new frame gets its row whatever its address is.
    EXPECT_EQ(Model().rowCount(), all + 1);

    TypeFilter("oYGhgC7=");
    EXPECT_TRUE(Messages.contains("Hello! Enjoy using QuorixLink."));
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(Model().rowCount(), Log().Count());
}

TEST_F(LoggingFormTest, EnterAppliesTheTypedFilterNotALongerOneFromTheHistory)
{
    Open();
    Traffic({0x30, 0x31});
    // The second filter of this test is a prefix of this one. An editable combo box completes
    // typed text from its history, so Return could otherwise pick up the longer text again.
    TypeFilter("packet.direction == in & packet.addr == $31");
    const int narrow = Model().rowCount();
    TypeFilter("packet.direction == in");
    auto* box = Logging->findChild<QComboBox*>("cmbFilter");
    EXPECT_EQ(box->currentText(), "packet.direction == in");
    EXPECT_EQ(box->itemText(0), "packet.direction == in");
    // With the direction as the sole condition, the row count has to equal the number of "In"
    // rows.
    EXPECT_EQ(Model().rowCount(), ReceivedRows().size());
    // The frame from 0x30 is now shown as well, which the narrower filter had hidden.
    EXPECT_GT(Model().rowCount(), narrow);
}

// Every example of the filter help, typed into the filter box, keeps the events it describes.
TEST_F(LoggingFormTest, EveryHelpExampleFiltersAsItSays)
{
    // No port is given and nothing connects, so the log holds just what the test adds.
    Form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    Logging = std::make_unique<TLoggingForm>(Form->Project(), Settings);
    Form->SetLoggingForm(Logging.get());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    TProject& project = Form->Project();
    // The module.type terms look for the module at the address of a frame: event 2 at 0x20 is
    // matched by KMQ38 and event 3 at 0x30 by KMMETEO.
    AddModule(project, TModuleType::KMQ38, 0x1409, 0x20);
    AddModule(project, TModuleType::kmMETEO, 0x1409, 0x30);
    const auto at = [](const char* when) {
        return TTimestamp::FromDateTime(QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm:ss"));
    };
    // Starts from an empty log, so that the positions of the five events below are 0 to 4, the
    // numbers used in the expectations.
    Log().Clear();
    Log().Add(at("2017-04-03 12:00:00"), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x01, {0x00}));
    Log().Add(at("2017-01-05 08:10:22"), TPacketDirection::pOut, Frame(TPriority::yqHigh, 0x04, {0x02}));
    Log().Add(at("2018-02-01 09:00:00"), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x20, {0x00, 0x01, 0x07}));
    Log().Add(at("2019-03-01 10:00:00"), TPacketDirection::pOut, Frame(TPriority::yqHigh, 0x30, {0x05, 0x00, 0x02}));
    Log().Add(at("2020-05-01 11:00:00"), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x01, {0x03}));
    // Maps a help text to the log positions it should keep. The command is the first data byte, so
    // $00 keeps events 0 and 2. The address list with <> drops 0x01 and 0x04 and leaves 2 and 3.
    // Byte 6 is the third data byte: 02 in event 3, but 07 in event 2. In the last term event 4
    // has the address 0x01 but the command 03, so it fails the first half, while event 3 comes in
    // through its module type.
    const std::map<QString, QList<int>> shown = {
        {"module.type == KMQ38", {2}},
        {"packet.direction == in", {0, 2, 4}},
        {"packet.command == $00", {0, 2}},
        {"packet.addr <> [$01, $04]", {2, 3}},
        {"packet.timestamp == [ymd, 20170403]", {0}},
        {"packet.timestamp == [mis, 011022]", {1}},
        {"packet.byte == [6, $02]", {3}},
        {"packet.byte == [0, $04, true]", {0, 1, 2, 3, 4}},
        {"(packet.addr == $01 & packet.command == $00) | module.type == KMMETEO", {0, 3}},
    };
    auto* reason = Logging->findChild<QLabel*>("lblFilterReason");
    for (const TFilterHelpEntry& example : FilterHelpExamples()) {
        const QString text = QString::fromLatin1(example.Term);
        // The loop runs over the help's own list, so an example added there stops the test until
        // its expected events are entered above.
        ASSERT_TRUE(shown.count(text)) << "no expectation for " << example.Term;
        TypeFilter(text);
        EXPECT_TRUE(Model().Filter().IsValid()) << example.Term << ": " << Model().Filter().Error().toStdString();
        EXPECT_TRUE(reason->isHidden()) << example.Term;
        // Turns rows back into log positions by comparing addresses: the model hands out pointers
        // to the log's own items, not copies. Since the list keeps row order, the comparison also
        // checks that the rows follow the order of the log.
        QList<int> rows;
        for (int row = 0; row < Model().rowCount(); ++row)
            for (int i = 0; i < Log().Count(); ++i)
                if (Model().RowEvent(row) == &Log().Item(i))
                    rows << i;
        EXPECT_EQ(rows, shown.at(text)) << example.Term;
    }
}

// The help comes whole onto the screen, wherever it was left before.
TEST_F(LoggingFormTest, TheFilterHelpShowsWholeOnTheScreen)
{
    Form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    Logging = std::make_unique<TLoggingForm>(Form->Project(), Settings);
    Form->SetLoggingForm(Logging.get());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QWidget* help = nullptr;
    // The help is a window of its own, so it is looked up by object name among the top-level
    // widgets.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "LogFilterDialog")
            help = window;
    ASSERT_NE(help, nullptr);
    // The window exists before its button is pressed and can be placed beforehand. Starting it
    // this low, a tall help would hang over the lower edge of a small screen unless opening it
    // moves it back.
    help->move(200, 600);
    Logging->findChild<QPushButton*>("btnFilterHelp")->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // The available area leaves out panels and task bars, and frameGeometry includes the title bar
    // and borders, so the comparison covers what the user really sees.
    const QRect screen = help->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(help->frameGeometry())) << help->frameGeometry().bottom();
    help->close();
}

// The docked log by keyboard: Tab leaves the rows (their cells do not take it) and reaches the tool
// bar's commands; the filter help opens from its button and closes with Escape.
TEST_F(LoggingFormTest, TheLogAndItsFilterHelpAreUsedByKeyboard)
{
    Open();
    Traffic({0x21, 0x22});
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // Widgets on a page that is not shown cannot take the focus, so the log's tab comes to the
    // front first.
    Form->findChild<QTabWidget*>("tabctrlWorkspace")->setCurrentWidget(Form->findChild<QWidget*>("tabLogging"));
    auto* rows = Logging->findChild<QTableView*>("VTL");
    rows->setFocus();
    // Home gives the table a current cell. From there a table view would by default use Tab to
    // walk from cell to cell, which is what the next check rules out.
    QTest::keyClick(rows, Qt::Key_Home);
    QTest::keyClick(rows, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), rows);
    // Follows the Tab chain until it returns to a widget already visited, collecting what had the
    // focus on the way. The limit of 200 presses ends the loop should the focus never come round.
    QSet<QWidget*> reached;
    for (int presses = 0; presses < 200 && !reached.contains(QApplication::focusWidget()); ++presses) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* command : {"actPause", "actClear", "actSaveLog"})
        EXPECT_TRUE(reached.contains(Logging->findChild<QToolBar*>("tbLogging")->widgetForAction(LogAction(command))))
            << command;
    auto* helpButton = Logging->findChild<QPushButton*>("btnFilterHelp");
    ASSERT_TRUE(reached.contains(helpButton));
    helpButton->setFocus();
    QTest::keyClick(helpButton, Qt::Key_Space);
    QWidget* help = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "LogFilterDialog")
            help = window;
    ASSERT_TRUE(help && help->isVisible());
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    // Escape goes to whichever widget has the focus, as a real key press would, or to the window
    // itself if none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

TEST_F(LoggingFormTest, ARefusedFilterSaysWhyBesideTheRedBox)
{
    Open();
    Form->resize(1000, 600);
    auto* workspace = Form->findChild<QTabWidget*>("tabctrlWorkspace");
    // isVisible() is true only when the parents are visible too, so the log's page has to be in
    // front for the check of the reason label below. isHidden(), used further down, asks about the
    // label alone.
    workspace->setCurrentWidget(Form->findChild<QWidget*>("tabLogging"));
    Traffic({0x30});
    auto* box = Logging->findChild<QComboBox*>("cmbFilter");
    auto* reason = Logging->findChild<QLabel*>("lblFilterReason");
    ASSERT_TRUE(box && reason);
    // The term is well formed but addresses do not support "<". A refusal for this reason leaves
    // the whole log shown, just like unbalanced parentheses.
    TypeFilter("packet.addr < 5");
    EXPECT_FALSE(Model().Filter().IsValid());
    EXPECT_EQ(Model().rowCount(), Log().Count());
    EXPECT_EQ(box->lineEdit()->palette().color(QPalette::Base), QColor(0xFF, 0xC8, 0xC8));
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), "Operator not supported");
    EXPECT_EQ(box->toolTip(), "Operator not supported");
    SaveScreenshot(*Form, "LoggingFormRefusedFilter");
    TypeFilter("(packet.addr == $30");
    // The new reason replaces the earlier one although no accepted filter came in between.
    EXPECT_EQ(reason->text(), "Parentheses do not match!");

    // An accepted filter, and no filter at all, say nothing.
    TypeFilter("packet.addr == $30");
    EXPECT_TRUE(reason->isHidden());
    EXPECT_EQ(box->toolTip(), QString());
    TypeFilter("");
    EXPECT_TRUE(reason->isHidden());
}

TEST_F(LoggingFormTest, ASavedLogLoadsAgainIntoTheSameRowsAndABadFileChangesNothing)
{
    Open();
    Traffic({0x30, 0x31});
    LogAction("actPause")->trigger();
    const QList<QStringList> before = Rows();
    // The answer for the file dialog has to be set before the action that opens it. Saving and the
    // later loading both use this path.
    FileAnswer = Path("saved.log");
    LogAction("actSaveLog")->trigger();
    EXPECT_EQ(Requests.last(), "Save packet log");

    // Clear answered No keeps everything; Yes empties the log and the rows.
    LogAction("actClear")->trigger();
    EXPECT_EQ(Rows(), before);
    // Answers Yes for this one question. Afterwards an answerer that records the texts takes over,
    // so that the message about the broken file ends up in Messages.
    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
    LogAction("actClear")->trigger();
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        return QMessageBox::Ok;
    });
    EXPECT_EQ(Model().rowCount(), Log().Count());
    // Compared with the earlier size rather than with zero, because the open connection may log
    // something right after the clearing.
    EXPECT_LT(Log().Count(), before.size());

    // Resumed before loading, so that the paused state checked below can only come from the load
    // itself.
    LogAction("actResume")->trigger();
    LogAction("actLoadLog")->trigger();
    EXPECT_EQ(Requests.last(), "Load packet log");
    EXPECT_TRUE(Logging->Paused());
    // Compares complete row texts, so the file has to preserve the times down to the millisecond
    // as well as the frames.
    EXPECT_EQ(Rows(), before);

    // A file that breaks half-way leaves the log and the rows as they were.
    WriteFile("broken.log", "01/02/2024 10:00:00.000 RECV 0F F8 30 00 C9 04\r\n01/02/2024 10:00:01.000 RECV 0F ZZ\r\n");
    // The first line of the file is a complete entry and the second breaks at "ZZ". A loader that
    // added entries while reading would leave the first one behind, which the count and the rows
    // below would show.
    FileAnswer = Path("broken.log");
    // Emptied so that the size checked below counts the messages of this load alone.
    Messages.clear();
    LogAction("actLoadLog")->trigger();
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(Log().Count(), before.size());
    EXPECT_EQ(Rows(), before);
}

TEST_F(LoggingFormTest, ClosingTheProjectOrClearingElsewhereStartsTheRowsAnew)
{
    Open();
    Traffic({0x30, 0x31});
    // Clears the log directly, not through the window's action. The rows point at log items, so
    // the model has to let go of them when the log is emptied from elsewhere.
    Log().Clear();
    ASSERT_TRUE(Form->CloseProject());
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(Counter("lblReceived").startsWith("Packets received: 0 (0 shown)"));
}

// The program ends with a filter typed but not applied in the detached window: the window is
// closed while it is destroyed, its filter box loses the focus, and applying the filter then would
// run the window's code on a window that is gone (the sanitizers of the suite report that).
TEST_F(LoggingFormTest, TheDetachedWindowDestroyedWhileAFilterIsTypedAppliesNothing)
{
    Open();
    auto* workspace = Form->findChild<QTabWidget*>("tabctrlWorkspace");
    // Sends the signal that the close button of the tab would send, which detaches the log into
    // its own window.
    Q_EMIT workspace->tabCloseRequested(workspace->indexOf(Form->findChild<QWidget*>("tabLogging")));
    ASSERT_TRUE(Logging->IsDetached());
    Logging->activateWindow();
    // Keyboard focus exists only in the active window, and without focus there would be no loss of
    // focus during the destruction.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Logging.get()));
    QLineEdit* edit = Logging->findChild<QComboBox*>("cmbFilter")->lineEdit();
    edit->setFocus();
    // No Return follows, so the text stays typed but not applied.
    QTest::keyClicks(edit, "packet.addr == $31");
    ASSERT_TRUE(edit->hasFocus());
    Logging.reset();
}

TEST_F(LoggingFormTest, TheDetachedWindowTakesInputWhileAMainWindowDialogIsOpenAndDocksWhenClosed)
{
    Open();
    auto* workspace = Form->findChild<QTabWidget*>("tabctrlWorkspace");
    QWidget* page = Form->findChild<QWidget*>("tabLogging");
    ASSERT_TRUE(workspace && page);
    EXPECT_EQ(Logging->parentWidget(), page);
    EXPECT_TRUE(workspace->isTabVisible(workspace->indexOf(page)));

    Q_EMIT workspace->tabCloseRequested(workspace->indexOf(page));
    ASSERT_TRUE(Logging->IsDetached());
    EXPECT_TRUE(Logging->isWindow());
    EXPECT_FALSE(workspace->isTabVisible(workspace->indexOf(page)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Logging.get()));

    // A window-modal dialog blocks its parent window and that window's ancestors. The detached log
    // still takes input only if it does not hang below the main window.
    QDialog dialog(Form.get());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* toolbar = Logging->findChild<QToolBar*>("tbLogging");
    QWidget* pause = toolbar->widgetForAction(LogAction("actPause"));
    const QPoint at = pause->mapTo(Logging.get(), pause->rect().center());
    // The click goes to the native window, as real input does, so Qt would discard it if the
    // dialog blocked this window. That is why the position of the button is mapped to window
    // coordinates first.
    QTest::mouseClick(Logging->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(Logging->Paused());
    dialog.close();
    SaveScreenshot(*Logging, "LoggingFormDetached");

    Logging->close();
    // Docking may be finished from the event loop after close() returns, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Logging->IsDetached(); }, 5000));
    EXPECT_EQ(Logging->parentWidget(), page);
    EXPECT_TRUE(workspace->isTabVisible(workspace->indexOf(page)));
}

// "New" opens the packet creator in the middle of the packet log window, docked in the main window
// or on its own.
TEST_F(LoggingFormTest, ThePacketCreatorOpensCentredOnTheLog)
{
    Open();
    Form->setGeometry(40, 30, 1100, 700);
    auto* workspace = Form->findChild<QTabWidget*>("tabctrlWorkspace");
    QWidget* page = Form->findChild<QWidget*>("tabLogging");
    ASSERT_TRUE(workspace && page);
    // Moves the detached window away from where it was docked, so that a creator centred on the
    // old place would be noticed.
    const auto detach = [&] {
        Q_EMIT workspace->tabCloseRequested(workspace->indexOf(page));
        ASSERT_TRUE(Logging->IsDetached());
        Logging->move(500, 60);
    };
    // The order matters: the docked round needs the log still in its tab, and the detached round
    // leaves it outside.
    for (const auto& [name, place] : {std::pair<const char*, std::function<void()>>{
                                          "docked", [&] { workspace->setCurrentWidget(page); }},
                                      {"detached", detach}}) {
        place();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Logging->window())) << name;
        QTest::mouseClick(Logging->findChild<QToolBar*>("tbLogging")->widgetForAction(LogAction("actNew")),
                          Qt::LeftButton);
        const TPacketCreatorForm& creator = Logging->PacketCreator();
        ASSERT_TRUE(creator.isVisible()) << name;
        // Within the few pixels of the window's frame.
        const QPoint logCentre = Logging->mapToGlobal(Logging->rect().center());
        // manhattanLength adds the horizontal and vertical distance, so an offset of 3 and 5
        // pixels just passes.
        EXPECT_LE((creator.geometry().center() - logCentre).manhattanLength(), 8)
            << name << ": the creator stands at " << creator.x() << "," << creator.y();
        // Closed after each round, so that the next one has to open and place it anew.
        creator.findChild<QPushButton*>("btnClose")->click();
    }
}

TEST_F(LoggingFormTest, UseResendLogsAndTheTrafficChart)
{
    Open();
    Traffic({0x30});
    // The loop does not stop at a match and so ends with the last received row.
    int row = -1;
    for (int r = 0; r < Model().rowCount(); ++r)
        if (Row(r).first() == "In")
            row = r;
    ASSERT_GE(row, 0);
    // Use needs a selected row, and it becomes available as soon as one is selected.
    EXPECT_FALSE(LogAction("actUse")->isEnabled());
    Logging->List().selectRow(row);
    EXPECT_TRUE(LogAction("actUse")->isEnabled());
    LogAction("actUse")->trigger();
    EXPECT_TRUE(Logging->PacketCreator().isVisible());
    TPacket used = Logging->PacketCreator().BuildPacket();
    // The built packet is finalized before its wire bytes are compared with those of the logged
    // frame.
    used.Finalize();
    EXPECT_EQ(WireBytes(used), WireBytes(Log().Item(Log().Count() - 1).Packet()));

    // Forgets what the connection sent so far, so that the wait below ends with the resent frame
    // and not with an older request.
    Bus.ClearRequests();
    LogAction("actResend")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Bus.Requests().empty(); }, 10000));
    EXPECT_EQ(WireBytes(Bus.Requests().back()), WireBytes(Frame(TPriority::yqHigh, 0x30, {0xFB, 0x30, 0x02})));

    LogAction("actLogs")->trigger();
    EXPECT_EQ(Urls.Urls, QList<QUrl>{QUrl::fromLocalFile(GetPacketLogFolder())});

    Logging->RefreshTraffic();
    // Adding up the points has to give the bytes of both directions: traffic missing from the
    // chart or counted in two points would break the equality.
    int64_t total = 0;
    for (const TTrafficPoints::TPoint& point : Logging->Chart().Points().Points())
        total += point.Total;
    EXPECT_EQ(total, Log().BytesIn() + Log().BytesOut());
    auto* workspace = Form->findChild<QTabWidget*>("tabctrlWorkspace");
    workspace->setCurrentWidget(Form->findChild<QWidget*>("tabLogging"));
    // Lets pending layout and paint events run, so that the picture shows the page just switched
    // to.
    QCoreApplication::processEvents();
    SaveScreenshot(*Form, "LoggingFormDocked");
    Logging->findChild<QTabWidget*>("pgLogging")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    SaveScreenshot(*Logging, "LoggingFormTraffic");
    TLogFilterDialog help;
    help.show();
    SaveScreenshot(help, "LogFilterDialog");
}

TEST_F(LoggingFormTest, MemoryDebuggerOpensModallyForTheSelectedModule)
{
    Open();
    // The mode and the selected module are both in place before UpdateActionStates, since the
    // trigger below needs an enabled action.
    Settings.SetAdvancedMode(true);
    TModule* module = Form->Project().Modules().GetByAddress(0x10);
    Form->SelectModuleNode(module);
    Form->UpdateActionStates();
    ASSERT_TRUE(Form->Action(TCommandId::actMemoryDebugger)->isEnabled());
    QString caption;
    Qt::WindowModality modality = Qt::NonModal;
    bool leftTheList = false;
    // The trigger further down returns after the modal viewer has closed. The checks are therefore
    // queued beforehand and run in the viewer's event loop, where reject() ends it. What they find
    // is copied into local variables and compared once the viewer is closed.
    QTimer::singleShot(0, [&] {
        auto* viewer = dynamic_cast<TMemoryDebugDialog*>(Form->findChild<QDialog*>("MemoryDebugDialog"));
        ASSERT_NE(viewer, nullptr);
        caption = viewer->windowTitle();
        modality = viewer->windowModality();
        // Tab leaves the memory list for the buttons: its cells do not take it.
        viewer->List().setFocus();
        QTest::keyClick(&viewer->List(), Qt::Key_Home);
        QTest::keyClick(&viewer->List(), Qt::Key_Tab);
        // Asks the viewer for its own focus widget, which works even if the window is not the
        // active one.
        leftTheList = viewer->focusWidget() != &viewer->List();
        viewer->reject();
    });
    Form->Action(TCommandId::actMemoryDebugger)->trigger();
    EXPECT_EQ(caption, "Memory Viewer - " + module->FullCaption());
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_TRUE(leftTheList);
}

} // namespace
} // namespace QuorixTest
