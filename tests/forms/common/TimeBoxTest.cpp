// The time box in the states the user leaves it in: untouched, halfway through a typing, after a
// refusal and after what follows one. From each, the time the user types next is taken as typed,
// and keys typed on after a refusal are never part of a time.
#include "forms/common/TimeBox.h"

#include "support/TimeTyping.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A window with a field before the box and one after it; the box is on the first page of two.
class TimeBox : public ::testing::Test
{
protected:
    TimeBox()
    {
        auto* page = new QWidget;
        (new QVBoxLayout(page))->addWidget(Box);
        Pages->addTab(page, "Time");
        Pages->addTab(new QLineEdit, "Other");
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Before);
        layout->addWidget(Pages);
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

    // Where a click in the text puts the cursor at the position; past the text for -1.
    QPoint PointAt(int position) const
    {
        QLineEdit& text = Text();
        QPoint point(0, text.height() / 2);
        if (position < 0)
            return QPoint(text.width() - 4, point.y());
        while (point.x() < text.width() - 1 && text.cursorPositionAt(point) < position)
            point.rx()++;
        return point;
    }

    // Selects the characters from `from` up to `to` with the mouse.
    void Drag(int from, int to)
    {
        QTest::mousePress(&Text(), Qt::LeftButton, {}, PointAt(from));
        QTest::mouseMove(&Text(), PointAt(to));
        QTest::mouseRelease(&Text(), Qt::LeftButton, {}, PointAt(to));
    }

    void ClickAt(int position) { QTest::mouseClick(&Text(), Qt::LeftButton, {}, PointAt(position)); }

    // Chooses the entry of the box's context menu without showing it: on the offscreen platform a
    // menu shown takes the window's activation with it, and so the box's focus, which ends a typing.
    void ChooseFromContextMenu(const QString& entry)
    {
        const std::unique_ptr<QMenu> menu(Text().createStandardContextMenu());
        menu->ensurePolished();
        for (QAction* action : menu->actions())
            if (action->text().startsWith(entry))
                action->trigger();
    }

    // Selects the digit after the cursor's place as the keyboard does: a click, then Shift+Right.
    void SelectFrom(int position, int characters)
    {
        ClickAt(position);
        for (int i = 0; i < characters; ++i)
            QTest::keyClick(Box, Qt::Key_Right, Qt::ShiftModifier);
    }

    // What an input method gives the focused widget: a text composed and not yet given, or the text
    // it gives.
    static void Compose(const QString& text)
    {
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(QApplication::focusWidget(), &composing);
    }
    static void Commit(const QString& text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
    }

