// The tool windows against the simulated bus: date and time, factory defaults, heating management
// and the module time.
#include "forms/tools/DateTimeDialog.h"
#include "forms/tools/FactoryDefaultDialog.h"
#include "forms/tools/HeatingMgmtForm.h"
#include "forms/tools/ModuleTimeForm.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/TimeBox.h"
#include "forms/tools/HeatingRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/StatusIcons.h"
#include "app/QxMod/TreeIcons.h"
#include "app/QxMod/WindowPictures.h"

#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedTemperatureSensors.h"
#include "support/TimeTyping.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/MasterClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string_view>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Opens each tool window directly on a simulated installation, without a main window. The tests
// work its controls as a user would and compare what it shows with the frames that reached
// Bus.Simulated.
class ToolWindowsTest : public ::testing::Test
{
protected:
    // Runs once, before a test of the suite creates or detects a module.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // The frames sent to the address with the command since the last ClearRequests.
    std::vector<TPacket> Sent(uint8_t address, uint8_t command) const
    {
        // Copies, in the order of arrival, so the first element is the earliest matching frame.
        // Broadcasts are found under address 0.
        std::vector<TPacket> sent;
        for (const TPacket& p : Bus.Simulated.Requests())
            if (p.Address() == address && p.HasCommand() && p.Command() == command)
                sent.push_back(p);
        return sent;
    }

    // Everything sent before has reached the simulated bus once a frame sent now has.
    bool Flushed()
    {
        // Compared with the count before, since status requests may have been recorded already.
        // Tests call this before they check that something was not sent; without it, a frame still
        // on its way would go unnoticed. It needs a connection, and gives false if the frame has
        // not arrived after 10 seconds.
        const int before = Bus.Simulated.RequestCount(Cmd::InterfaceStatus);
        Bus.Installation.RequestStatus();
        return WaitUntil([&] { return Bus.Simulated.RequestCount(Cmd::InterfaceStatus) > before; }, 10000);
    }

    // Whether the cell's text stands whole, laid out as the view's style draws it.
    static bool ShownWhole(const QTreeWidget& tree, int row, int column)
    {
        // Asks the style for the text's rectangle as it would for drawing. The tree must be shown
        // first, or the cell has no rectangle to measure.
        const QTreeWidgetItem& item = *tree.topLevelItem(row);
        QStyleOptionViewItem option;
        option.initFrom(&tree);
        option.widget = &tree;
        option.rect = tree.visualRect(tree.model()->index(row, column));
        option.text = item.text(column);
        option.icon = item.icon(column);
        option.features = QStyleOptionViewItem::HasDisplay;
        // The style takes the icon's room off the text only if told there is one.
        if (!option.icon.isNull())
            option.features |= QStyleOptionViewItem::HasDecoration;
        // Used when the tree has no icon size of its own.
        const int icon = tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
        option.decorationSize = tree.iconSize().isValid() ? tree.iconSize() : QSize(icon, icon);
        option.displayAlignment = Qt::Alignment(item.textAlignment(column));
        const QRect text = tree.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &tree);
        // Item views draw the text this much in from both sides. With a margin of 2 + 1 = 3, a
        // rectangle of 60 pixels holds a text of 54 at most.
        const int margin = tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1;
        return QFontMetrics(tree.font()).horizontalAdvance(option.text) <= text.width() - 2 * margin;
    }

    // Needs a window with a stacked widget; the tests tell its pages apart by their object names.
    static QWidget* CurrentPanel(QWidget& window)
    {
        return window.findChild<QStackedWidget*>()->currentWidget();
    }

    // From now on each message box is answered OK, and its text kept in Messages.
    void CollectMessages()
    {
        // Holds this fixture, so the destructor has to take the answerer away again.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
    }

    // The date and time window shown and active, its time box at 13:20.
    std::unique_ptr<TDateTimeDialog> ShowDateTimeDialog()
    {
        auto dialog = std::make_unique<TDateTimeDialog>(nullptr, Bus.Installation, false);
        dialog->show();
        dialog->activateWindow();
        // Typed keys go to the focus widget, and there is none until the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // A fixed time to start from. Tests recognise an untouched box by it, and minutes that
        // were not typed stay at 20.
        dialog->findChild<TTimeBox*>("dtpTime")->setTime(QTime(13, 20));
        return dialog;
    }

    ~ToolWindowsTest() override { SetMessageBoxAnswerer({}); }

    // Windows a test builds refer to Bus.Installation. As locals of the test they are gone before
    // this member is.
    TSimulatedInstallation Bus;
    QStringList Messages;
};

} // namespace

