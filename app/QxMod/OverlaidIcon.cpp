/*
 * Combines two icons into one that paints the overlay over the picture each time it is drawn. Both
 * source icons are kept, not a finished pixmap, so mode, state and size reach each of them.
 */
#include "app/QxMod/OverlaidIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace Quorix {

namespace {

class TOverlaidIconEngine : public QIconEngine
{
public:
    TOverlaidIconEngine(QIcon picture, QIcon overlay) : FPicture(std::move(picture)), FOverlay(std::move(overlay)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        FPicture.paint(painter, rect, Qt::AlignCenter, mode, state);
        FOverlay.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // Drawn at the device's pixel ratio, so that both stay sharp on a screen at 200 %.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // A 16 by 16 icon at scale 2 gets 32 by 32 pixels, while the ratio set below lets painting
        // go on in 16 by 16 coordinates.
        QPixmap drawn(size * scale);
        drawn.setDevicePixelRatio(scale);
        // A new pixmap has undefined content, which would show through wherever the icons are
        // transparent.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return drawn;
    }
    QIconEngine* clone() const override { return new TOverlaidIconEngine(FPicture, FOverlay); }

private:
    QIcon FPicture;
    QIcon FOverlay;
};

} // namespace

QIcon OverlaidIcon(const QIcon& picture, const QIcon& overlay)
{
    if (picture.isNull() || overlay.isNull())
        return picture;
    // QIcon takes ownership of the engine.
    return QIcon(new TOverlaidIconEngine(picture, overlay));
}

} // namespace Quorix
