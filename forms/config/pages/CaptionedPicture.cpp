/*
 * Lays one child label over each area of a picture. SetAreas comes first: it creates the labels
 * and sets the widget's size, and SetCaption then fills them by index. Each new text goes through
 * PlaceCaption, which fits the plate to the text within its area.
 */
#include "forms/config/pages/CaptionedPicture.h"

#include "forms/common/Labels.h"

#include <QFont>
#include <QPalette>

#include <algorithm>

namespace Quorix {

namespace {

// The captions keep this far from the edges of their areas.
constexpr int CaptionMargin = 4;

} // namespace

TCaptionedPicture::TCaptionedPicture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    setPalette(ground);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel QLabel { color: white; background: rgba(20, 30, 38, 170); "
                                 "border-radius: 3px; padding: 1px 3px; }"));
}

void TCaptionedPicture::SetAreas(const std::vector<QRect>& areas)
{
    // The old labels go with their texts, so captions must be set again after new areas.
    qDeleteAll(FCaptions);
    FCaptions.clear();
    FAreas = areas;
    QRect bounds;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        QLabel* caption = CreateWrappedTextLabel(QString(), this);
        caption->setAlignment(Qt::AlignCenter);
        QFont small = caption->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        caption->setFont(small);
        FCaptions.push_back(caption);
        bounds |= areas[i];
    }
    setFixedSize(bounds.size());
}

void TCaptionedPicture::SetPicture(const QPixmap& picture)
{
    setPixmap(picture);
    // A picture brings its own ground, with the corners it leaves free.
    setAutoFillBackground(picture.isNull());
}

void TCaptionedPicture::SetCaption(int index, const QString& text)
{
    // at() throws on a bad index before PlaceCaption uses it unchecked.
    FCaptions.at(std::size_t(index))->setText(text);
    PlaceCaption(index);
}

void TCaptionedPicture::PlaceCaption(int index)
{
    QLabel& caption = *FCaptions[std::size_t(index)];
    const QRect area = FAreas[std::size_t(index)].adjusted(CaptionMargin, CaptionMargin, -CaptionMargin, -CaptionMargin);
    caption.setHidden(caption.text().isEmpty());
    // Applies the style sheet first, so that its padding counts in the size hints.
    caption.ensurePolished();
    // A 100 by 40 area leaves 92 by 32 inside the margins; a 120 wide text is cut to 92 and wraps.
    const int width = std::min(caption.sizeHint().width(), area.width());
    const int height = std::min(caption.heightForWidth(width) > 0 ? caption.heightForWidth(width) : caption.sizeHint().height(),
                                area.height());
    QRect plate(0, 0, width, height);
    plate.moveCenter(area.center());
    caption.setGeometry(plate);
}

} // namespace Quorix
