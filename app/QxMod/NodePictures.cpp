#include "app/QxMod/NodePictures.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace Quorix {

namespace {

// Paints the picture, then the overlay over it, into whatever rectangle the icon is drawn in.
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
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new TOverlaidIconEngine(FPicture, FOverlay); }

private:
    QIcon FPicture;
    QIcon FOverlay;
};

} // namespace

QIcon OverlaidIcon(const QIcon& picture, const QIcon& overlay)
{
    if (overlay.isNull() || picture.isNull())
        return picture.isNull() ? overlay : picture;
    return QIcon(new TOverlaidIconEngine(picture, overlay));
}

QIcon NodeIcon(const TModResource& resources, TImageIndex picture, TImageIndex overlay)
{
    return OverlaidIcon(resources.Icon(picture), resources.Icon(overlay));
}

QIcon ModuleNodeIcon(const TModResource& resources, const TModule& module)
{
    return NodeIcon(resources, GetModuleImageIndex(TImageKind::ikNormal, module),
                    GetModuleImageIndex(TImageKind::ikOverlay, module));
}

QIcon ChannelNodeIcon(const TModResource& resources, const TChannel& channel)
{
    return NodeIcon(resources, GetChannelImageIndex(TImageKind::ikNormal, channel),
                    GetChannelImageIndex(TImageKind::ikOverlay, channel));
}

} // namespace Quorix