TEST_F(ToolWindowsTest, DateAndTimeAreBroadcastOnOk)
{
    ASSERT_TRUE(Bus.Connect(0));
    // The last argument turns daylight saving on, which comes back as the byte 1 at the end of the
    // test.
    TDateTimeDialog dialog(nullptr, Bus.Installation, true);
    dialog.show();
    dialog.findChild<QCalendarWidget*>("calDate")->setSelectedDate(QDate(2026, 12, 16));
    dialog.findChild<QTimeEdit*>("dtpTime")->setTime(QTime(9, 5));
    SaveScreenshot(dialog, "DateTimeDialog");
    dialog.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The last of the three frames: once it is there, the clock and the date can be read without
    // waiting.
    ASSERT_TRUE(WaitUntil([&] { return !Sent(0, Cmd::DaylightSavingsStatus).empty(); }, 10000));
    const std::vector<TPacket> clock = Sent(0, Cmd::RealtimeClockStatus);
    const std::vector<TPacket> date = Sent(0, Cmd::Date);
    // One frame of each kind. Data(0) is the command, so the values start at Data(1); weekdays
    // count from Monday as 0, which makes Wednesday 2.
    ASSERT_EQ(clock.size(), 1u);
    ASSERT_EQ(date.size(), 1u);
    // Wednesday (2), 09:05; 16 December 2026; daylight saving on.
    EXPECT_EQ(clock[0].Data(1), 2);
    EXPECT_EQ(clock[0].Data(2), 9);
    EXPECT_EQ(clock[0].Data(3), 5);
    EXPECT_EQ(date[0].Data(1), 16);
    EXPECT_EQ(date[0].Data(2), 12);
    // The year takes two bytes, the high one first: 7 << 8 | 234 = 2026.
    EXPECT_EQ(date[0].Data(3) << 8 | date[0].Data(4), 2026);
    EXPECT_EQ(Sent(0, Cmd::DaylightSavingsStatus)[0].Data(1), 1);
}

// The calendar takes the keys of the day; Enter then also presses "&OK", as in the dialog's other fields.
TEST_F(ToolWindowsTest, DateAndTimeAreSentByKeyboardAlone)
{
    ASSERT_TRUE(Bus.Connect(0));
    TDateTimeDialog dialog(nullptr, Bus.Installation, false);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* calendar = dialog.findChild<QCalendarWidget*>("calDate");
    // The calendar has the focus from the start, so no Tab is needed before the keys.
    ASSERT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
    // Read from the calendar rather than from the clock, so that a run across midnight still
    // compares with the same day.
    const QDate today = calendar->selectedDate();
    // Moves one row down in the month's grid, that is seven days on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !Sent(0, Cmd::Date).empty(); }, 10000));
    // Copied out, because the vector that Sent returns ends with this statement.
    const TPacket date = Sent(0, Cmd::Date)[0];
    const QDate week = today.addDays(7);
    EXPECT_EQ(QDate(date.Data(3) << 8 | date.Data(4), date.Data(2), date.Data(1)), week);
}