    static void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }

    // Clicks the tab of the page, as the user chooses it.
    void ChoosePage(int page)
    {
        QTabBar& tabs = *Pages->tabBar();
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
        ASSERT_EQ(Pages->currentIndex(), page);
    }

    QWidget Window;
    QTabWidget* Pages = new QTabWidget;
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
        // A Tab in the keys typed next leaves the box: it follows a digit of the minutes.
        bool TabLeaves = false;
        // The refused typing has seconds.
        bool Seconds = false;
    };
    const TTimeEntry tabbed = TTimeEntry::Tab;
    const TTimeEntry selected = TTimeEntry::SelectAll;
    const TState states[] = {
        {"untouched", tabbed, [] {}, "13:20", "", "", TBegin::TypeOn},
        {"typing the hours", selected, keys("1"), "01:20", "", "", TBegin::SelectAll},
        {"typing the minutes", selected, keys("12:3"), "12:03", "", "", TBegin::SelectAll},
        {"minutes full", selected, keys("12:34"), "12:34", "", "", TBegin::SelectAll},
        {"just refused", selected, keys("24:00"), "13:20", RefusedWhileTyping("24:00"), "24:00", TBegin::TypeOn, true},
        {"two digits from the minutes refused", tabbed,
         [&] {
             ClickAt(4);
             TypeTimeKeys("75");
         },
         "13:20", RefusedWhileTyping("75"), "75", TBegin::TypeOn, true},
        {"seconds refused", selected, keys("07:45:30"), "13:20", SecondsRefusedWhileTyping("07:45:30"), "07:45:30",
         TBegin::TypeOn, true, false, true},
        {"an input method's letter refused", selected, [] { Commit("ë"); }, "13:20", RefusedWhileTyping("ë"), "ë",
         TBegin::TypeOn, true},
        {"a digit of the hours typed over", tabbed,
         [&] {
             SelectFrom(1, 1);
             TypeTimeKeys("4");
         },
         "14:20", "", "", TBegin::SelectAll},
        {"words after the time", selected, keys("19:30 uur"), "19:30", "", "", TBegin::SelectAll},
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
        {"clicked into the minutes", tabbed, [&] { ClickAt(4); }, "13:20", "", "", TBegin::TypeOn, false, true},
        {"clicked past the text", tabbed, [&] { ClickAt(-1); }, "13:20", "", "", TBegin::TypeOn, false, true},
        {"refused, left on another tab and come back to", selected,
         [&] {
             TypeTimeKeys("24:00");
             ChoosePage(1);
             ChoosePage(0);
         },
         "13:20", Refused("24:00"), "24:00", TBegin::SelectAll},
        {"End and Backspace", tabbed,
         [&] {
             QTest::keyClick(Box, Qt::Key_End);
             TypeTimeKeys("\b");
         },
         "13:2", "", "", TBegin::SelectAll},
        {"Delete", tabbed, [&] { QTest::keyClick(Box, Qt::Key_Delete); }, ":20", "", "", TBegin::TypeOn},
        {"Cut", selected,
         [&] {
             TypeTimeKeys("1");
             QTest::keyClick(Box, Qt::Key_X, Qt::ControlModifier);
         },
         ":20", "", "", TBegin::TypeOn},
        {"the context menu's Cut", tabbed, [&] { ChooseFromContextMenu("Cu&t"); }, ":20", "", "", TBegin::TypeOn},
        {"Undo", selected,
         [&] {
             TypeTimeKeys("1");
             QTest::keyClick(Box, Qt::Key_Z, Qt::ControlModifier);
         },
         "13:20", "", "", TBegin::TypeOn},
    };
    for (const TState& state : states)
        for (const char* way : EveryWayOfTyping)
            for (int hour = 0; hour < 24; ++hour) {
                const QTime wanted(hour, hour % 2 == 0 ? 5 : 45);
                const std::string typed = TimeKeys(way, wanted);
                // A Tab ends the refused typing (the state after it has its own row), or leaves
                // the box after the minutes.
                if ((state.Refusing || state.TabLeaves) && typed.find('\t') != std::string::npos)
                    continue;
                SCOPED_TRACE(std::string(state.Name) + ", then " + KeysText(typed));
                StartAt(QTime(13, 20));
                EnterTimeBox(*Box, state.Entry);
                state.Reach();
                EXPECT_EQ(Box->text(), state.Text);
                if (state.Line) {
                    EXPECT_EQ(Line(), *state.Line);
                }
                EXPECT_EQ(Box->TypedOtherwise(), state.TypedOtherwise);
                if (state.Begin == TBegin::SelectAll)
                    EnterTimeBox(*Box, TTimeEntry::SelectAll);
                else if (state.Begin == TBegin::TabIn)
                    EnterTimeBox(*Box, TTimeEntry::Tab);
                TypeTimeKeys(typed);
                if (state.Refusing) {
                    const QString quoted = QString::fromStdString(typed).replace('>', ':').replace('#', '.');
                    const QString refused = state.TypedOtherwise + quoted;
                    EXPECT_EQ(Box->text(), "13:20");
                    EXPECT_EQ(Line(), state.Seconds ? SecondsRefusedWhileTyping(refused) : RefusedWhileTyping(refused));
                    continue;
                }
                EXPECT_EQ(Box->text(), wanted.toString("HH:mm"));
                EXPECT_EQ(Line(), "");
                EXPECT_EQ(Box->TypedOtherwise(), "");
                EXPECT_EQ(Box->time(), wanted);
            }
}

