/*
 * Plots byte rates per second over a sliding time window, with a constant line for the limit.
 * ViewRange decides where the window ends, and UpdateSeries fetches the points for it, replaces
 * the lines and moves the time axis to match. Dragging with the left button stores an explicit
 * window end, and while that is set the chart stays there and does not follow the newest point.
 */
#include "forms/packetlog/TrafficChart.h"

#include "Quorix/Core/PacketLog/Timestamp.h"
#include "Quorix/Translate.h"

#include <QDateTimeAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

namespace Quorix {

namespace {
// The chart's time of a wall-clock second.
qreal ChartTime(int64_t second)
{
    // Points and axis limits both go through this conversion, so they stay aligned with each
    // other. The date axis counts in milliseconds, hence the factor.
    return qreal(TTimestamp::FromMSecs(second * 1000).ToDateTime().toMSecsSinceEpoch());
}

QLineSeries* MakeTrafficSeries(QChart* chart, const QString& name, const QColor& colour, Qt::PenStyle style)
{
    auto* series = new QLineSeries(chart);
    series->setName(name);
    QPen pen(colour);
    pen.setWidth(3);
    pen.setStyle(style);
    series->setPen(pen);
    chart->addSeries(series);
    return series;
}
} // namespace

// The view gets its chart at construction: one set later would leave the view's first chart behind.
TTrafficChart::TTrafficChart(QWidget* parent) : QChartView(new QChart(), parent)
{
    setObjectName(QStringLiteral("chartTraffic"));
    QChart* chart = this->chart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    FSeries[0] = MakeTrafficSeries(chart, Tr("QxPacketLog", "Total bytes"), Qt::green, Qt::DashLine);
    FSeries[1] = MakeTrafficSeries(chart, Tr("QxPacketLog", "Bytes received"), QColor(0, 64, 128), Qt::DashLine);
    FSeries[2] = MakeTrafficSeries(chart, Tr("QxPacketLog", "Bytes sent"), QColor(255, 128, 0), Qt::DashLine);
    FSeries[3] = MakeTrafficSeries(chart, Tr("QxPacketLog", "Limit"), Qt::red, Qt::SolidLine);
    FTimeAxis = new QDateTimeAxis(chart);
    FTimeAxis->setTitleText(Tr("QxPacketLog", "Time"));
    FTimeAxis->setFormat(QLocale().timeFormat(QLocale::LongFormat));
    FTimeAxis->setTickCount(7);
    FBytesAxis = new QValueAxis(chart);
    FBytesAxis->setTitleText(Tr("QxPacketLog", "bytes/sec"));
    // The scale is fixed and UpdateSeries does not adapt it, so a rate above 2100 runs out of the
    // top of the plot.
    FBytesAxis->setRange(0, 2100);
    FBytesAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(FTimeAxis, Qt::AlignBottom);
    chart->addAxis(FBytesAxis, Qt::AlignLeft);
    // A series can be attached only to an axis of its own chart, so this follows the adding of
    // both.
    for (QLineSeries* series : FSeries) {
        series->attachAxis(FTimeAxis);
        series->attachAxis(FBytesAxis);
    }
    setRenderHint(QPainter::Antialiasing, false);
    // Gives the time axis a range and draws the limit line before the first point arrives.
    UpdateSeries();
}

std::pair<int64_t, int64_t> TTrafficChart::ViewRange() const
{
    int64_t last = 0;
    if (FViewEnd)
        last = *FViewEnd;
    else if (!FPoints.Points().empty())
        last = FPoints.Points().back().Second;
    else
        last = TTimestamp::Now().MSecs() / 1000;
    // Both ends are inclusive, hence the 1: a span of 60 ending at second 1000 starts at 941.
    return {last - DefaultSpan + 1, last};
}

void TTrafficChart::UpdateSeries()
{
    const auto [first, last] = ViewRange();
    // About two points per horizontal pixel pair: more would not show.
    const int maxPoints = std::max(100, width() / 2);
    const std::vector<TTrafficPoints::TPoint> shown = FPoints.Visible(first, last, maxPoints);
    QList<QPointF> total, received, sent;
    total.reserve(qsizetype(shown.size()));
    received.reserve(qsizetype(shown.size()));
    sent.reserve(qsizetype(shown.size()));
    for (const TTrafficPoints::TPoint& point : shown) {
        const qreal x = ChartTime(point.Second);
        total.append(QPointF(x, qreal(point.Total)));
        received.append(QPointF(x, qreal(point.Received)));
        sent.append(QPointF(x, qreal(point.Sent)));
    }
    // Replacing the whole list notifies the chart once per line, where appending would do so for
    // each point.
    FSeries[0]->replace(total);
    FSeries[1]->replace(received);
    FSeries[2]->replace(sent);
    // The limit is level, so a point at each edge of the window is enough.
    FSeries[3]->replace(
        QList<QPointF>{QPointF(ChartTime(first), qreal(LimitBytes)), QPointF(ChartTime(last), qreal(LimitBytes))});
    FTimeAxis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(ChartTime(first))),
                        QDateTime::fromMSecsSinceEpoch(qint64(ChartTime(last))));
}

void TTrafficChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        FDragX = qRound(event->position().x());
        // The end of the window is noted at the press, and each move is measured from there, so
        // rounding errors do not add up during a drag.
        FDragEnd = ViewRange().second;
    }
    QChartView::mousePressEvent(event);
}

void TTrafficChart::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragX) {
        const qreal plotWidth = std::max<qreal>(1, chart()->plotArea().width());
        // Moving right shows older data: with a plot 600 pixels wide and a span of 60 seconds, 100
        // pixels to the right put the end 10 seconds earlier. The minimum width of 1 prevents a
        // division by zero.
        const int64_t shift = int64_t((qRound(event->position().x()) - *FDragX) * DefaultSpan / plotWidth);
        FViewEnd = FDragEnd - shift;
        UpdateSeries();
    }
    QChartView::mouseMoveEvent(event);
}

void TTrafficChart::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends the drag only; the window stays where it was moved to.
    FDragX.reset();
    QChartView::mouseReleaseEvent(event);
}

} // namespace Quorix
