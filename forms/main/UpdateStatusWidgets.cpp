/*
 * Paints two small indicators of fixed size, a filled circle and a turning arc. Both keep their
 * state in one field and ask for a repaint when it changes.
 */
#include "forms/main/UpdateStatusWidgets.h"

#include <QPainter>
#include <QPen>

namespace Quorix {

TStatusShape::TStatusShape(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void TStatusShape::SetColor(const QColor& value)
{
    FColor = value;
    update();
}

void TStatusShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FColor, 1));
    painter.setBrush(FColor);
    // One pixel less on each side keeps the outline inside the widget: 12 by 12 leaves a circle of
    // 10 by 10.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

TBusySpinner::TBusySpinner(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    FTimer.setInterval(100);
    // Twelve steps of 30 degrees make a turn in about 1.2 seconds. The angle is negated when
    // drawn, which turns the arc clockwise, as Qt counts angles counter-clockwise.
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FAngle = (FAngle + 30) % 360;
        update();
    });
}

void TBusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::SolidLine, Qt::RoundCap));
    // A three-quarter arc; Qt counts angles in sixteenths of a degree.
    painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -FAngle * 16, 270 * 16);
}

void TBusySpinner::showEvent(QShowEvent* event)
{
    FTimer.start();
    QWidget::showEvent(event);
}

void TBusySpinner::hideEvent(QHideEvent* event)
{
    FTimer.stop();
    QWidget::hideEvent(event);
}

} // namespace Quorix