// Every hour with a few minutes each, typed every way the box takes, over the whole time or after a
// Tab into the box: the box shows the time typed and takes it.
TEST_F(ToolWindowsTest, EveryHourTypedEveryWayIsTheTimeTheBoxShowsAndTakes)
{
    // One window serves all the combinations, as OK is never pressed.
    const auto dialog = ShowDateTimeDialog();
    auto* time = dialog->findChild<TTimeBox*>("dtpTime");
    for (int hour = 0; hour < 24; ++hour)
        for (const int minute : {0, 5, 30, 45, 59})
            for (const char* way : EveryWayOfTyping)
                for (const TTimeEntry entry : {TTimeEntry::SelectAll, TTimeEntry::Tab}) {
                    // The trace names the keys and the way into the box, to find the failing
                    // combination among the many.
                    const QTime wanted(hour, minute);
                    const std::string keys = TimeKeys(way, wanted);
                    SCOPED_TRACE(KeysText(keys) + " " + EntryName(entry));
                    // The starting hour differs from the wanted one, and its 20 minutes are not
                    // among those tried. A box that ignored either part of the typing would
                    // therefore show a wrong time: for 13:45 it starts at 08:20, for 07:45 at
                    // 13:20.
                    time->setTime(hour == 13 ? QTime(8, 20) : QTime(13, 20));
                    EnterTimeBox(*time, entry);
                    TypeTimeKeys(keys);
                    EXPECT_EQ(time->text(), wanted.toString("HH:mm"));
                    // Empty when the box has refused nothing of what was typed.
                    EXPECT_EQ(time->TypedOtherwise(), "");
                    EXPECT_EQ(time->time(), wanted);
                }
}

// A time typed over the whole box, selected by the keyboard or the mouse or after a Tab into it, is
// sent as the box shows it, whether the user moves on to the minutes with a colon, another
// separator, a blank, "h" or "u", Tab, Right or not at all, and as a 12-hour time with "am" or "pm".
// Typing the box cannot show (also any other letter after the minutes) is said at once under the
// box, which keeps its time, and again at OK, and nothing is sent.
TEST_F(ToolWindowsTest, ATimeTypedOverTheWholeBoxIsTakenWhole)
{
    CollectMessages();
    ASSERT_TRUE(Bus.Connect(0));
    // Some cases show how the parts are completed. "7" alone gives 07:20, since the minutes stay
    // as they were in the box, while "7pm" gives 19:00, with the minutes set to 0. "745" and
    // "0745" both split before the last two digits. With "am", 12:30 becomes 00:30; an hour that
    // does not exist on a 12-hour clock, such as 13 or 0, is refused with "am" or "pm".
    const struct
    {
        const char* Keys; // as TypeTimeKeys reads them
        // An invalid QTime marks the refused cases, and isValid picks the branch below.
        QTime Sent;         // none: refused
        // Not always the keys as typed: a Tab between hours and minutes is quoted as a colon, so
        // "1\t60" is refused as "1:60".
        const char* Quoted; // in the refusal
    } cases[] = {
        {"07:45", QTime(7, 45), ""},  {"7:45", QTime(7, 45), ""},   {"0745", QTime(7, 45), ""},
        {"23:59", QTime(23, 59), ""}, {"7:5", QTime(7, 5), ""},     {"1\t45", QTime(1, 45), ""},
        {"12.30", QTime(12, 30), ""}, {"12,30", QTime(12, 30), ""}, {"745", QTime(7, 45), ""},
        {"7.45", QTime(7, 45), ""},   {"7#45", QTime(7, 45), ""},   {"7", QTime(7, 20), ""},
        {"7\t45", QTime(7, 45), ""}, {"12\t30", QTime(12, 30), ""}, {"12h30", QTime(12, 30), ""},
        {"1.00", QTime(1, 0), ""},    {"1,45", QTime(1, 45), ""},   {"0.30", QTime(0, 30), ""},
        {"2.30", QTime(2, 30), ""},   {"1#45", QTime(1, 45), ""},   {"1>45", QTime(1, 45), ""},
        {"07:45 ", QTime(7, 45), ""}, {"7>45", QTime(7, 45), ""},   {"1h45", QTime(1, 45), ""},
        {"2h30", QTime(2, 30), ""},   {"1 h 45", QTime(1, 45), ""}, {"1u45", QTime(1, 45), ""},
        {"1 45", QTime(1, 45), ""},   {"0 30", QTime(0, 30), ""},   {"7h45", QTime(7, 45), ""},
        {"24:00", QTime(), "24:00"},  {"12:60", QTime(), "12:60"},  {"1\t60", QTime(), "1:60"},
        {"1x45", QTime(), "1x45"},    {"1>60", QTime(), "1:60"},
        {"7:45 pm", QTime(19, 45), ""}, {"7.45pm", QTime(19, 45), ""}, {"12:30am", QTime(0, 30), ""},
        {"12 PM", QTime(12, 0), ""},    {"7pm", QTime(19, 0), ""},     {"7.45u", QTime(7, 45), ""},
        {"7:45x", QTime(), "7:45x"},    {"13:00 pm", QTime(), "13:00 pm"}, {"0:30am", QTime(), "0:30am"},
    };
    for (const auto& c : cases)
        for (const TTimeEntry entry : {TTimeEntry::SelectAll, TTimeEntry::MouseSelection, TTimeEntry::Tab}) {
            SCOPED_TRACE(KeysText(c.Keys) + " " + EntryName(entry));
            // Without this, the first frame found below could be one of the case before.
            Bus.Simulated.ClearRequests();
            Messages.clear();
            // A new window for each run, since an accepted time closes it.
            const auto shown = ShowDateTimeDialog();
            QDialog& dialog = *shown;
            auto* time = dialog.findChild<TTimeBox*>("dtpTime");
            EnterTimeBox(*time, entry);
            TypeTimeKeys(c.Keys);
            // Looked up before OK: the refusal has to be there while the user is still typing.
            const QLabel* line = RefusalLine(*time);
            if (c.Sent.isValid()) {
                EXPECT_EQ(line, nullptr);
            } else {
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->text(), RefusedWhileTyping(c.Quoted));
                // The refused typing has not replaced the time in the box.
                EXPECT_EQ(time->text(), "13:20");
            }
            dialog.findChild<QPushButton*>("btnOk")->click();
            if (c.Sent.isValid()) {
                EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
                EXPECT_EQ(time->text(), c.Sent.toString("HH:mm"));
                ASSERT_TRUE(WaitUntil([&] { return !Sent(0, Cmd::RealtimeClockStatus).empty(); }, 10000));
                const TPacket clock = Sent(0, Cmd::RealtimeClockStatus)[0];
                // Built from the hour and minute bytes of the frame, so it is the time sent that
                // is compared and not the one shown.
                EXPECT_EQ(QTime(clock.Data(2), clock.Data(3)).toString("HH:mm"), c.Sent.toString("HH:mm"));
            } else {
                // The refusal stops the OK: the window stays open and the focus is back in the
                // box, ready for another try.
                EXPECT_EQ(Messages, QStringList{Refused(c.Quoted)});
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_TRUE(time->hasFocus());
                // Only after this does an empty list prove that nothing was sent.
                ASSERT_TRUE(Flushed());
                EXPECT_TRUE(Sent(0, Cmd::RealtimeClockStatus).empty());
            }
        }
}

