#pragma once

#include "forms/common/TimeBox.h"
#include "support/NamedChild.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

#include <string>
#include <string_view>

namespace QuorixTest {

// Every time field of the window is the program's time box, which takes typing by one rule.
inline void ExpectOnlyTimeBoxes(const QWidget& window)
{
    for (const QTimeEdit* edit : window.findChildren<const QTimeEdit*>())
        EXPECT_NE(dynamic_cast<const Quorix::TTimeBox*>(edit), nullptr)
            << edit->objectName().toStdString() << " is a time field of its own";
}

// How the user comes to type into a time box.
enum class TTimeEntry
{
    SelectAll,      // focus in the box, then Ctrl+A
    MouseSelection, // the whole text dragged over with the mouse
    Tab,            // Tab from the field before it: the hours are selected
};

inline const char* EntryName(TTimeEntry entry)
{
    switch (entry) {
    case TTimeEntry::SelectAll: return "selected by Ctrl+A";
    case TTimeEntry::MouseSelection: return "selected by the mouse";
    case TTimeEntry::Tab: return "tabbed into";
    }
    return "";
}

// Gives the box the focus as the user does.
inline void EnterTimeBox(QTimeEdit& box, TTimeEntry entry)
{
    QLineEdit& edit = *box.findChild<QLineEdit*>();
    switch (entry) {
    case TTimeEntry::SelectAll:
        box.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        break;
    case TTimeEntry::MouseSelection: {
        const int middle = edit.height() / 2;
        QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(1, middle));
        QTest::mouseMove(&edit, QPoint(edit.width() - 1, middle));
        QTest::mouseRelease(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 1, middle));
        break;
    }
    case TTimeEntry::Tab: {
        QWidget* before = box.previousInFocusChain();
        while (before != &box && (before == &edit || !(before->focusPolicy() & Qt::TabFocus) || !before->isVisible()
                                  || !before->isEnabled()))
            before = before->previousInFocusChain();
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        break;
    }
    }
    ASSERT_TRUE(box.hasFocus()) << EntryName(entry);
}

// Types the keys into the focused widget: in them a tab stands for the Tab key, "#" for the
// keypad's decimal key, ">" and "<" for the Right and Left arrows, "\b" for Backspace.
inline void TypeTimeKeys(std::string_view keys)
{
    for (const char key : keys) {
        QWidget* focused = QApplication::focusWidget();
        if (key == '\t')
            QTest::keyClick(focused, Qt::Key_Tab);
        else if (key == '#')
            QTest::keyClick(focused, Qt::Key_Period, Qt::KeypadModifier);
        else if (key == '>')
            QTest::keyClick(focused, Qt::Key_Right);
        else if (key == '<')
            QTest::keyClick(focused, Qt::Key_Left);
        else if (key == '\b')
            QTest::keyClick(focused, Qt::Key_Backspace);
        else
            QTest::keyClick(focused, key);
    }
}

// Every way of typing a time that the box takes: H and HH stand for the hour, MM for the minutes;
// see TypeTimeKeys for the other marks.
inline constexpr const char* EveryWayOfTyping[] = {"H:MM", "HH:MM", "HHMM", "H.MM", "H,MM", "H#MM",
                                                   "H\tMM", "H>MM", "HhMM", "H MM", "HuMM"};

// The keys of the way for the time, as TypeTimeKeys reads them.
inline std::string TimeKeys(const char* way, const QTime& time)
{
    QString keys = QString::fromLatin1(way);
    keys.replace("HH", time.toString("HH")).replace("H", QString::number(time.hour()));
    return keys.replace("MM", time.toString("mm")).toStdString();
}

// The keys for a trace, Tab and Backspace written out.
inline std::string KeysText(const std::string& keys)
{
    return QString::fromStdString(keys).replace('\t', "<Tab>").replace('\b', "<Backspace>").toStdString();
}

// The line under a time box that refused the typing: while the keys still go to the refused
// typing, and once a Tab, Enter or a selection ended it (also the message at OK); for a time with
// seconds, likewise.
inline QString RefusedWhileTyping(const QString& typed)
{
    return typed + " cannot be read as a time. Press Tab or select the time, then type the hours and the minutes, "
                   "07:45 for example.";
}
inline QString Refused(const QString& typed)
{
    return typed + " cannot be read as a time. Type the hours and the minutes, 07:45 for example.";
}
inline QString SecondsRefusedWhileTyping(const QString& typed)
{
    return typed + " has seconds. Press Tab or select the time, then type only the hours and the minutes, 07:45 for "
                   "example.";
}
inline QString SecondsRefused(const QString& typed)
{
    return typed + " has seconds. Type only the hours and the minutes, 07:45 for example.";
}

// The line beside a box of the window, when one shows.
inline const QLabel* RefusalLine(const QWidget& box)
{
    for (const QLabel* line : box.window()->findChildren<const QLabel*>("lblEditNotice"))
        if (line->isVisible())
            return line;
    return nullptr;
}

// Types the keys over the whole time of the window's box of that name, as the user does with the
// window active and the box's tab in front; gives the box.
inline Quorix::TTimeBox& TypeOverTheTime(QWidget& window, const char* box, std::string_view keys)
{
    auto& time = Child<Quorix::TTimeBox>(window, box);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    ShowTabsOf(time);
    EnterTimeBox(time, TTimeEntry::SelectAll);
    TypeTimeKeys(keys);
    return time;
}

} // namespace QuorixTest
