#include "app/QxApp/NoticeLine.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

#include <algorithm>
#include <iterator>
#include <vector>

namespace Quorix {

namespace {

constexpr int LeastWidth = 260;
constexpr int Gap = 4;
// A text on the edit's row at most this far from the edit (or from such a text) stands beside it:
// the edit's unit, a picture.
constexpr int Adjacent = 12;

// A form lays out a field at its height for its width or at its size hint, whichever is taller, and a
// wrapped label's size hint is the height of a narrower text: the line asks for one row there, so
// that its height follows its width alone.
class TLineLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return {QLabel::sizeHint().width(), minimumSizeHint().height()}; }
};

// Where the edit's line may stand in the window: inside every widget that holds the edit, inside a
// group's frame.
QRect Room(const QWidget& edit, QWidget& window)
{
    QRect room = window.rect();
    for (const QWidget* holder = edit.parentWidget(); holder && holder != &window; holder = holder->parentWidget()) {
        const QRect inside = qobject_cast<const QGroupBox*>(holder) ? holder->contentsRect() : holder->rect();
        room &= inside.translated(holder->mapTo(&window, QPoint(0, 0)));
    }
    return room;
}

bool ShowsChildren(const QWidget& widget)
{
    const QObjectList& children = widget.children();
    return std::any_of(children.begin(), children.end(), [](const QObject* child) {
        const auto* shown = qobject_cast<const QWidget*>(child);
        return shown && !shown->isWindow() && shown->isVisible();
    });
}

// A control, a text (a caption, a unit, a picture) or a group's title that the window shows.
struct TPart
{
    QRect Rect;
    bool Text;
};

// Where the window shows its parts, the line excepted.
std::vector<TPart> PartsInView(QWidget& window, const QWidget& line)
{
    std::vector<TPart> parts;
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
        parts.push_back({part, label != nullptr});
    }
    return parts;
}

// The height the window's layout asks for at the window's width.
int PreferredHeight(const QWidget& window)
{
    const QLayout& layout = *window.layout();
    return layout.hasHeightForWidth() ? layout.totalHeightForWidth(window.width()) : layout.totalSizeHint().height();
}

// Lays out the widget and the widgets that hold it at once rather than at the next event, up to the
// window and its size.
void LayOutFrom(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (widget->layout())
            widget->layout()->activate();
}

// Whether the window takes the size its layout gives it, or keeps the one it has.
bool SizedByItsLayout(const QWidget& window)
{
    return !window.layout() || window.layout()->sizeConstraint() == QLayout::SetFixedSize || window.isMaximized()
           || window.isFullScreen();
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
        FLabel = new TLineLabel(FEdit.window());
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
    if (FRow.Layout())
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
    if (FLabel && !FLabel->isHidden() && !FRow.Layout() && !PlaceInFreeRoom())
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
    const int width = std::min(std::max(FEdit.width(), LeastWidth), window.width());
    FLabel->setFixedWidth(width);
    FLabel->resize(width, FLabel->heightForWidth(width));
    const QSize size = FLabel->size();
    const QRect edit(FEdit.mapTo(&window, QPoint(0, 0)), FEdit.size());
    const QRect room = Room(FEdit, window);
    const int x = std::clamp(edit.left(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const std::vector<TPart> inView = PartsInView(window, *FLabel);
    // Under the edit, above it, or on its row right of the edit or of the texts that follow it
    // closely there (its unit, a picture), not beside another control.
    std::vector<QPoint> spots{{x, edit.bottom() + 1}, {x, edit.top() - size.height()}};
    std::vector<TPart> onRow;
    std::copy_if(inView.begin(), inView.end(), std::back_inserter(onRow), [&](const TPart& part) {
        return part.Rect.left() > edit.right() && part.Rect.top() <= edit.bottom() && part.Rect.bottom() >= edit.top();
    });
    std::sort(onRow.begin(), onRow.end(), [](const TPart& a, const TPart& b) { return a.Rect.left() < b.Rect.left(); });
    int right = edit.right();
    spots.emplace_back(right + 1 + Gap, edit.top());
    for (const TPart& part : onRow) {
        if (!part.Text || part.Rect.left() > right + Adjacent)
            break;
        right = std::max(right, part.Rect.right());
        spots.emplace_back(right + 1 + Gap, edit.top());
    }
    for (const QPoint& at : spots) {
        const QRect spot(at, size);
        if (room.contains(spot) && std::none_of(inView.begin(), inView.end(), [&](const TPart& part) {
                return part.Rect.intersects(spot);
            })) {
            FLabel->move(at);
            return true;
        }
    }
    return false;
}

bool TNoticeLine::TakeRow()
{
    // As wide as the row: its height follows its width.
    FLabel->setMinimumWidth(0);
    FLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    if (!FRow.Open(FEdit, *FLabel, LeastWidth))
        return false;
    FLabel->show();
    MakeRoom();
    return true;
}

void TNoticeLine::MakeRoom()
{
    QWidget& window = *FEdit.window();
    // The height the window had before the line's row, before its layout takes a new least size.
    const int without = window.height() - FGrowth;
    LayOutFrom(FRow.Layout()->parentWidget());
    // A window that keeps its size grows as far as the line's row needs beyond the room the window
    // has to spare, so that the line presses nothing, and gives that back when the line goes.
    if (SizedByItsLayout(window))
        return;
    FGrowth = std::max(0, PreferredHeight(window) - without);
    window.resize(window.width(), without + FGrowth);
}

void TNoticeLine::LeaveRow()
{
    if (!FRow.Layout())
        return;
    QWidget& window = *FEdit.window();
    QWidget* holder = FRow.Layout()->parentWidget();
    FRow.Close();
    FLabel->setParent(&window);
    if (FGrowth > 0 && !SizedByItsLayout(window)) {
        LayOutFrom(holder);
        window.resize(window.width(), window.height() - FGrowth);
    }
    FGrowth = 0;
}

const QWidget* TNoticeLine::Shown() const
{
    return FLabel && FLabel->isVisible() ? FLabel.data() : nullptr;
}

} // namespace Quorix