// After a refused typing the user puts the time right with the mouse: a double-click in the hours
// and the hours typed again, or a click in the hours and a step up. The box sends what it then
// shows, with no second word.
TEST_F(ToolWindowsTest, ATimePutRightByMouseAfterARefusalIsSentAsShown)
{
    CollectMessages();
    ASSERT_TRUE(Bus.Connect(0));
    // Each way of correcting starts with a new window and a new refusal.
    for (const bool step : {false, true}) {
        SCOPED_TRACE(step ? "stepped" : "retyped");
        Bus.Simulated.ClearRequests();
        Messages.clear();
        const auto shown = ShowDateTimeDialog();
        QDialog& dialog = *shown;
        auto* time = dialog.findChild<TTimeBox*>("dtpTime");
        // "24:00" is refused and the box stays at 13:20, the time both corrections start from.
        EnterTimeBox(*time, TTimeEntry::SelectAll);
        TypeTimeKeys("24:00");
        ASSERT_EQ(time->text(), "13:20");
        SaveScreenshot(dialog, "DateTimeDialog_Refused");
        auto* edit = time->findChild<QLineEdit*>();
        // Between the hours' two digits.
        QPoint hours(0, edit->height() / 2);
        // Moves right pixel by pixel until a click would put the cursor behind the first digit, so
        // the point fits whatever font and margins are in use.
        while (edit->cursorPositionAt(hours) < 1)
            hours.rx()++;
        if (step) {
            // The click makes the hours the current section, and the step up changes them alone:
            // 13:20 becomes 14:20.
            QTest::mouseClick(edit, Qt::LeftButton, {}, hours);
            QTest::keyClick(time, Qt::Key_Up);
        } else {
            // The double-click selects the hours, so the typed 23 replaces them and the minutes
            // stay: 23:20.
            QTest::mouseDClick(edit, Qt::LeftButton, {}, hours);
            TypeTimeKeys("23");
        }
        const QString corrected = time->text();
        EXPECT_EQ(corrected, step ? "14:20" : "23:20");
        dialog.findChild<QPushButton*>("btnOk")->click();
        // The correction has to clear the earlier refusal; otherwise OK would still complain about
        // "24:00".
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_TRUE(WaitUntil([&] { return !Sent(0, Cmd::RealtimeClockStatus).empty(); }, 10000));
        const TPacket clock = Sent(0, Cmd::RealtimeClockStatus)[0];
        EXPECT_EQ(QTime(clock.Data(2), clock.Data(3)).toString("HH:mm"), corrected);
    }
}

