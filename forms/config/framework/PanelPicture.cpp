#include "forms/config/framework/PanelPicture.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace Quorix {

namespace {

void DrawPanelPicture(QPainter& painter, const QRectF& area, const QImage& picture, int zoom)
{
    if (picture.isNull())
        return;
    // Centred on whole pixels of the window, so that no picture pixel starts halfway a window pixel.
    const QSizeF size(picture.size() * zoom);
    const QPointF topLeft(std::floor((area.width() - size.width()) / 2), std::floor((area.height() - size.height()) / 2));
    const QRectF target(area.topLeft() + topLeft, size);
    // Smoothing would blend the neighbours of every edge wherever the display scaling enlarges the
    // picture further; nearest-neighbour sampling keeps the picture's own colours.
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
