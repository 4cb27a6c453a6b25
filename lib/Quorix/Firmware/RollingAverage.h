#pragma once

#include <memory>
#include <vector>

class QTimer;

namespace Quorix {

// An average over a fixed number of slots: values are added to the current slot, and advancing
// moves on to the next slot (after the last, the first), which starts again at 0.
class TRollingAverage
{
public:
    explicit TRollingAverage(int max);
    virtual ~TRollingAverage() = default;

    void Add(int value);
    void Advance();
    // The sum of the slots divided by their number, halves to even.
    int Average() const;

private:
    std::vector<int> FList;
    int FCurrentIndex = 0;
};

// A rolling average that advances on a UI-thread timer.
class TTimedRollingAverage : public TRollingAverage
{
public:
    explicit TTimedRollingAverage(int max);
    ~TTimedRollingAverage() override;

    // Advances every interval milliseconds from now on.
    void Start(int interval);
    // Stops advancing; the slots keep their values.
    void Stop();

private:
    std::unique_ptr<QTimer> FTimer;
};

} // namespace Quorix