TEST_F(ToolWindowsTest, DateAndTimeCancelSendsNothing)
{
    ASSERT_TRUE(Bus.Connect(0));
    TDateTimeDialog dialog(nullptr, Bus.Installation, false);
    dialog.show();
    dialog.findChild<QPushButton*>("btnCancel")->click();
    // Gives a clock frame the time to arrive, so that the empty list below means something.
    ASSERT_TRUE(Flushed());
    EXPECT_TRUE(Sent(0, Cmd::RealtimeClockStatus).empty());
}

TEST_F(ToolWindowsTest, FactoryDefaultsOfflineOffersNeitherOption)
{
    // The flag passed to the window decides everything here: offline, both options are off and
    // cannot be switched on; online, both are on.
    for (const bool online : {false, true}) {
        TFactoryDefaultDialog dialog(nullptr, online);
        dialog.show();
        for (const char* name : {"chkSynchronize", "chkRestart"}) {
            auto* box = dialog.findChild<QCheckBox*>(name);
            EXPECT_EQ(box->isChecked(), online) << name;
            EXPECT_EQ(box->isEnabled(), online) << name;
        }
        // What the caller reads must agree with the boxes on screen.
        EXPECT_EQ(dialog.GetSynchronize(), online);
        EXPECT_EQ(dialog.GetRestart(), online);
        if (!online)
            SaveScreenshot(dialog, "FactoryDefaultDialog");
    }
}

TEST_F(ToolWindowsTest, HeatingManagementPollsEachSensorInTurn)
{
    // Not consecutive, so that going on to the next sensor is not the same as adding 1 to the
    // address.
    const uint8_t addresses[] = {0x31, 0x33, 0x35};
    for (uint8_t address : addresses) {
        // The reading is one signed byte in half degrees: -11 is sent as 245 and shown as -5.5, 11
        // as 5.5.
        auto sensor = std::make_unique<TSimulatedTemperatureSensor>(address, uint16_t(0x0200 + address), 0x1409,
                                                                    std::vector<uint8_t>{});
        // -5.5 °C on the first sensor, +5.5 °C on the second.
        sensor->Temperature = address == 0x31 ? uint8_t(-11) : uint8_t(11);
        // The bus takes the sensor over, so its reading has to be set before this.
        Bus.Simulated.Add(std::move(sensor));
    }
    ASSERT_TRUE(Bus.Connect(0));
    // Searches the range from 0x31 to 0x35 until the three sensors are found.
    ASSERT_TRUE(Bus.Detect(0x31, 0x35, 3, 10000));
    // Only the window asks for status here.
    Bus.Installation.StopRequestStatusThread();
    Bus.Simulated.ClearRequests();

    THeatingMgmtForm form(nullptr, Bus.Installation);
    // Set before the window is shown, so the test does not wait for the timer's usual pace.
    form.RefreshTimer().setInterval(20);
    form.show();
    auto* tree = form.findChild<QTreeWidget*>("TT");
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // Column 2 holds the current temperature. The sign shows that the byte is read as a signed
    // number.
    ASSERT_TRUE(WaitUntil([&] { return tree->topLevelItem(0)->text(2) == QString::fromUtf8("-5.5°C"); }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return tree->topLevelItem(1)->text(2) == QString::fromUtf8("5.5°C"); }, 10000));

    // Every row is asked at creation, then one per tick in turn.
    Bus.Simulated.ClearRequests();
    // Enough requests to see the turn go round the three sensors.
    ASSERT_TRUE(WaitUntil([&] { return Bus.Simulated.Requests().size() >= 9; }, 10000));
    form.RefreshTimer().stop();
    std::vector<uint8_t> order;
    // One turn may send several frames to the same sensor, so repeats in a row are joined: 0x31,
    // 0x31, 0x33 becomes 0x31, 0x33.
    for (const TPacket& p : Bus.Simulated.Requests())
        if (order.empty() || order.back() != p.Address())
            order.push_back(p.Address());
    ASSERT_GE(order.size(), 3u);
    // The requests were cleared at some point within a round, so the list can start with any
    // sensor. Each entry is therefore compared with the one before it; after 0x35, at index 2, (2
    // + 1) % 3 = 0 leads back to 0x31.
    for (std::size_t i = 1; i < order.size(); ++i) {
        const auto* at = std::find(std::begin(addresses), std::end(addresses), order[i - 1]);
        ASSERT_NE(at, std::end(addresses));
        EXPECT_EQ(order[i], addresses[(at - addresses + 1) % 3]) << i;
    }
    SaveScreenshot(form, "HeatingMgmtForm");

    // Lock/unlock sends the opposite of the reported lock to the module.
    Bus.Simulated.ClearRequests();
    // Row 1 is the sensor at 0x33. It is not locked, so the command expected is the one that
    // locks.
    form.ToggleLock(1);
    ASSERT_TRUE(WaitUntil([&] { return !Sent(0x33, Cmd::LockLocalControl).empty(); }, 10000));
}

