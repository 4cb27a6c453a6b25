#include "app/QxApp/NoticeLine.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorix {

namespace {

constexpr int LeastWidth = 260;
constexpr int Gap = 4;

bool ShowsChildren(const QWidget& widget)
{
    const QObjectList& children = widget.children();
    return std::any_of(children.begin(), children.end(), [](const QObject* child) {
        const auto* shown = qobject_cast<const QWidget*>(child);
        return shown && !shown->isWindow() && shown->isVisible();
    });
}

// Where the window shows a control, a text or a group's title, the line excepted.
QList<QRect> PartsInView(QWidget& window, const QWidget& line)
{
    QList<QRect> parts;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget == &line || widget->isWindow() || !widget->isVisible())
            continue;
        QRect part(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (const auto* group = qobject_cast<const QGroupBox*>(widget); group && !group->title().isEmpty())
            part.setHeight(group->fontMetrics().height());
        else if (label && label->text().isEmpty() && label->pixmap().isNull())
            continue;
        else if (!qobject_cast<QAbstractSpinBox*>(widget) && !qobject_cast<QComboBox*>(widget)
                 && ShowsChildren(*widget))
            continue;
        parts << part;
    }
    return parts;
}

// The layouts from the outer one down to the one that holds the widget, each with the index of its
// item that leads there.
using TLayoutPath = std::vector<std::pair<QLayout*, int>>;

bool FindPath(QLayout& layout, const QWidget& widget, TLayoutPath& path)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        path.emplace_back(&layout, i);
        if (item->widget() == &widget || (item->layout() && FindPath(*item->layout(), widget, path)))
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

TNoticeLine::~TNoticeLine()
{
    delete FLabel;
}

void TNoticeLine::Show(const QString& text)
{
    if (!FEdit.isVisible())
        return;
    if (!FLabel) {
        FLabel = new QLabel(FEdit.window());
        FLabel->setObjectName(QStringLiteral("lblEditNotice"));
        // The line quotes what was typed or pasted.
        FLabel->setTextFormat(Qt::PlainText);
        FLabel->setWordWrap(true);
        FLabel->setAutoFillBackground(true);
        FLabel->setFrameShape(QFrame::Box);
        FLabel->setForegroundRole(QPalette::ToolTipText);
        FLabel->setBackgroundRole(QPalette::ToolTipBase);
        FLabel->setMargin(2);
        FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // In a row of its own the line takes the row's width and asks for no more.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        FLabel->setSizePolicy(policy);
    }
    if (FLabel->isVisible() && FLabel->text() == text)
        return;
    FLabel->setText(text);
    FLabel->show();
    FLabel->raise();
    if (FRow)
        MakeRoom();
    else if (!PlaceInFreeRoom() && !TakeRow())
        PlaceOver();
}

void TNoticeLine::Hide()
{
    if (!FLabel)
        return;
    FLabel->hide();
    LeaveRow();
}

void TNoticeLine::Place()
{
    // A line in a row of its own follows with its layout.
    if (FLabel && !FLabel->isHidden() && !FRow && !PlaceInFreeRoom())
        PlaceOver();
}

void TNoticeLine::PlaceOver()
{
    QWidget& window = *FLabel->parentWidget();
    const QPoint top = FEdit.mapTo(&window, QPoint(0, 0));
    int y = top.y() + FEdit.height();
    if (y + FLabel->height() > window.height())
        y = std::max(0, top.y() - FLabel->height());
    FLabel->move(std::clamp(top.x(), 0, std::max(0, window.width() - FLabel->width())), y);
}

bool TNoticeLine::PlaceInFreeRoom()
{
    QWidget& window = *FLabel->parentWidget();
    FLabel->setFixedWidth(std::min(std::max(FEdit.width(), LeastWidth), window.width()));
    FLabel->adjustSize();
    const QSize size = FLabel->size();
    const QRect edit(FEdit.mapTo(&window, QPoint(0, 0)), FEdit.size());
    const int x = std::clamp(edit.left(), 0, std::max(0, window.width() - size.width()));
    const QList<QRect> inView = PartsInView(window, *FLabel);
    // Under the edit, above it, or on its row to the right of the edit or of another part there.
    std::vector<QPoint> spots{{x, edit.bottom() + 1}, {x, edit.top() - size.height()}};
    std::vector<int> rights{edit.right()};
    for (const QRect& part : inView)
        if (part.right() > edit.right())
            rights.push_back(part.right());
    std::sort(rights.begin(), rights.end());
    for (const int right : rights)
        spots.emplace_back(right + 1 + Gap, edit.top());
    for (const QPoint& at : spots) {
        const QRect spot(at, size);
        if (window.rect().contains(spot)
            && std::none_of(inView.begin(), inView.end(), [&](const QRect& part) { return part.intersects(spot); })) {
            FLabel->move(at);
            return true;
        }
    }
    return false;
}

bool TNoticeLine::TakeRow()
{
    // The innermost layout of rows around the edit: a column of widgets or a form.
    for (QWidget* inner = &FEdit; !inner->isWindow(); inner = inner->parentWidget()) {
        TLayoutPath path;
        QLayout* outer = inner->parentWidget()->layout();
        if (!outer || !FindPath(*outer, *inner, path))
            continue;
        for (auto place = path.rbegin(); place != path.rend(); ++place) {
            auto [layout, index] = *place;
            auto* form = qobject_cast<QFormLayout*>(layout);
            auto* column = qobject_cast<QBoxLayout*>(layout);
            if (!form && !(column && column->direction() == QBoxLayout::TopToBottom))
                continue;
            FRow = layout;
            // As wide as the row, at least the least width: its height follows its width.
            FLabel->setMinimumWidth(LeastWidth);
            FLabel->setMaximumWidth(QWIDGETSIZE_MAX);
            if (form) {
                int row = 0;
                QFormLayout::ItemRole role{};
                form->getItemPosition(index, &row, &role);
                form->insertRow(row + 1, FLabel);
            } else {
                column->insertWidget(index + 1, FLabel);
            }
            FLabel->show();
            MakeRoom();
            return true;
        }
    }
    return false;
}

void TNoticeLine::MakeRoom()
{
    // The row, and the room the window makes for it, at once rather than at the next event.
    for (QWidget* holder = FRow->parentWidget(); holder; holder = holder->parentWidget())
        if (holder->layout())
            holder->layout()->activate();
}

void TNoticeLine::LeaveRow()
{
    if (!FRow)
        return;
    if (auto* form = qobject_cast<QFormLayout*>(FRow.data())) {
        const QFormLayout::TakeRowResult taken = form->takeRow(FLabel.data());
        delete taken.labelItem;
        delete taken.fieldItem;
    } else {
        FRow->removeWidget(FLabel);
    }
    FRow.clear();
    FLabel->setParent(FEdit.window());
}

const QWidget* TNoticeLine::Shown() const
{
    return FLabel && FLabel->isVisible() ? FLabel.data() : nullptr;
}

} // namespace Quorix
