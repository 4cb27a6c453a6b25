#pragma once

#include "forms/common/TimeBox.h"
#include "support/NamedChild.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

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
// keypad's decimal key and ">" for the Right arrow.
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
        else
            QTest::keyClick(focused, key);
    }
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
