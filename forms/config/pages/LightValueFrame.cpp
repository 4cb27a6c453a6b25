/*
 * Draws a vertical bar for the light value, with an arrow and a number that move to the value's
 * height. UpdateLightValue gets both positions from LightValuePlaces, moves the number at once and
 * keeps the arrow's top in FArrowTop for the next paintEvent.
 */
#include "forms/config/pages/LightValueFrame.h"

#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace Quorix {

namespace {

const char* const LightValueContext = "LightValueFrame";

// The bar's place in the frame.
constexpr int BarLeft = 8;
constexpr int BarTop = 56;
constexpr int BarWidth = 18;
constexpr int BarHeight = 150;
constexpr int ArrowSize = 11;
constexpr int LabelLeft = BarLeft + BarWidth + ArrowSize + 2;

QLabel* PlacedLabel(QWidget* parent, const QString& text, int top, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(BarLeft, top);
    label->adjustSize();
    return label;
}

} // namespace

// The value is first rounded to whole percents of the range, so the arrow moves in steps of a
// hundredth of the bar. With barTop 56, barHeight 150 and value 512 the fraction is 0.5 and
// LabelTop is 206 - 75 = 131. The arrow's top lies 5.5 higher before rounding, half of ArrowSize.
// LabelTop is the height the label is centred on, not its upper edge.
TLightValuePlaces LightValuePlaces(int value, int barTop, int barHeight)
{
    const double fraction = double(Round(double(value) / PirMaxLightValue * 100)) / 100;
    return {int(Round(barTop + barHeight - 5.5 - barHeight * fraction)),
            int(Round(barTop + barHeight - fraction * barHeight))};
}

TLightValueFrame::TLightValueFrame(QWidget* parent) : QFrame(parent), FValue(new QLabel(this))
{
    setObjectName(QStringLiteral("TLightValueFrame"));
    const QLabel* caption = PlacedLabel(this, Tr(LightValueContext, "Current light value:"), 0, "lblCaption");
    // A long translation of the caption widens the frame beyond 110.
    setFixedSize(std::max(110, BarLeft + caption->width() + 4), BarTop + BarHeight + 40);
    PlacedLabel(this, Tr(LightValueContext, "Dark\r\n1023"), 20, "lblDark");
    PlacedLabel(this, Tr(LightValueContext, "0\r\nLight"), BarTop + BarHeight + 4, "lblLight");
    FValue->setObjectName(QStringLiteral("lblLightValue"));
    UpdateLightValue(0);
}

void TLightValueFrame::UpdateLightValue(int value)
{
    const TLightValuePlaces places = LightValuePlaces(value, BarTop, BarHeight);
    FValue->setText(QString::number(value));
    FValue->adjustSize();
    FValue->move(LabelLeft, places.LabelTop - FValue->height() / 2);
    FArrowTop = places.ArrowTop;
    // The arrow is painted and is no child widget, so it needs a repaint to move.
    update();
}

void TLightValueFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    QLinearGradient gradient(0, BarTop, 0, BarTop + BarHeight);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, QColor(255, 240, 160));
    painter.setPen(Qt::darkGray);
    painter.setBrush(gradient);
    painter.drawRect(BarLeft, BarTop, BarWidth, BarHeight);
    // One pixel right of the bar; the arrow's tip points left at it.
    const int left = BarLeft + BarWidth + 1;
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(left, FArrowTop + ArrowSize / 2), QPoint(left + ArrowSize, FArrowTop),
                                  QPoint(left + ArrowSize, FArrowTop + ArrowSize)}));
}

} // namespace Quorix
