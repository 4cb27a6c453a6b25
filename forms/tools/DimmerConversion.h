#pragma once

#include <QStringList>

#include <array>
#include <cstdint>

namespace Quorix {

class TModule;

// The positions of the old dimmer's TIME and MODE rotary switches, 0 to 15.
struct TRotarySwitches
{
    int Time = 0;
    int Mode = 0;
};

// The action-parameter delay code of a TIME position.
uint8_t RotaryDelayCode(int time);

// The successor's action number of an old dimmer's action number; -1 for a number that has none.
int ConvertedDimmerAction(int oldNumber, TRotarySwitches switches);

// The successor's parameters of a link the old dimmer is the subject of.
std::array<uint8_t, 4> ConvertedDimmerParameters(int oldNumber, TRotarySwitches switches,
                                                 const std::array<uint8_t, 4>& oldParameters);

// Converts the old dimmer's links into links of its successor (channel by channel, by list
// position) and gives the successor the old caption. Returns the conversion log.
QStringList ConvertDimmer(TModule& oldModule, TModule& newModule, TRotarySwitches switches);

} // namespace Quorix
