/*
 * Answers repeated height questions from a ring of four width and height pairs. Each question
 * first compares the label's present layout properties with those the ring was filled for; a font
 * or style change empties it through changeEvent.
 */
#include "forms/common/WrappedLabel.h"

#include <QEvent>

namespace Quorix {

TWrappedLabel::TWrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

TWrappedLabel::TLayout TWrappedLabel::Layout() const
{
    return {text(), textFormat(), wordWrap(), contentsMargins(), margin(), indent()};
}

void TWrappedLabel::Forget() const
{
    FHeights.fill({});
}

int TWrappedLabel::heightForWidth(int width) const
{
    if (TLayout now = Layout(); !(now == FMeasuredFor)) {
        FMeasuredFor = std::move(now);
        Forget();
    }
    for (const TMeasured& measured : FHeights)
        if (measured.Width == width)
            return measured.Height;
    const int height = QLabel::heightForWidth(width);
    FHeights[FNext] = {width, height};
    // The fifth width overwrites the oldest pair. Forget leaves FNext alone, as an emptied ring
    // can be filled from anywhere.
    FNext = (FNext + 1) % FHeights.size();
    return height;
}

void TWrappedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Forget();
    QLabel::changeEvent(event);
}

} // namespace Quorix
