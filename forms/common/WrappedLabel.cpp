#include "forms/common/WrappedLabel.h"

#include <QEvent>

namespace Quorix {

TWrappedLabel::TWrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

int TWrappedLabel::heightForWidth(int width) const
{
    // The label's own setters (text, margin, indent) are not virtual: what they change is
    // compared here.
    const QMargins m = contentsMargins();
    const int margins = m.left() + m.right() + m.top() + m.bottom() + 2 * margin() + indent();
    if (FText != text() || FMargins != margins) {
        FText = text();
        FMargins = margins;
        FHeights.fill({});
    }
    for (const TMeasured& measured : FHeights)
        if (measured.Width == width)
            return measured.Height;
    const int height = QLabel::heightForWidth(width);
    FHeights[FNext] = {width, height};
    FNext = (FNext + 1) % FHeights.size();
    return height;
}

void TWrappedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FHeights.fill({});
    QLabel::changeEvent(event);
}

} // namespace Quorix
