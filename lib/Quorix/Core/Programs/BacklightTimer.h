#pragma once

#include <QTime>

#include <cstdint>

namespace Quorix {

// The backlight levels of the modules that store a level per timer.
enum class TBacklight : uint8_t { blOff = 0, blLow = 1, blHigh = 2, blMaximum = 3 };

// A day or night backlight timer: from a time of day on, a backlight value (0 to 255).
class TBacklightTimer
{
public:
    const QTime& Time() const { return FTime; }
    void SetTime(const QTime& value) { FTime = value; }
    int Value() const { return FValue; }
    void SetValue(int value) { FValue = value; }
    // hour:minute:00 and the value.
    void SetTo(int hour, int minute, int value)
    {
        FTime = QTime(hour, minute, 0);
        FValue = value;
    }

private:
    QTime FTime{0, 0};
    int FValue = 0;
};

// A backlight timer whose module stores only the hour, with a backlight level.
class TSimpleBacklightTimer
{
public:
    const QTime& Time() const { return FTime; }
    void SetTime(const QTime& value) { FTime = value; }
    TBacklight Value() const { return FValue; }
    void SetValue(TBacklight value) { FValue = value; }
    void SetTo(int hour, int minute, TBacklight value)
    {
        FTime = QTime(hour, minute, 0);
        FValue = value;
    }

private:
    QTime FTime{0, 0};
    TBacklight FValue = TBacklight::blOff;
};

} // namespace Quorix
