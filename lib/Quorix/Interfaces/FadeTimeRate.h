#pragma once

#include <cstdint>

namespace Quorix {

// The fade time (bits 4-7) and fade rate (bits 0-3) of a dimming channel, packed in one byte.
class TFadeTimeRate
{
public:
    uint8_t Value() const { return FValue; }
    void SetValue(uint8_t value) { FValue = value; }

    int FadeTime() const { return FValue >> 4; }
    // 0 to 15; another value raises Exception and changes nothing.
    void SetFadeTime(int value);
    int FadeRate() const { return FValue & 0x0F; }
    void SetFadeRate(int value);

private:
    uint8_t FValue = 0;
};

// Dimming channels that hold a fade time and rate.
class IFadeTimeRate
{
public:
    virtual ~IFadeTimeRate() = default;
    // The channel's own settings.
    virtual TFadeTimeRate& GetFadeTimeRate() = 0;
};

} // namespace Quorix
