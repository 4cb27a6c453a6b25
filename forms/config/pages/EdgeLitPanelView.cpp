/*
 * Draws a square front view of a panel: a dark frame, a coloured strip along each side and line
 * art on the glass in the middle. The setters only store the picture number or the colours and ask
 * for a repaint; paintEvent reads both later, so their call order does not matter. Strips and
 * glass are derived from the same border thickness, which keeps them flush.
 */
#include "forms/config/pages/EdgeLitPanelView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace Quorix {

namespace {

// The lit border, as a share of the view's side.
int EdgeLitBorder(QSize size)
{
    // A side of 240 gives 20; a side of 40 would give 3 and is raised to 4.
    return std::max(4, std::min(size.width(), size.height()) / 12);
}

// A touch button: a ring.
void DrawEdgeLitButton(QPainter& painter, QPoint centre, int radius)
{
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

int EdgeLitPictureIndex(TModuleType type)
{
    using M = TModuleType;
    switch (type) {
    case M::KMQ48: case M::KMQ48_20: return 0;
    case M::KMQ49: case M::KMQ49_20: return 1;
    case M::KMQ50: case M::KMQ50_20: return 2;
    case M::KMQ51: case M::KMQ51_20: return 3;
    case M::KMQ52: case M::KMQ61_20: return 4;
    // DrawPicture has no case for -1, so the glass stays empty.
    default: return -1;
    }
}

TEdgeLitPanelView::TEdgeLitPanelView(int side, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
    FColors.fill(Qt::black);
}

void TEdgeLitPanelView::SetPicture(int picture)
{
    FPicture = picture;
    update();
}

void TEdgeLitPanelView::SetEdgeColors(const std::array<QColor, PanelEdgeCount>& colors)
{
    FColors = colors;
    update();
}

// The strips leave the corners out, so they do not overlap: at 240 by 240, t is 20, the top strip
// is 200 wide from x 20 and the right one starts at x 220, y 20.
QRect TEdgeLitPanelView::EdgeRect(QSize size, TPanelEdge edge)
{
    const int t = EdgeLitBorder(size);
    const int w = size.width();
    const int h = size.height();
    switch (edge) {
    case TPanelEdge::peTop: return {t, 0, w - 2 * t, t};
    case TPanelEdge::peRight: return {w - t, t, t, h - 2 * t};
    case TPanelEdge::peBottom: return {t, h - t, w - 2 * t, t};
    case TPanelEdge::peLeft: return {0, t, t, h - 2 * t};
    }
    return {};
}

void TEdgeLitPanelView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const int t = EdgeLitBorder(size());
    const QRect glass = rect().adjusted(t, t, -t, -t);
    // Must come first: the strips and the glass cover it except for the four corner squares.
    painter.fillRect(rect(), QColor(40, 40, 40));
    // The enum's value is the index into FColors, so TPanelEdge must keep running from 0 to
    // PanelEdgeCount - 1.
    for (int edge = 0; edge < PanelEdgeCount; ++edge)
        painter.fillRect(EdgeRect(size(), TPanelEdge(edge)), FColors[std::size_t(edge)]);
    painter.fillRect(glass, QColor(20, 20, 20));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 200), 1.5));
    painter.setBrush(Qt::NoBrush);
    DrawPicture(painter, glass);
}

void TEdgeLitPanelView::DrawPicture(QPainter& painter, const QRect& glass) const
{
    const QPoint c = glass.center();
    const int r = std::max(3, glass.width() / 10);
    const int d = glass.width() / 4;
    switch (FPicture) {
    case 0:
        DrawEdgeLitButton(painter, c, r);
        break;
    case 1:
        DrawEdgeLitButton(painter, c - QPoint(0, d), r);
        DrawEdgeLitButton(painter, c + QPoint(0, d), r);
        break;
    case 2:
        for (const QPoint offset : {QPoint(-d, -d), QPoint(d, -d), QPoint(-d, d), QPoint(d, d)})
            DrawEdgeLitButton(painter, c + offset, r);
        break;
    case 3: {
        // The display, with a button in each corner.
        const int m = glass.width() / 5;
        painter.drawRect(glass.adjusted(m, m, -m, -m));
        // Puts the buttons in the middle of the margin: a glass 200 wide gives m 40 and k 80,
        // which is 20 short of the edge.
        const int k = glass.width() / 2 - m / 2;
        for (const QPoint corner : {QPoint(-k, -k), QPoint(k, -k), QPoint(-k, k), QPoint(k, k)})
            DrawEdgeLitButton(painter, c + corner, r / 2);
        break;
    }
    case 4:
        // The motion sensor's lens above the button.
        painter.setBrush(QColor(90, 90, 90));
        painter.drawEllipse(c - QPoint(0, d), r, r);
        painter.setBrush(Qt::NoBrush);
        DrawEdgeLitButton(painter, c + QPoint(0, d / 2), r);
        break;
    default:
        break;
    }
}

} // namespace Quorix
