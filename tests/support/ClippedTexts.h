#pragma once

#include "support/ShortcutMarks.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace QuorixTest {

// While it lives the window is not painted: pages brought forward for a look are laid out, and
// only the last state is painted when it ends.
class TUnpainted
{
public:
    explicit TUnpainted(QWidget& window) : FWindow(window), FWasEnabled(window.updatesEnabled())
    {
        FWindow.setUpdatesEnabled(false);
    }
    ~TUnpainted() { FWindow.setUpdatesEnabled(FWasEnabled); }
    TUnpainted(const TUnpainted&) = delete;
    TUnpainted& operator=(const TUnpainted&) = delete;

private:
    QWidget& FWindow;
    bool FWasEnabled;
};

namespace ClippedDetail {

// The width of the widest line of the text in the widget's font.
inline int TextWidth(const QWidget& widget, const QString& text)
{
    int widest = 0;
    const QString shown = DrawnCaption(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QString line : shown.split(QLatin1Char('\n'))) {
        // Spaces that end a line take no room.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

inline QString Describe(const QWidget& widget, const QString& text, int needs, int has)
{
    return QStringLiteral("%1 (%2) \"%3\": needs %4 px, shows %5")
        .arg(widget.objectName(), QString::fromLatin1(widget.metaObject()->className()), DrawnCaption(text))
        .arg(needs)
        .arg(has);
}

// The width a button gives its text: its contents less its indicator or icon.
inline int ButtonTextRoom(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    int room = button.style()->subElementRect(contents, &option, &button).width();
    if (!button.icon().isNull())
        room -= button.iconSize().width() + 4;
    return room;
}

// The standard item layout, open to the checks: the room a cell's text, picture and check box
// take, whatever size the item asks for itself (a list may give its rows a height alone).
struct TItemLayout : QStyledItemDelegate
{
    using QStyledItemDelegate::initStyleOption;
};

// Whether the view shows no column captions: a list, or a tree whose header is hidden. Such a view
// offers nothing to scroll sideways to, and a row that runs past its right edge reads cut there.
inline bool WithoutCaptions(const QAbstractItemView& view)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return tree->isHeaderHidden();
    return qobject_cast<const QListView*>(&view) != nullptr;
}

// A cell narrower than its text, picture and check box need: its text is cut ("...") where it is
// drawn. In a view that wraps its texts, a cell whose text wrapped at its width needs more lines
// than its row is high, or has a word wider than the cell, is cut too. In a view without column
// captions the cell ends at the view's right edge.
inline void CheckCell(const QAbstractItemView& view, const QModelIndex& index, QStringList& clipped, bool wrapped = false)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty() || !qobject_cast<const QStyledItemDelegate*>(view.itemDelegateForIndex(index)))
        return;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    const int icon = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = view.textElideMode();
    QRect has = view.visualRect(index);
    if (WithoutCaptions(view))
        has.setRight(std::min(has.right(), view.viewport()->width() - 1));
    if (wrapped) {
        option.features |= QStyleOptionViewItem::WrapText;
        option.rect = has;
    }
    TItemLayout().initStyleOption(&option, index);
    const QSize needs = view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view);
    const auto cut = [&](int needed, int shown, const char* unit) {
        clipped << QStringLiteral("%1 (%2) row %3 column %4 \"%5\": needs %6 px, shows %7%8")
                       .arg(view.objectName(), QString::fromLatin1(view.metaObject()->className()))
                       .arg(index.row())
                       .arg(index.column())
                       .arg(option.text)
                       .arg(needed)
                       .arg(shown)
                       .arg(QLatin1String(unit));
    };
    if (needs.width() > has.width())
        cut(needs.width(), has.width(), "");
    else if (wrapped && needs.height() > has.height())
        cut(needs.height(), has.height(), " high");
}

inline void CheckTreeRow(const QTreeView& tree, const QModelIndex& row, QStringList& clipped)
{
    for (int column = 0; column < tree.model()->columnCount(row.parent()); ++column)
        if (!tree.isColumnHidden(column) && tree.columnWidth(column) > 0)
            CheckCell(tree, row.siblingAtColumn(column), clipped, tree.wordWrap());
}

// The cells of the rows a view shows, in every column it shows. Tables and lists that wrap their
// texts onto lines, and lists that lay their items out in icons or rows of their own, are left to
// themselves.
inline void CheckCells(const QAbstractItemView& view, QStringList& clipped)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const int bottom = view.viewport()->height();
    const auto checkRow = [&](const QModelIndex& first, auto columnShown) {
        for (int column = 0; column < model->columnCount(first.parent()); ++column)
            if (columnShown(column))
                CheckCell(view, first.siblingAtColumn(column), clipped);
    };
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        for (QModelIndex row = tree->indexAt(QPoint(0, 0)).siblingAtColumn(0);
             row.isValid() && tree->visualRect(row).top() < bottom; row = tree->indexBelow(row))
            CheckTreeRow(*tree, row, clipped);
    } else if (const auto* table = qobject_cast<const QTableView*>(&view)) {
        if (table->wordWrap())
            return;
        const int first = table->rowAt(0);
        const int last = table->rowAt(bottom - 1) < 0 ? model->rowCount(table->rootIndex()) - 1 : table->rowAt(bottom - 1);
        for (int row = std::max(first, 0); first >= 0 && row <= last; ++row)
            if (!table->isRowHidden(row))
                checkRow(model->index(row, 0, table->rootIndex()), [&](int column) {
                    return !table->isColumnHidden(column) && table->columnWidth(column) > 0;
                });
    } else if (const auto* list = qobject_cast<const QListView*>(&view)) {
        if (list->wordWrap() || list->viewMode() != QListView::ListMode || list->isWrapping())
            return;
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
            if (list->isRowHidden(row) || list->visualRect(index).top() >= bottom)
                continue;
            CheckCell(view, index, clipped);
        }
    }
}

