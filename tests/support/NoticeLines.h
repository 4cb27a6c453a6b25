#pragma once

// Where the line that says what a field left out or refused stands in its window, as the user sees
// it, and what the window gives back once the line goes.

#include "support/TimeTyping.h"
#include "support/WindowLook.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace QuorixTest {

// A window as it stood before a line came: its size and where each widget it showed stood in it.
struct TWindowShape
{
    struct TPlace
    {
        QPointer<const QWidget> Widget;
        QRect Place;
    };
    QSize Window;
    std::vector<TPlace> Widgets;
};

inline QRect PlaceIn(const QWidget& window, const QWidget& widget)
{
    return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

inline TWindowShape ShapeOf(const QWidget& window)
{
    SettleLayouts();
    TWindowShape shape{window.size(), {}};
    for (const QWidget* widget : window.findChildren<const QWidget*>())
        if (widget->isVisible() && !widget->isWindow())
            shape.Widgets.push_back({widget, PlaceIn(window, *widget)});
    return shape;
}

namespace NoticeLinesDetail {

inline QRect OnScreen(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

inline std::string Named(const QWidget& widget)
{
    const auto* label = qobject_cast<const QLabel*>(&widget);
    const QString named = QString::fromLatin1(widget.metaObject()->className()) + u' ' + widget.objectName() + u' '
                          + (label ? label->text() : QString());
    return named.toStdString();
}

// What the user reads or works in the window: a control, a caption, a list, a group's title; the
// parts of a spin box or a combo box are the box's.
inline bool Shows(const QWidget& widget, QRect& part)
{
    for (const QWidget* holder = widget.parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(holder) || qobject_cast<const QComboBox*>(holder)
            || qobject_cast<const QCalendarWidget*>(holder))
            return false;
    part = OnScreen(widget);
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        part.setHeight(group->fontMetrics().height());
        return !group->title().isEmpty();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    return qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QComboBox*>(&widget)
           || qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractButton*>(&widget)
           || qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget)
           || qobject_cast<const QCalendarWidget*>(&widget);
}

inline bool Holds(QLayout& layout, const QWidget& widget)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget || (item->layout() && Holds(*item->layout(), widget)))
            return true;
    }
    return false;
}

// Whether a layout sizes the widget (the parts of a spin box, a list or a calendar are sized by it).
inline bool LaidOut(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    return parent && parent->layout() && Holds(*parent->layout(), widget);
}

// Whether the rectangle on screen lies inside the field's group, within its frame, and inside the
// page of a tab widget that holds the field.
inline bool InsideGroupAndPage(const QWidget& field, const QRect& shown)
{
    bool group = false;
    for (const QWidget* holder = field.parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget()) {
        QRect inside;
        if (qobject_cast<const QGroupBox*>(holder) && !group) {
            group = true;
            inside = holder->contentsRect().translated(holder->mapToGlobal(QPoint(0, 0)));
        } else if (qobject_cast<const QStackedWidget*>(holder->parentWidget())) {
            inside = OnScreen(*holder);
        } else {
            continue;
        }
        if (!inside.contains(shown))
            return false;
    }
    return true;
}

} // namespace NoticeLinesDetail

// The field's line stands whole in the window, just under the field, above it or right beside it;
// it covers no control, caption or button; no widget is pressed below the size it had before (where
// that was more than its size hint) nor below its least size, and the window grew by no more than
// the line's row. Gives the line.
inline const QLabel* ExpectLineByItsField(const QWidget& field, const TWindowShape& before)
{
    using namespace NoticeLinesDetail;
    SettleLayouts();
    const QLabel* line = RefusalLine(field);
    if (!line) {
        ADD_FAILURE() << "no line";
        return nullptr;
    }
    const QWidget& window = *field.window();
    const QRect shown = OnScreen(*line);
    const QRect edit = OnScreen(field);
    EXPECT_EQ(line->height(), line->heightForWidth(line->width())) << "the line is not as tall as its words";
    for (const QWidget* holder = line->parentWidget(); holder; holder = holder->parentWidget())
        EXPECT_TRUE(OnScreen(*holder).contains(shown)) << "the line is cut by " << Named(*holder);
    EXPECT_TRUE(InsideGroupAndPage(field, shown)) << "the line stands outside its field's group or page";
    // Within a row's spacing under or above the field, overlapping its columns; or on its row, at
    // most a unit's or a button's width right of it.
    constexpr int Spacing = 12;
    constexpr int Beside = 100;
    const bool columns = shown.left() <= edit.right() && shown.right() >= edit.left();
    const bool under = columns && shown.top() > edit.bottom() && shown.top() <= edit.bottom() + Spacing;
    const bool above = columns && shown.bottom() < edit.top() && shown.bottom() >= edit.top() - Spacing;
    const bool beside = shown.top() <= edit.bottom() && shown.bottom() >= edit.top() && shown.left() > edit.right()
                        && shown.left() <= edit.right() + Beside;
    EXPECT_TRUE(under || above || beside) << "field at " << edit.x() << "," << edit.y() << " " << edit.width() << "x"
                                          << edit.height() << ", line at " << shown.x() << "," << shown.y() << " "
                                          << shown.width() << "x" << shown.height();
    for (const QWidget* widget : window.findChildren<const QWidget*>()) {
        if (widget == line || !widget->isVisible() || widget->isWindow())
            continue;
        QRect part;
        if (Shows(*widget, part)) {
            EXPECT_FALSE(part.intersects(shown)) << "the line covers " << Named(*widget);
        }
        const QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        if (LaidOut(*widget) && widget->sizePolicy().verticalPolicy() != QSizePolicy::Ignored && least.height() > 0) {
            EXPECT_GE(widget->height(), least.height()) << Named(*widget) << " is pressed below its least size";
        }
    }
    for (const auto& [widget, had] : before.Widgets)
        if (widget && widget->isVisible()) {
            EXPECT_TRUE(widget->height() >= std::min(had.height(), widget->sizeHint().height())
                        && widget->width() >= std::min(had.width(), widget->sizeHint().width()))
                << Named(*widget) << " is pressed from " << had.width() << "x" << had.height() << " to "
                << widget->width() << "x" << widget->height();
        }
    EXPECT_LE(window.height(), before.Window.height() + line->height() + Spacing)
        << "the window grew more than the line";
    EXPECT_EQ(window.width(), before.Window.width());
    return line;
}

// Once the line went, the window and every widget in it stand as they stood before it came.
inline void ExpectRoomGivenBack(const QWidget& field, const TWindowShape& before)
{
    SettleLayouts();
    const QWidget& window = *field.window();
    EXPECT_EQ(RefusalLine(field), nullptr);
    EXPECT_EQ(window.size(), before.Window);
    for (const auto& [widget, had] : before.Widgets) {
        if (!widget)
            continue;
        const QRect now = PlaceIn(window, *widget);
        EXPECT_EQ(now, had) << NoticeLinesDetail::Named(*widget) << " stands at " << now.x() << "," << now.y() << " "
                            << now.width() << "x" << now.height() << ", before at " << had.x() << "," << had.y()
                            << " " << had.width() << "x" << had.height();
    }
}

} // namespace QuorixTest
