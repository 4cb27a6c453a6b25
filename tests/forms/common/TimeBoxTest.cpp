// The time box in the states the user leaves it in: untouched, halfway through a typing, after a
// refusal and after what follows one. From each, the time the user types next is taken as typed,
// and keys typed on after a refusal are never part of a time.
#include "forms/common/TimeBox.h"

#include "support/TimeTyping.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <optional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A window with a field before the box and one after it.
class TimeBox : public ::testing::Test
{
protected:
    TimeBox()
    {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Before);
        layout->addWidget(Box);
        layout->addWidget(After);
        Window.show();
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    // The box untouched at the time, the focus in the field before it.
    void StartAt(const QTime& time)
    {
        // A context menu took the activation with it.
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Before->setFocus();
        Box->setTime(time);
        // Disabled, the box forgets what it held, also a refusal of a typing over this time.
        Box->setEnabled(false);
        Box->setEnabled(true);
    }

    QLineEdit& Text() const { return *Box->findChild<QLineEdit*>(); }

    // The line's text, empty when none shows.
    QString Line() const
    {
        const QLabel* line = RefusalLine(*Box);
        return line ? line->text() : QString();
    }

    // Selects the characters from `from` up to `to` with the mouse.
    void Drag(int from, int to)
    {
        QLineEdit& text = Text();
        const auto at = [&](int position) {
            QPoint point(0, text.height() / 2);
            while (point.x() < text.width() - 1 && text.cursorPositionAt(point) < position)
                point.rx()++;
            return point;
        };
        QTest::mousePress(&text, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(&text, at(to));
        QTest::mouseRelease(&text, Qt::LeftButton, {}, at(to));
    }

    static void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }

    QWidget Window;
    QLineEdit* Before = new QLineEdit;
    TTimeBox* Box = new TTimeBox;
    QLineEdit* After = new QLineEdit;
};

// How the user begins a new time from a state.
enum class TBegin
{
    TypeOn,    // types at once
    SelectAll, // Ctrl+A first
    TabIn,     // Tab from the field before the box
};

} // namespace

// Each state the box is left in, then every hour typed each way the box takes: the time typed
// again is the time shown and taken. Right after a refusal the keys still belong to the refused
// typing, until Tab, Enter, Left or a selection ends it without leaving the box.
TEST_F(TimeBox, EveryWayOfTypingAfterEachStateTheBoxIsLeftInIsTakenAsTyped)
{
    const auto keys = [](const char* typed) { return [typed] { TypeTimeKeys(typed); }; };
    struct TState
    {
        const char* Name;
        // From the box untouched at 13:20, entered this way.
        TTimeEntry Entry;
        std::function<void()> Reach;
        // What the box shows then, the line (none: not looked at) and what OK would say.
        const char* Text;
        std::optional<QString> Line;
        const char* TypedOtherwise;
        TBegin Begin;
        // The keys typed next still belong to the refused typing.
        bool Refusing = false;
    };
    const TTimeEntry tabbed = TTimeEntry::Tab;
    const TTimeEntry selected = TTimeEntry::SelectAll;
    const TState states[] = {
        {"untouched", tabbed, [] {}, "13:20", "", "", TBegin::TypeOn},
        {"typing the hours", selected, keys("1"), "01:20", "", "", TBegin::SelectAll},
        {"typing the minutes", selected, keys("12:3"), "12:03", "", "", TBegin::SelectAll},
        {"minutes full", selected, keys("12:34"), "12:34", "", "", TBegin::SelectAll},
        {"just refused", selected, keys("24:00"), "13:20", RefusedWhileTyping("24:00"), "24:00", TBegin::TypeOn, true},
        {"refused then Tab", selected, keys("24:00\t"), "13:20", Refused("24:00"), "24:00", TBegin::TypeOn},
        {"refused then Enter", selected,
         [&] {
             TypeTimeKeys("24:00");
             QTest::keyClick(Box, Qt::Key_Enter);
         },
         "13:20", Refused("24:00"), "24:00", TBegin::TypeOn},
        {"refused then Left", selected, keys("24:00<"), "13:20", Refused("24:00"), "24:00", TBegin::TypeOn},
        {"refused then a selection", selected,
         [&] {
             TypeTimeKeys("24:00");
             EnterTimeBox(*Box, TTimeEntry::SelectAll);
         },
         "13:20", Refused("24:00"), "24:00", TBegin::TypeOn},
        {"refused then left", selected,
         [&] {
             TypeTimeKeys("24:00");
             QTest::mouseClick(After, Qt::LeftButton);
         },
         "13:20", "", "24:00", TBegin::TabIn},
        {"refused then set by the window", selected,
         [&] {
             TypeTimeKeys("24:00");
             Box->setTime(QTime(8, 20));
         },
         "08:20", "", "", TBegin::SelectAll},
        {"refused then set silently by the window", selected,
         [&] {
             TypeTimeKeys("24:00");
             const QSignalBlocker quiet(Box);
             Box->setTime(QTime(8, 20));
         },
         "08:20", std::nullopt, "", TBegin::SelectAll},
    };
    for (const TState& state : states)
        for (const char* way : EveryWayOfTyping)
            for (int hour = 0; hour < 24; ++hour) {
                const QTime wanted(hour, hour % 2 == 0 ? 5 : 45);
                const std::string typed = TimeKeys(way, wanted);
                // A Tab ends the refused typing: the state after it has its own row.
                if (state.Refusing && typed.find('\t') != std::string::npos)
                    continue;
                SCOPED_TRACE(std::string(state.Name) + ", then " + KeysText(typed));
                StartAt(QTime(13, 20));
                EnterTimeBox(*Box, state.Entry);
                state.Reach();
                EXPECT_EQ(Box->text(), state.Text);
                if (state.Line)
                    EXPECT_EQ(Line(), *state.Line);
                EXPECT_EQ(Box->TypedOtherwise(), state.TypedOtherwise);
                if (state.Begin == TBegin::SelectAll)
                    EnterTimeBox(*Box, TTimeEntry::SelectAll);
                else if (state.Begin == TBegin::TabIn)
                    EnterTimeBox(*Box, TTimeEntry::Tab);
                TypeTimeKeys(typed);
                if (state.Refusing) {
                    const QString quoted = QString::fromStdString(typed).replace('>', ':').replace('#', '.');
                    EXPECT_EQ(Box->text(), "13:20");
                    EXPECT_EQ(Line(), RefusedWhileTyping("24:00" + quoted));
                    continue;
                }
                EXPECT_EQ(Box->text(), wanted.toString("HH:mm"));
                EXPECT_EQ(Line(), "");
                EXPECT_EQ(Box->TypedOtherwise(), "");
                EXPECT_EQ(Box->time(), wanted);
            }
}

