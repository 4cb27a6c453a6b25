#include "forms/config/framework/PanelPicture.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

// Where the picture goes in the area, in the painter's coordinates. Each picture pixel takes the
// same whole number of device pixels, the one nearest to the zoom times the pixel ratio that the
// area holds, at least one; the picture starts on a whole device pixel, so that no edge between
// picture pixels falls on the middle of a device pixel, where sampling could put it either side.
QRectF PanelPictureTarget(const QRectF& area, const QSize& picture, int zoom, qreal ratio)
{
    const QRect device = QRectF(area.topLeft() * ratio, area.size() * ratio).toRect();
    const int room = std::min(device.width() / picture.width(), device.height() / picture.height());
    const int scale = std::clamp(int(std::lround(zoom * ratio)), 1, std::max(room, 1));
    const QSize size = picture * scale;
    const QPoint topLeft =
        device.topLeft() + QPoint((device.width() - size.width()) / 2, (device.height() - size.height()) / 2);
    return QRectF(QPointF(topLeft) / ratio, QSizeF(size) / ratio);
}

void DrawPanelPicture(QPainter& painter, const QRectF& area, const QImage& picture, int zoom)
{
    if (picture.isNull())
        return;
    const QRectF target = PanelPictureTarget(area, picture.size(), zoom, painter.device()->devicePixelRatio());
    // Smoothing would blend the neighbours of every edge; nearest-neighbour sampling keeps the
    // picture's own colours.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    painter.restore();
}

// Draws the picture at the size and scaling of each request, where a pixmap icon would be
// enlarged with smoothing.
class TPanelPictureIconEngine : public QIconEngine
{
public:
    TPanelPictureIconEngine(const QImage& picture, int zoom) : FPicture(picture), FZoom(zoom) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        DrawPanelPicture(*painter, rect, FPicture, FZoom);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }
    // size counts the screen pixels, scale is the display scaling.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        QPixmap drawn(size);
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        DrawPanelPicture(painter, QRectF(QPointF(), QSizeF(size) / scale), FPicture, FZoom);
        return drawn;
    }
    QIconEngine* clone() const override { return new TPanelPictureIconEngine(FPicture, FZoom); }

private:
    QImage FPicture;
    int FZoom;
};

} // namespace

TPanelPictureView::TPanelPictureView(int zoom, QWidget* parent) : QFrame(parent), FZoom(zoom) {}

void TPanelPictureView::SetPicture(const QImage& picture)
{
    FPicture = picture;
    update();
}

void TPanelPictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    DrawPanelPicture(painter, contentsRect(), FPicture, FZoom);
}

QIcon PanelPictureIcon(const QImage& picture, int zoom)
{
    return QIcon(new TPanelPictureIconEngine(picture, zoom));
}

} // namespace Quorix
