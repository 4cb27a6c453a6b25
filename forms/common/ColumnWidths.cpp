/*
 * Measures the width that texts, captions or cells need and enlarges columns to it, never
 * shrinking them. When a column grew, the minimum width of the surrounding list is raised as well.
 */
#include "forms/common/ColumnWidths.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace Quorix {

int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, bool withIcon)
{
    // A view without an icon size of its own uses the style's small icon size.
    const int icon = view.iconSize().isValid() ? view.iconSize().width()
                                               : view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    // The conditional yields an int, which selects the overload below; passing the bool would call
    // this function again.
    return ColumnWidthForTexts(view, texts, withIcon ? icon : 0);
}

int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, int pictureWidth)
{
    const QFontMetricsF metrics(view.font());
    // With a focus margin of 2 this is 6, so a text 40.3 wide needs 41 + 2 + 6 = 49 pixels, and 71
    // after a picture of 16. No texts count as width 0.
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    int width = 0;
    for (const QString& text : texts)
        // The text layout rounds up and keeps a pixel of its own.
        width = std::max(width, int(std::ceil(metrics.horizontalAdvance(text))) + 2 + margin);
    return width + (pictureWidth > 0 ? pictureWidth + margin : 0);
}

void WidenListToColumns(QHeaderView& header)
{
    if (auto* list = qobject_cast<QAbstractScrollArea*>(header.parentWidget())) {
        const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        // Room for a vertical scroll bar is reserved even while none shows. A larger minimum set
        // earlier stays.
        list->setMinimumWidth(std::max(list->minimumWidth(), header.length() + 2 * list->frameWidth() + scrollBar));
    }
}

void WidenColumnsToCaptions(QHeaderView& header)
{
    if (header.orientation() != Qt::Horizontal || (int(header.defaultAlignment()) & Qt::TextWordWrap))
        return;
    bool grew = false;
    // Hidden columns and those that Qt sizes itself are left alone.
    for (int i = 0; i < header.count(); ++i)
        if (header.sectionResizeMode(i) == QHeaderView::Interactive && !header.isSectionHidden(i) &&
            header.sectionSize(i) < header.sectionSizeHint(i)) {
            header.resizeSection(i, header.sectionSizeHint(i));
            grew = true;
        }
    // Done once after the loop, when the header's length includes all the grown columns.
    if (grew)
        WidenListToColumns(header);
}

void WidenColumnToContents(QTreeView& view, int column)
{
    // The view's own measure of its cells, open through its base.
    const QAbstractItemView& cells = view;
    // Qt answers -1 for a tree without rows, which changes nothing, so call this after the data is
    // in.
    if (const int needed = cells.sizeHintForColumn(column); view.columnWidth(column) < needed) {
        view.setColumnWidth(column, needed);
        WidenListToColumns(*view.header());
    }
}

} // namespace Quorix