// What of the widget's own texts does not show whole.
inline void CheckOwn(const QWidget& widget, QStringList& clipped)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QString text = label->text();
        if (text.isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                clipped << Describe(widget, text, needs, label->height()) + QStringLiteral(" high");
        } else if (const int needs = TextWidth(widget, text); needs > room.width())
            clipped << Describe(widget, text, needs, room.width());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (button->text().isEmpty() || (!qobject_cast<const QPushButton*>(button) &&
                                         !qobject_cast<const QCheckBox*>(button) &&
                                         !qobject_cast<const QRadioButton*>(button)))
            return;
        if (const int needs = TextWidth(widget, button->text()), has = ButtonTextRoom(*button); needs > has)
            clipped << Describe(widget, button->text(), needs, has);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        if (!group->title().isEmpty() && title.right() >= group->width())
            clipped << Describe(widget, group->title(), title.right() + 1, group->width());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        if (tabs->sizeHint().width() > tabs->width()) {
            QStringList captions;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    captions << DrawnCaption(tabs->tabText(i));
            clipped << Describe(widget, captions.join(QStringLiteral(" | ")), tabs->sizeHint().width(),
                                tabs->width());
        }
    } else if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
        // Captions that wrap onto lines are left to the header.
        if (!header->model() || header->orientation() != Qt::Horizontal ||
            (int(header->defaultAlignment()) & Qt::TextWordWrap))
            return;
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
            // The last section of a stretching header ends where the view does.
            int has = header->sectionSize(section);
            if (header->stretchLastSection() && header->visualIndex(section) == header->count() - 1)
                has = std::max(has, header->viewport()->width() - header->sectionViewportPosition(section));
            if (const int needs = TextWidth(widget, text) + margins; needs > has)
                clipped << Describe(widget, text, needs, has);
        }
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
        CheckCells(*view, clipped);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        int room = field.width();
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            room -= combo->iconSize().width() + 4;
        if (const int needs = TextWidth(widget, combo->currentText()); !combo->isEditable() && needs > room)
            clipped << Describe(widget, combo->currentText(), needs, room);
    }
}

// A control that runs past its parent's edge is cut there (a scroll area's contents scroll).
inline void CheckInside(const QWidget& parent, const QWidget& child, QStringList& clipped)
{
    if (qobject_cast<const QAbstractScrollArea*>(&parent) ||
        qobject_cast<const QAbstractScrollArea*>(parent.parentWidget()) || parent.rect().contains(child.geometry()))
        return;
    clipped << QStringLiteral("%1 (%2) runs past %3 (%4): %5,%6 %7x%8 in %9x%10")
                   .arg(child.objectName(), QString::fromLatin1(child.metaObject()->className()), parent.objectName(),
                        QString::fromLatin1(parent.metaObject()->className()))
                   .arg(child.x())
                   .arg(child.y())
                   .arg(child.width())
                   .arg(child.height())
                   .arg(parent.width())
                   .arg(parent.height());
}

// Every shown descendant; each page of a page stack is shown in turn and looked at while it shows.
inline void CheckShown(QWidget& root, QStringList& clipped)
{
    for (QWidget* child : root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible())
            continue;
        if (auto* stack = qobject_cast<QStackedWidget*>(child)) {
            auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
            QWidget* current = stack->currentWidget();
            for (int i = 0; i < stack->count(); ++i) {
                if (tabs && !tabs->isTabVisible(i))
                    continue;
                if (tabs)
                    tabs->setCurrentIndex(i);
                else
                    stack->setCurrentIndex(i);
                QCoreApplication::processEvents();
                // A page may itself be a control, a list that fills its tab.
                CheckOwn(*stack->widget(i), clipped);
                CheckShown(*stack->widget(i), clipped);
            }
            if (tabs)
                tabs->setCurrentWidget(current);
            else
                stack->setCurrentWidget(current);
            continue;
        }
        CheckInside(root, *child, clipped);
        CheckOwn(*child, clipped);
        CheckShown(*child, clipped);
    }
}

} // namespace ClippedDetail

// The texts of a shown window that do not show whole, one line each ("name (class) "text": needs
// N px, shows M"): labels, push buttons, check boxes and radio buttons whose text is wider than the
// room they give it (a word-wrapped label: higher), group titles that run past their frame, tab
// rows that need more room than they have, column headers narrower than their caption, cells of
// the rows a list, tree or table shows that are narrower than their text (in a list or tree
// without column captions: that run past its right edge), combo boxes narrower
// than their chosen item and controls that run past their parent. Every page of every page stack
// (the pages of a tab control) is looked at.
inline QStringList ClippedTexts(QWidget& window)
{
    // The pages are laid out as they come forward, not painted.
    const TUnpainted unpainted(*window.window());
    QStringList clipped;
    ClippedDetail::CheckShown(window, clipped);
    clipped.removeDuplicates();
    return clipped;
}

// The cells of every row that a tree's open branches show, scrolled into view or not, that do not
// show whole (as ClippedTexts has them).
inline QStringList ClippedRows(const QTreeView& tree)
{
    QStringList clipped;
    const std::function<void(const QModelIndex&)> checkBranch = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree.model()->rowCount(parent); ++row) {
            const QModelIndex index = tree.model()->index(row, 0, parent);
            if (tree.isRowHidden(row, parent))
                continue;
            ClippedDetail::CheckTreeRow(tree, index, clipped);
            if (tree.isExpanded(index))
                checkBranch(index);
        }
    };
    checkBranch(tree.rootIndex());
    return clipped;
}

} // namespace QuorixTest
