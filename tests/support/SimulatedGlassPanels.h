#pragma once

#include "support/SimulatedInputs.h"

#include <vector>

namespace QuorixTest {

// A glass panel or OLED glass panel: an input module whose touches come as button frames from
// the address of the touched button's group, and whose thermostat and page addresses the module
// subtype frame tells (PageAddresses: slots 1 to 4).
class TSimulatedGlassPanel : public TSimulatedInputModule
{
public:
    using TSimulatedInputModule::TSimulatedInputModule;

    // Buttons touched: their bits pressed, from the address of their group.
    static Quorix::TPacket Touch(uint8_t address, uint8_t buttons) { return ButtonFrame(address, buttons, 0x00, 0x00); }
};

} // namespace QuorixTest