// The reading the window exists for: a sensor at 22.0 degrees and its target of 20.0, and one at
// -58.5 (the widest reading), show whole beside their pictures at the window's own size, as the bus
// reports them.
TEST_F(ToolWindowsTest, HeatingManagementShowsTheReadingsWhole)
{
    // Keeps the simulated sensor's own values, which are the 22.0 and 20.0 expected below.
    Bus.Simulated.Add(std::make_unique<TSimulatedTemperatureSensor>(0x31, uint16_t(0x0231), 0x1409, std::vector<uint8_t>{}));
    auto cold = std::make_unique<TSimulatedTemperatureSensor>(0x33, uint16_t(0x0233), 0x1409, std::vector<uint8_t>{});
    // -117 half degrees, that is -58.5; as a byte this is 139.
    cold->Temperature = uint8_t(-117);
    Bus.Simulated.Add(std::move(cold));
    ASSERT_TRUE(Bus.Connect(0));
    ASSERT_TRUE(Bus.Detect(0x31, 0x33, 2, 10000));
    // Declared before the form, which gets a pointer to it.
    const TModResource pictures;
    THeatingMgmtForm form(nullptr, Bus.Installation, &pictures);
    form.show();
    auto& tree = *form.findChild<QTreeWidget*>("TT");
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // Waits for the second row. The rows are asked in order, so the first one has its values by
    // then.
    ASSERT_TRUE(WaitUntil([&] { return tree.topLevelItem(1)->text(2) == HeatingTemperatureText(-58.5); }, 10000));
    EXPECT_EQ(tree.topLevelItem(0)->text(2), HeatingTemperatureText(22.0));
    EXPECT_EQ(tree.topLevelItem(0)->text(3), HeatingTemperatureText(20.0));
    // Column 2 is the current temperature, column 3 the target.
    for (int row = 0; row < 2; ++row)
        for (const int column : {2, 3})
            EXPECT_TRUE(ShownWhole(tree, row, column)) << row << "," << column;
    SaveScreenshot(form, "HeatingMgmtFormReadings");
}

