#pragma once

#include "Quorix/Alarm/Settings.h"

#include <QString>

#include <array>
#include <cstdint>

namespace Quorix {

enum class TPSUChannel : uint8_t { psuChannel1 = 0, psuChannel2 = 1, psuChannelOut = 2 };

// One reading of the power-supply manager.
struct TPSUValue
{
    uint8_t LoadPct = 0;   // percent
    uint32_t Wattage = 0;  // milliwatt
    uint16_t Voltage = 0;  // millivolt
    uint16_t Amperage = 0; // milliampere

    // The reading in the alarm's unit with two decimals and the user's decimal separator; an
    // empty text for years, which a reading does not hold.
    QString GetValueByAlarm(TPSUAlarmUnit unit) const;
};

// The three readings of the power-supply manager: inputs 1 and 2 and the output.
class TPSUValues
{
public:
    TPSUValue& GetValue(TPSUChannel channel) { return FArray.at(std::size_t(channel)); }
    const TPSUValue& GetValue(TPSUChannel channel) const { return FArray.at(std::size_t(channel)); }

private:
    std::array<TPSUValue, 3> FArray{};
};

} // namespace Quorix
