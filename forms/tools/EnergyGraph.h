#pragma once

#include "Quorix/EnergyMonitoring/Consumer.h"

#include <QWidget>

namespace Quorix {

class TEnergyMonitoringBuilder;

// The vertical span of a consumer's bar in a graph of the height: the maximum consumption line
// stands at one eighth of it, the zero line at the middle, the minimum injection at seven eighths.
struct TBarSpan
{
    int Top;
    int Bottom;
};
TBarSpan ConsumerBarSpan(TEnergyConsumerActivationLevel level, int height);

// The consumption graph of the limits page: per consumer a bar over the band of the power flow
// in which it is switched on, between the maximum consumption and the minimum injection.
class TEnergyGraph : public QWidget
{
public:
    static constexpr int BarWidth = 50;
    static constexpr int BarDistance = 125;

    TEnergyGraph(TEnergyMonitoringBuilder& builder, QWidget* parent);

    // Draws the builder's set-up anew.
    void Rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEnergyMonitoringBuilder& FBuilder;
};

} // namespace Quorix
