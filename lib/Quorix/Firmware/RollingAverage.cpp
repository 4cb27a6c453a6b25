/*
 * Keeps a ring of integer sums and averages over all its slots, including those not yet filled,
 * which count as 0; the timed variant advances the ring from a QTimer.
 */
#include "Quorix/Firmware/RollingAverage.h"

#include "Quorix/Rounding.h"

#include <QTimer>

#include <algorithm>
#include <numeric>

namespace Quorix {

// At least one slot exists, so neither the modulo nor the division meets 0.
TRollingAverage::TRollingAverage(int max) : FList(std::size_t(std::max(max, 1)), 0) {}

void TRollingAverage::Add(int value)
{
    FList[std::size_t(FCurrentIndex)] += value;
}

void TRollingAverage::Advance()
{
    FCurrentIndex = (FCurrentIndex + 1) % int(FList.size());
    FList[std::size_t(FCurrentIndex)] = 0;
}

int TRollingAverage::Average() const
{
    // Summing in double avoids integer overflow across the slots.
    const double sum = std::accumulate(FList.begin(), FList.end(), 0.0);
    return int(Round(sum / double(FList.size())));
}

TTimedRollingAverage::TTimedRollingAverage(int max) : TRollingAverage(max), FTimer(std::make_unique<QTimer>())
{
    // The timer is also the context object, so the connection ends with it.
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Advance(); });
}

TTimedRollingAverage::~TTimedRollingAverage() = default;

void TTimedRollingAverage::Start(int interval)
{
    FTimer->start(interval);
}

void TTimedRollingAverage::Stop()
{
    FTimer->stop();
}

} // namespace Quorix