// Each row shows the sensor module's picture, its mode's, the measured temperature's beside the
// current temperature and the lock while locked; rows are 18 pixels high and the modes whole.
TEST_F(ToolWindowsTest, HeatingManagementShowsThePicturesOfItsColumns)
{
    const TModResource pictures;
    // The first module is at 0x31 and unlocked, the second at 0x32 and locked. The rows follow the
    // order of the modules, so row and module share an index below.
    for (const bool locked : {false, true}) {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ12);
        module->Addresses().SetMainAddress(uint8_t(0x31 + int(locked)));
        dynamic_cast<TKMQ12&>(*module).Sensor().SetModeLocked(locked);
        Bus.Installation.Modules().Add(std::move(module));
    }
    THeatingMgmtForm form(nullptr, Bus.Installation, &pictures);
    // There is no connection here; the rows show the state the modules were given above.
    form.RefreshTimer().stop();
    form.show();
    auto& tree = *form.findChild<QTreeWidget*>("TT");
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // Icons cannot be compared with each other, so each one is drawn at 16 by 16 pixels and the
    // images are compared.
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    for (int row = 0; row < 2; ++row) {
        QTreeWidgetItem& item = *tree.topLevelItem(row);
        TSensor& sensor = dynamic_cast<TKMQ12&>(*Bus.Installation.Modules().Item(row)).Sensor();
        EXPECT_EQ(drawn(item.icon(0)), drawn(pictures.Icon(GetModuleImageIndex(TImageKind::ikNormal, sensor.Parent()))));
        EXPECT_EQ(drawn(item.icon(1)), drawn(pictures.ilOptions.Icon(ThermostatModeIcon(sensor.Mode(), false))));
        EXPECT_EQ(drawn(item.icon(2)), drawn(WindowIcon(WindowPicture::MeasuredTemperature)));
        // The column shows the window's own picture and not the one of the channel in the tree.
        EXPECT_NE(drawn(item.icon(2)), drawn(pictures.Icon(GetChannelImageIndex(TImageKind::ikNormal, sensor))));
        // Two empty icons would give equal images, so the comparison above needs this check as
        // well.
        EXPECT_FALSE(item.icon(2).isNull());
        // Row 0 has no picture in this column, row 1 the lock.
        EXPECT_EQ(item.icon(5).isNull(), !sensor.ModeLocked());
        if (sensor.ModeLocked()) {
            EXPECT_EQ(drawn(item.icon(5)), drawn(pictures.ilOptions.Icon(OptionIcon::Locked)));
        }
        EXPECT_GE(tree.visualItemRect(&item).height(), 18);
    }
    // All four modes are measured, not just those in the two rows, so the column is still wide
    // enough after a change of mode.
    QStringList modes;
    for (const TSensorMode mode : {TSensorMode::smSafe, TSensorMode::smNight, TSensorMode::smDay, TSensorMode::smComfort})
        modes << HeatingModeText(mode);
    EXPECT_GE(tree.columnWidth(1), ColumnWidthForTexts(tree, modes, true));
    EXPECT_GE(tree.columnWidth(1), 75);
    SaveScreenshot(form, "HeatingMgmtFormPictures");
}

