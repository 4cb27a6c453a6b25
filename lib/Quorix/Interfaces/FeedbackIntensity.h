#pragma once

#include <cstdint>

namespace Quorix {

// The brightness of a module's feedback LEDs and the range the module accepts. The value is
// stored as given; the range is for the pages that edit it.
class TFeedbackIntensity
{
public:
    TFeedbackIntensity(uint8_t minValue, uint8_t maxValue) : FMinValue(minValue), FMaxValue(maxValue) {}

    uint8_t Value() const { return FCurrentValue; }
    void SetValue(uint8_t value) { FCurrentValue = value; }
    uint8_t MinValue() const { return FMinValue; }
    uint8_t MaxValue() const { return FMaxValue; }

private:
    uint8_t FCurrentValue = 0;
    uint8_t FMinValue;
    uint8_t FMaxValue;
};

class IFeedbackIntensity
{
public:
    virtual ~IFeedbackIntensity() = default;
    virtual TFeedbackIntensity& GetFeedbackIntensity() = 0;
};

} // namespace Quorix