// Backspace takes back the last key typed (an automatic move on to the minutes with it), Left goes
// back to the hours, a selection from the ":" or a click in the minutes types the minutes (a whole
// time when the minutes cannot take it and it has a mark or three or four digits), words after a
// time are read and seconds refused as such, a paste and an input method's text are typed by the
// same rule and quoted by their start in whole characters, and a step key ends a refused typing
// also where it cannot step.
TEST_F(TimeBox, BackspaceLeftAClickASelectionAPasteAndAStepAtTheLimit)
{
    const auto over = [this](const char* keys) {
        return [this, keys] {
            EnterTimeBox(*Box, TTimeEntry::SelectAll);
            TypeTimeKeys(keys);
        };
    };
    const auto pasted = [this](const QString& text) {
        return [this, text] {
            EnterTimeBox(*Box, TTimeEntry::SelectAll);
            Paste(text);
        };
    };
    const auto inMinutes = [this](const char* keys) {
        return [this, keys] {
            ClickAt(4);
            TypeTimeKeys(keys);
        };
    };
    const auto committed = [this](const QString& text, const char* keys) {
        return [this, text, keys] {
            EnterTimeBox(*Box, TTimeEntry::Tab);
            Commit(text);
            TypeTimeKeys(keys);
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
    const QString longPaste(4300, u'7');
    // An emoji is two UTF-16 units; this one stands across the length of a quote.
    const QString emojiPaste = QString(19, u'7') + QString::fromUtf8("\xF0\x9F\x98\x80") + "7";
    const QString quotedDigits = QString(20, u'7') + QChar(0x2026);
    const TCase cases[] = {
        {"\"12\", Backspace, \"3:45\"", start, over("12\b3:45"), "13:45", ""},
        {"\"08\", Backspace, Backspace, \"7:45\"", start, over("08\b\b7:45"), "07:45", ""},
        {"\"07:46\", Backspace, \"5\"", start, over("07:46\b5"), "07:45", ""},
        {"\"07:4\", Backspace, \"5\"", start, over("07:4\b5"), "07:5", ""},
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
         "07:45", ""},
        {"a click in the minutes, \"45\"", start,
         [this] {
             ClickAt(4);
             TypeTimeKeys("45");
         },
         "13:45", ""},
        {"a click in the minutes, \"24:00\"", start,
         [this] {
             ClickAt(4);
             TypeTimeKeys("24:00");
         },
         "13:20", RefusedWhileTyping("24:00")},
        {"4,300 digits pasted", start, pasted(longPaste), "13:20", RefusedWhileTyping(quotedDigits)},
        {"4,300 digits pasted, Tab", start,
         [&] {
             pasted(longPaste)();
             TypeTimeKeys("\t");
         },
         "13:20", Refused(quotedDigits)},
        {"digits and an emoji pasted", start, pasted(emojiPaste), "13:20",
         RefusedWhileTyping(QString(19, u'7') + QChar(0x2026))},
        {"at 12:00, a click in the minutes, \"75\"", QTime(12, 0), inMinutes("75"), "12:00", RefusedWhileTyping("75")},
        {"at 12:00, a click in the minutes, \"60\", Tab", QTime(12, 0), inMinutes("60\t"), "12:00", Refused("60")},
        {"at 12:00, a click in the minutes, \"99\"", QTime(12, 0), inMinutes("99"), "12:00", RefusedWhileTyping("99")},
        {"a click in the minutes, \"7.45\"", start, inMinutes("7.45"), "07:45", ""},
        {"a click in the minutes, \"745\"", start, inMinutes("745"), "07:45", ""},
        {"a click in the minutes, \"0745\"", start, inMinutes("0745"), "07:45", ""},
        {"a click in the minutes, \"7 pm\"", start, inMinutes("7 pm"), "19:00", ""},
        {"a click in the minutes, \"07:45:30\"", start, inMinutes("07:45:30"), "13:20",
         SecondsRefusedWhileTyping("07:45:30")},
        {"\"19:30 uur\"", start, over("19:30 uur"), "19:30", ""},
        {"\"19.45 uur\"", start, over("19.45 uur"), "19:45", ""},
        {"\"19.45 u.\"", start, over("19.45 u."), "19:45", ""},
        {"\"7 uur 45\"", start, over("7 uur 45"), "07:45", ""},
        {"\"7:45 p.m.\"", start, over("7:45 p.m."), "19:45", ""},
        {"\"7:45 a.m.\"", start, over("7:45 a.m."), "07:45", ""},
        {"\"12:30 a.m.\"", start, over("12:30 a.m."), "00:30", ""},
        {"\"19:30 uurr\"", start, over("19:30 uurr"), "13:20", RefusedWhileTyping("19:30 uurr")},
        {"\"7:45 p.m.m\"", start, over("7:45 p.m.m"), "13:20", RefusedWhileTyping("7:45 p.m.m")},
        {"\"07:45:30\"", start, over("07:45:30"), "13:20", SecondsRefusedWhileTyping("07:45:30")},
        {"\"7.45.30\", Tab", start, over("7.45.30\t"), "13:20", SecondsRefused("7.45.30")},
        {"\"07:45:30 pm\"", start, over("07:45:30 pm"), "13:20", SecondsRefusedWhileTyping("07:45:30 pm")},
        {"a dead key's \"^\" from an input method, \"8\"", start, committed("^", "8"), "13:20",
         RefusedWhileTyping("^8")},
        {"a composed \"ë\" from an input method, \"8\"", start, committed("ë", "8"), "13:20",
         RefusedWhileTyping("ë8")},
        {"\"7\" from an input method, \":45\"", start, committed("7", ":45"), "07:45", ""},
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

// Typing over a selection that leaves out a digit of a part replaces the selected characters and
// keeps the others, as in any text field, whether the keyboard or the mouse selected them; the text
// that makes is read by the box's rule and told once the box is left. An input method's composing
// leaves the selection as it was.
TEST_F(TimeBox, TypingOverAPieceOfAPartKeepsTheOtherDigits)
{
    struct TCase
    {
        const char* Name;
        QTime Start;
        std::function<void()> Select;
        const char* Keys;
        // Shown after the keys, the line, and the times told until the box is left.
        const char* Text;
        QString Line;
        QList<QTime> Told;
    };
    const QTime start(13, 20);
    const TCase cases[] = {
        {"the \"3\" by Shift+Right, \"4\"", start, [this] { SelectFrom(1, 1); }, "4", "14:20", "", {QTime(14, 20)}},
        {"the minutes' \"2\" by the mouse, \"3\"", QTime(4, 20), [this] { Drag(3, 4); }, "3", "04:30", "",
         {QTime(4, 30)}},
        {"\"3:\" by Shift+Right, \"4\"", start, [this] { SelectFrom(1, 2); }, "4", "14:20", "", {QTime(14, 20)}},
        {"the \"1\" by the mouse, \"0\"", start, [this] { Drag(0, 1); }, "0", "03:20", "", {QTime(3, 20)}},
        {"\"3:2\" by the mouse, \"45\"", start, [this] { Drag(1, 4); }, "45", "14:50", "", {QTime(14, 50)}},
        {"the \"3\", \"4\", Backspace", start, [this] { SelectFrom(1, 1); }, "4\b", "01:20", "", {QTime(1, 20)}},
        {"the \"3\", \"45\"", start, [this] { SelectFrom(1, 1); }, "45", "13:20", RefusedWhileTyping("145:20"), {}},
        {"the \"3\", \"4\", Right, \"5\"", start, [this] { SelectFrom(1, 1); }, "4>5", "14:05", "",
         {QTime(14, 20), QTime(14, 5)}},
        {"the \"3\" while a dead key composes, \"4\"", start,
         [this] {
             SelectFrom(1, 1);
             Compose("^");
             Compose("");
         },
         "4", "14:20", "", {QTime(14, 20)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartAt(c.Start);
        EnterTimeBox(*Box, TTimeEntry::Tab);
        c.Select();
        QList<QTime> told;
        const QMetaObject::Connection listening =
            QObject::connect(Box, &QTimeEdit::timeChanged, [&](const QTime& time) { told << time; });
        TypeTimeKeys(c.Keys);
        EXPECT_EQ(Box->text(), c.Text);
        EXPECT_EQ(Line(), c.Line);
        QTest::mouseClick(After, Qt::LeftButton);
        QObject::disconnect(listening);
        EXPECT_EQ(told, c.Told);
        EXPECT_EQ(Box->time(), c.Told.isEmpty() ? c.Start : c.Told.last());
    }
}

// Every key that changes the text goes by the box's rule: Backspace takes back the last digit of
// the part before the cursor and a digit completes it, Delete and Cut empty the part, Undo goes
// back to the time before the typing, Copy copies, and what Qt would edit itself (a word deleted)
// changes nothing. The box tells nobody until it is left; then it tells the time it shows, and a
// part left empty keeps its time from before.
TEST_F(TimeBox, EveryKeyThatChangesTheTextGoesByTheRuleAndAPartLeftEmptyKeepsItsTime)
{
    const auto keys = [this](std::initializer_list<std::pair<int, Qt::KeyboardModifiers>> pressed) {
        for (const auto& [key, modifiers] : pressed)
            QTest::keyClick(Box, Qt::Key(key), modifiers);
    };
    const auto plain = [](int key) { return std::pair<int, Qt::KeyboardModifiers>(key, Qt::NoModifier); };
    const auto ctrl = [](int key) { return std::pair<int, Qt::KeyboardModifiers>(key, Qt::ControlModifier); };
    struct TCase
    {
        const char* Name;
        TTimeEntry Entry;
        std::function<void()> Do;
        // Shown before the box is left, and on the clipboard (not looked at when null).
        const char* Text;
        const char* Copied;
        // The time once the box is left.
        QTime Left;
    };
    const TCase cases[] = {
        {"End, Backspace, \"5\"", TTimeEntry::Tab,
         [&] {
             keys({plain(Qt::Key_End)});
             TypeTimeKeys("\b5");
         },
         "13:25", nullptr, QTime(13, 25)},
        {"End, Backspace, Backspace", TTimeEntry::Tab,
         [&] {
             keys({plain(Qt::Key_End)});
             TypeTimeKeys("\b\b");
         },
         "13:", nullptr, QTime(13, 20)},
        {"\"12\", Backspace", TTimeEntry::SelectAll, [] { TypeTimeKeys("12\b"); }, "1:20", nullptr, QTime(1, 20)},
        {"\"07:46\", Backspace", TTimeEntry::SelectAll, [] { TypeTimeKeys("07:46\b"); }, "07:4", nullptr,
         QTime(7, 4)},
        {"the hours selected, Delete", TTimeEntry::Tab, [&] { keys({plain(Qt::Key_Delete)}); }, ":20", nullptr,
         QTime(13, 20)},
        {"Ctrl+A, Delete, \"0745\"", TTimeEntry::SelectAll,
         [&] {
             keys({plain(Qt::Key_Delete)});
             TypeTimeKeys("0745");
         },
         "07:45", nullptr, QTime(7, 45)},
        {"\"07:4\", Delete", TTimeEntry::SelectAll,
         [&] {
             TypeTimeKeys("07:4");
             keys({plain(Qt::Key_Delete)});
         },
         "07:", nullptr, QTime(7, 20)},
        {"\"07:4\", Delete, \"30\"", TTimeEntry::SelectAll,
         [&] {
             TypeTimeKeys("07:4");
             keys({plain(Qt::Key_Delete)});
             TypeTimeKeys("30");
         },
         "07:30", nullptr, QTime(7, 30)},
        {"Ctrl+A, \"1\", Ctrl+X", TTimeEntry::SelectAll,
         [&] {
             TypeTimeKeys("1");
             keys({ctrl(Qt::Key_X)});
         },
         ":20", "01", QTime(13, 20)},
        {"Ctrl+A, \"1\", Ctrl+Z", TTimeEntry::SelectAll,
         [&] {
             TypeTimeKeys("1");
             keys({ctrl(Qt::Key_Z)});
         },
         "13:20", nullptr, QTime(13, 20)},
        {"Ctrl+A, \"24:00\", Ctrl+Z", TTimeEntry::SelectAll,
         [&] {
             TypeTimeKeys("24:00");
             keys({ctrl(Qt::Key_Z)});
         },
         "13:20", nullptr, QTime(13, 20)},
        {"Ctrl+A, the context menu's Delete", TTimeEntry::SelectAll, [this] { ChooseFromContextMenu("Delete"); },
         ":", nullptr, QTime(13, 20)},
        {"the hours selected, the context menu's Cut", TTimeEntry::Tab, [this] { ChooseFromContextMenu("Cu&t"); },
         ":20", "13", QTime(13, 20)},
        {"Ctrl+A, Ctrl+C", TTimeEntry::SelectAll, [&] { keys({ctrl(Qt::Key_C)}); }, "13:20", "13:20", QTime(13, 20)},
        {"End, Ctrl+Backspace", TTimeEntry::Tab, [&] { keys({plain(Qt::Key_End), ctrl(Qt::Key_Backspace)}); },
         "13:20", nullptr, QTime(13, 20)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartAt(QTime(13, 20));
        QGuiApplication::clipboard()->clear();
        EnterTimeBox(*Box, c.Entry);
        QList<QTime> told;
        const QMetaObject::Connection listening =
            QObject::connect(Box, &QTimeEdit::timeChanged, [&](const QTime& time) { told << time; });
        c.Do();
        EXPECT_EQ(Box->text(), c.Text);
        if (c.Copied) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.Copied);
        }
        EXPECT_EQ(told, QList<QTime>());
        EXPECT_EQ(Line(), "");
        QTest::mouseClick(After, Qt::LeftButton);
        QObject::disconnect(listening);
        EXPECT_EQ(Box->text(), c.Left.toString("HH:mm"));
        EXPECT_EQ(Box->time(), c.Left);
        EXPECT_EQ(told, c.Left == QTime(13, 20) ? QList<QTime>() : QList<QTime>{c.Left});
        EXPECT_EQ(Box->TypedOtherwise(), "");
    }
}