// Backspace takes back the last key typed (an automatic move on to the minutes with it), Left goes
// back to the hours, a selection from the ":" types the minutes, a paste is typed by the same
// rule, and a step key ends a refused typing also where it cannot step.
TEST_F(TimeBox, BackspaceLeftASelectionAPasteAndAStepAtTheLimit)
{
    const auto over = [this](const char* keys) {
        return [this, keys] {
            EnterTimeBox(*Box, TTimeEntry::SelectAll);
            TypeTimeKeys(keys);
        };
    };
    const auto pasted = [this](const char* text) {
        return [this, text] {
            EnterTimeBox(*Box, TTimeEntry::SelectAll);
            Paste(QString::fromUtf8(text));
        };
    };
    struct TCase
    {
        const char* Name;
        QTime Start;
        std::function<void()> Do;
        const char* Text;
        // The line, the refusal quoted; none shows when empty.
        QString Line;
    };
    const QTime start(13, 20);
    const TCase cases[] = {
        {"\"12\", Backspace, \"3:45\"", start, over("12\b3:45"), "13:45", ""},
        {"\"08\", Backspace, Backspace, \"7:45\"", start, over("08\b\b7:45"), "07:45", ""},
        {"\"07:46\", Backspace, \"5\"", start, over("07:46\b5"), "07:45", ""},
        {"\"07:4\", Backspace, \"5\"", start, over("07:4\b5"), "07:05", ""},
        {"\"24\", Backspace, \"3:45\"", start, over("24\b3:45"), "23:45", ""},
        {"\"24:00\", Backspace, Backspace", start, over("24:00\b\b"), "13:20", RefusedWhileTyping("24:")},
        {"tabbed in, Right, Left, \"9\"", start,
         [this] {
             EnterTimeBox(*Box, TTimeEntry::Tab);
             TypeTimeKeys("><9");
         },
         "09:20", ""},
        {"\"7:3\", Left, \"9\"", start, over("7:3<9"), "09:03", ""},
        {"a drag from the \":\" over the minutes, \"30\"", start,
         [this] {
             Drag(2, 5);
             TypeTimeKeys("30");
         },
         "13:30", ""},
        {"\"1.00\" pasted", start, pasted("1.00"), "01:00", ""},
        {"\"0745\" pasted", start, pasted("0745"), "07:45", ""},
        {"\"7h45\" pasted", start, pasted("7h45"), "07:45", ""},
        {"a line \" 07:45\" pasted", start, pasted(" 07:45\n"), "07:45", ""},
        {"\"noon\" pasted", start, pasted("noon"), "13:20", RefusedWhileTyping("noon")},
        {"\"07:45\" pasted over the hours", start,
         [this] {
             Drag(0, 2);
             Paste("07:45");
         },
         "07:45", ""},
        {"\"07:45\" pasted over the minutes", start,
         [this] {
             Drag(3, 5);
             Paste("07:45");
         },
         "13:20", RefusedWhileTyping("07:45")},
        {"\"0745\" pasted from the context menu", start,
         [this] {
             EnterTimeBox(*Box, TTimeEntry::SelectAll);
             QGuiApplication::clipboard()->setText("0745");
             QTimer::singleShot(0, [] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 ASSERT_NE(menu, nullptr);
                 for (QAction* action : menu->actions())
                     if (action->text().startsWith("&Paste"))
                         action->trigger();
                 menu->close();
             });
             QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2), Box->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(Box, &open);
         },
         "07:45", ""},
        {"\"24:00\", the box disabled and enabled again", start,
         [&] {
             over("24:00")();
             Box->setEnabled(false);
             Box->setEnabled(true);
             Box->setFocus();
         },
         "13:20", ""},
        {"at 23:20, \"24\", Up", QTime(23, 20),
         [&] {
             over("24")();
             QTest::keyClick(Box, Qt::Key_Up);
         },
         "23:20", ""},
        {"at 00:20, \"0x\", Down", QTime(0, 20),
         [&] {
             over("0x")();
             QTest::keyClick(Box, Qt::Key_Down);
         },
         "00:20", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartAt(c.Start);
        c.Do();
        EXPECT_EQ(Box->text(), c.Text);
        EXPECT_EQ(Line(), c.Line);
        EXPECT_EQ(Box->TypedOtherwise().isEmpty(), c.Line.isEmpty());
    }
}
