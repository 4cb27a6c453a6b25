/*
 * Paints one bar per energy consumer against three horizontal lines: maximum consumption, zero and
 * minimum injection. ConsumerBarSpan turns an activation level into a top and bottom offset, and
 * paintEvent shifts these below the caption strip. The widget keeps no copy of the data: it reads
 * the builder at each paint, so the builder must outlive it and whoever changes the builder has to
 * call Rebuild.
 */
#include "forms/tools/EnergyGraph.h"

#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QPainter>
#include <QPen>

namespace Quorix {

namespace {

constexpr const char* EnergyGraphContext = "QxEnergyWizard";
constexpr int GraphAxisX = 20;
constexpr int FirstBarX = 190;
// How far a bar reaches beyond the line it ends at, and the half height of the band at a line.
constexpr int BarOverhang = 10;
constexpr int CaptionHeight = 18;

// The number goes in as text to match the %s of the translated pattern.
QString WattsText(uint32_t watts)
{
    return Format(Tr(EnergyGraphContext, "%s W"), {QString::number(watts)});
}

} // namespace

// Offsets grow downwards, from consumption at the top to injection at the bottom. For a height of
// 400 the lines are at 50, 200 and 350: calAlways gives 40 to 360, calInjecting 200 to 360, and
// calMinInjection 345 to 355.
TBarSpan ConsumerBarSpan(TEnergyConsumerActivationLevel level, int height)
{
    const int maxLine = height / 8;
    const int zeroLine = height / 2;
    const int minLine = height * 7 / 8;
    using enum TEnergyConsumerActivationLevel;
    switch (level) {
    case calUntilMaxConsumption: return {maxLine, minLine + BarOverhang / 2};
    case calAlways: return {maxLine - BarOverhang, minLine + BarOverhang};
    case calInjecting: return {zeroLine, minLine + BarOverhang};
    case calMinInjection: return {minLine - BarOverhang / 2, minLine + BarOverhang / 2};
    }
    // Reached only for a value outside the four levels; the bar then has no height.
    return {zeroLine, zeroLine};
}

TEnergyGraph::TEnergyGraph(TEnergyMonitoringBuilder& builder, QWidget* parent)
    : QWidget(parent), FBuilder(builder)
{
    setObjectName(QStringLiteral("EnergyGraph"));
    setMinimumHeight(200);
    Rebuild();
}

void TEnergyGraph::Rebuild()
{
    const int count = FBuilder.Consumers().Count();
    // The minimum width grows with the bars, so a surrounding scroll area can scroll: three
    // consumers need 190 + 3 * 125 = 565 pixels.
    setMinimumWidth(FirstBarX + count * BarDistance);
    update();
}

void TEnergyGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const TEnergyConsumerSelections& consumers = FBuilder.Consumers();
    if (consumers.Count() == 0) {
        painter.drawText(rect(), Qt::AlignCenter, Tr(EnergyGraphContext, "Add a consumer to see the consumption graph"));
        return;
    }
    // The graph below the captions.
    const int top = CaptionHeight + BarOverhang;
    const int height = this->height() - top - BarOverhang;
    // No capture is needed because top is a compile-time constant. In a widget 200 high top is 28
    // and the graph height 162, which puts the lines at 48, 109 and 169.
    const auto y = [](int offset) { return top + offset; };
    const int maxLine = y(height / 8);
    const int zeroLine = y(height / 2);
    const int minLine = y(height * 7 / 8);

    painter.setPen(QPen(palette().text().color(), 1));
    painter.drawLine(GraphAxisX, top - BarOverhang, GraphAxisX, y(height) + BarOverhang);
    painter.drawLine(GraphAxisX, zeroLine, width(), zeroLine);
    painter.setPen(QPen(palette().text().color(), 1, Qt::DotLine));
    painter.drawLine(GraphAxisX, maxLine, width(), maxLine);
    painter.drawLine(GraphAxisX, minLine, width(), minLine);
    painter.setPen(palette().text().color());
    const int lineHeight = fontMetrics().height();
    painter.drawText(GraphAxisX + 6, maxLine - 4, Tr(EnergyGraphContext, "Max. consumption"));
    painter.drawText(GraphAxisX + 6, maxLine + lineHeight,
                     QStringLiteral("> ") + WattsText(FBuilder.GetMaxConsumption()));
    painter.drawText(GraphAxisX + 6, minLine - 4, Tr(EnergyGraphContext, "Min. injection"));
    painter.drawText(GraphAxisX + 6, minLine + lineHeight, WattsText(FBuilder.MinInjection()));

    for (int i = 0; i < consumers.Count(); ++i) {
        const TEnergyConsumerSelection& consumer = *consumers.GetItem(i);
        const int x = FirstBarX + i * BarDistance;
        // The caption is wider than its bar but 4 pixels narrower than the bar distance, so
        // neighbouring captions keep a gap; longer names are elided.
        const QRect caption(x - (BarDistance - BarWidth) / 2, 0, BarDistance - 4, CaptionHeight);
        painter.setPen(palette().text().color());
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop,
                         fontMetrics().elidedText(consumer.Caption(), Qt::ElideRight, caption.width()));
        const TBarSpan span = ConsumerBarSpan(consumer.Level(), height);
        const QRect bar(x, y(span.Top), BarWidth, span.Bottom - span.Top);
        painter.fillRect(bar, palette().highlight());
        painter.setPen(palette().highlight().color().darker());
        painter.drawRect(bar);
    }
}

} // namespace Quorix
