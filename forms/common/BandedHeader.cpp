/*
 * Draws a horizontal header of double height in which a run of columns shares a caption above
 * their own. paintSection confines those columns to the lower half, and paintEvent then fills the
 * free upper half with one header section as large as BandRect.
 */
#include "forms/common/BandedHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace Quorix {

TBandedHeader::TBandedHeader(int first, int last, const QString& caption, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), FFirst(first), FLast(last), FCaption(caption)
{
    setDefaultAlignment(Qt::AlignCenter);
}

QSize TBandedHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(2 * size.height());
    return size;
}

// Takes the outer edges over the shown columns, whatever their visual order. Sections at 100 and
// 160 with widths 60 and 80 give left 100 and right 240, so a band 140 wide.
QRect TBandedHeader::BandRect() const
{
    int left = -1;
    int right = -1;
    for (int column = FFirst; column <= FLast && column < count(); ++column) {
        if (isSectionHidden(column))
            continue;
        const int x = sectionViewportPosition(column);
        left = left < 0 ? x : std::min(left, x);
        right = std::max(right, x + sectionSize(column));
    }
    if (left < 0)
        return {};
    return {left, 0, right - left, height() / 2};
}

void TBandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!InBand(logicalIndex)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Moving the top edge keeps the bottom: a section 40 high is painted in its lower 20 pixels.
    QRect lower = rect;
    lower.setTop(rect.top() + rect.height() / 2);
    QHeaderView::paintSection(painter, lower, logicalIndex);
}

void TBandedHeader::paintEvent(QPaintEvent* event)
{
    // The sections go first, so that the band is drawn over them.
    QHeaderView::paintEvent(event);
    const QRect band = BandRect();
    if (band.isEmpty())
        return;
    QPainter painter(viewport());
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = band;
    option.section = FFirst;
    option.text = FCaption;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    option.state |= QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

} // namespace Quorix
