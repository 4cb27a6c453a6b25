#include "forms/main/TrafficMeterChart.h"

#include "forms/main/TrafficMeter.h"

#include "Quorix/Translate.h"

#include <QAreaSeries>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>

namespace Quorix {

// The view gets its chart at construction: one set later would leave the view's first chart behind.
TTrafficMeterChart::TTrafficMeterChart(QWidget* parent) : QChartView(new QChart(), parent), FSeries(new QLineSeries())
{
    setObjectName(QStringLiteral("chartTrafficMeter"));
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setMargins(QMargins());
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    auto* area = new QAreaSeries(FSeries);
    FSeries->setParent(area);
    area->setName(Tr("QxMain", "Total bytes"));
    chart->addSeries(area);
    auto* x = new QValueAxis(chart);
    x->setRange(0, TTrafficMeter::PointCount - 1);
    auto* y = new QValueAxis(chart);
    y->setRange(0, qreal(TTrafficMeter::Cap));
    for (QValueAxis* axis : {x, y}) {
        axis->setVisible(false);
        chart->addAxis(axis, axis == x ? Qt::AlignBottom : Qt::AlignLeft);
        area->attachAxis(axis);
    }
    setRenderHint(QPainter::Antialiasing, false);
    setFixedSize(130, 40);
}

void TTrafficMeterChart::SetPoints(const std::vector<int64_t>& points)
{
    // A quiet bus gives the same points second after second: the chart stays as it is drawn.
    if (points == FShown)
        return;
    FShown = points;
    QList<QPointF> values;
    values.reserve(qsizetype(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        values.append(QPointF(qreal(i), qreal(points[i])));
    FSeries->replace(values);
}

} // namespace Quorix