TEST_F(ToolWindowsTest, ModuleTimeShowsTheSimulatedClockAndRefreshWaitsWithATimeOut)
{
    Bus.Simulated.Add({TModuleType::KMQ46, 0x41, 0x0141, 0x1409, 0, {}});
    ASSERT_TRUE(Bus.Connect(0));
    ASSERT_TRUE(Bus.Detect(0x41, 0x41, 1, 10000));
    // Puts a fixed answer in the place of the simulated clock's: weekday 4, counted from Monday as
    // 0, is Friday, at 17:45.
    Bus.Simulated.AdjustAnswers = [](const TPacket& request, std::vector<TPacket>& answers) {
        if (request.HasCommand() && request.Command() == Cmd::ClockRequest)
            answers = {Frame(TPriority::yqLow, 0x41, {Cmd::RealtimeClockStatus, 4, 17, 45})};
    };
    TModule& module = *Bus.Installation.Modules().GetByAddress(0x41);
    // Compared at the end: an open window may not leave links to the module behind when it goes.
    const int links = module.ModuleLinks().Count();
    // Created with new because the window deletes itself when it closes; the QPointer below turns
    // null when that happens.
    auto* form = new TModuleTimeForm(nullptr, Bus.Installation, module);
    const QPointer<TModuleTimeForm> alive(form);
    form->show();
    auto* time = form->findChild<QLabel*>("lblTime");
    ASSERT_TRUE(WaitUntil([&] { return CurrentPanel(*form)->objectName() == "pnlAnswer"; }, 10000));
    // Start and end are compared on their own, since the text can have the date in between, in a
    // format that depends on the locale.
    EXPECT_TRUE(time->text().startsWith("Friday, ")) << time->text().toStdString();
    EXPECT_TRUE(time->text().endsWith("17:45")) << time->text().toStdString();
    // The answer has ended the wait, so the time-out can no longer replace the panel.
    EXPECT_FALSE(form->TimeoutTimer().isActive());
    SaveScreenshot(*form, "ModuleTimeForm");

    // A Refresh that is never answered ends in the time-out panel.
    Bus.Simulated.AdjustAnswers = [](const TPacket& request, std::vector<TPacket>& answers) {
        if (request.HasCommand() && request.Command() == Cmd::ClockRequest)
            answers.clear();
    };
    // Shortened only now, so that the first request had the normal time for its answer.
    form->TimeoutTimer().setInterval(50);
    form->findChild<QPushButton*>("btnRefresh")->click();
    // No events have run since the click, so even a time-out of 50 ms cannot have come yet.
    EXPECT_EQ(CurrentPanel(*form)->objectName(), "pnlWaiting");
    EXPECT_TRUE(form->TimeoutTimer().isActive());
    ASSERT_TRUE(WaitUntil([&] { return CurrentPanel(*form)->objectName() == "pnlTimeout"; }, 10000));
    form->findChild<QPushButton*>("btnClose")->click();
    // The window is deleted from the event loop, not within the click, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(module.ModuleLinks().Count(), links);
}

TEST_F(ToolWindowsTest, ModuleTimeOfAModuleThatIsNotTheMasterClockNeverAsks)
{
    Bus.Simulated.Add({TModuleType::KMQ54, 0x42, 0x0142, 0x1409, 0, {}});
    ASSERT_TRUE(Bus.Connect(0));
    ASSERT_TRUE(Bus.Detect(0x42, 0x42, 1, 10000));
    TModule& module = *Bus.Installation.Modules().GetByAddress(0x42);
    // Set after the detection and before the window is made, which looks at it when it opens.
    dynamic_cast<IMasterClock&>(module).GetMasterClock().SetIsMasterClock(false);
    Bus.Simulated.ClearRequests();
    TModuleTimeForm form(nullptr, Bus.Installation, module);
    form.show();
    // Shown at once, without passing through the waiting panel.
    EXPECT_EQ(CurrentPanel(form)->objectName(), "pnlNoMasterClock");
    // A clock request would have been sent before this frame, so the count of 0 is reliable.
    ASSERT_TRUE(Flushed());
    EXPECT_EQ(Bus.Simulated.RequestCount(Cmd::ClockRequest), 0);
}

TEST_F(ToolWindowsTest, ModuleTimeClosesWithEscape)
{
    // An installation without a bus is enough, as the key needs no answer. It is declared first so
    // that it outlives the window.
    TQuorix offline;
    auto* clock = offline.Modules().Add(TModuleFactory::CreateModule(TModuleType::KMQ46));
    auto* form = new TModuleTimeForm(nullptr, offline, *clock);
    const QPointer<TModuleTimeForm> alive(form);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // If no child has the focus, the key goes to the window itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
    // The window goes before its installation in any case.
    delete alive.data();
}

TEST_F(ToolWindowsTest, ModuleTimeOfflineAndWithoutAClock)
{
    TQuorix offline;
    auto* clock = offline.Modules().Add(TModuleFactory::CreateModule(TModuleType::KMQ46));
    TModuleTimeForm form(nullptr, offline, *clock);
    // The module has a clock, but without a connection there is nothing to ask.
    EXPECT_EQ(CurrentPanel(form)->objectName(), "pnlOffline");
    // No request was sent, so there is no answer to wait for and no time-out to run.
    EXPECT_FALSE(form.TimeoutTimer().isActive());
    // A relay keeps no clock, so the constructor throws and no window comes into being.
    TModule* relay = offline.Modules().Add(TModuleFactory::CreateModule(TModuleType::KMQ16));
    EXPECT_THROW(TModuleTimeForm(nullptr, offline, *relay), Exception);
}
