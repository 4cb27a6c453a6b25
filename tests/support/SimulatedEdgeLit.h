#pragma once

#include "support/SimulatedInputs.h"

#include <vector>

namespace QuorixTest {

// An edge-lit panel (plain, OLED or with motion sensor): it touches its buttons on request of the
// test, tells its page and thermostat addresses in its module subtype frame and answers a status
// request with
//   its module status [0xED, 0, motion test mode (bit 7), colour and output flags, 0, 0, program
//     bits, light send interval] from its main address,
//   its thermostat's temperature [0xE6, half degrees, 0, 0] from the thermostat's address.
class TSimulatedEdgeLitPanel : public TSimulatedInputModule
{
public:
    // pageAddresses: the addresses of buttons 9-16, 17-24 and 25-32 of an OLED panel (none for
    // the others).
    TSimulatedEdgeLitPanel(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build,
                           std::vector<uint8_t> memory, uint8_t sensorAddress, std::vector<uint8_t> pageAddresses = {})
        : TSimulatedInputModule(type, address, serial, build, std::move(memory)), SensorAddress(sensorAddress)
    {
        PageAddresses = std::move(pageAddresses);
        PageAddresses.push_back(sensorAddress);
    }

    uint8_t SensorAddress;
    uint8_t TestMode = 0x00;
    // Bit 3 colours inhibited, bit 4 thermostat steps off, bit 5 output steps off, bit 6 output
    // locked, bit 7 output on.
    uint8_t OutputFlags = 0x00;
    uint8_t Interval = 0x00;
    uint8_t Temperature = 40;

    // "Button status" from the address slot (0 the main address, 1 to 3 an OLED panel's pages).
    Quorix::TPacket Touch(int slot, uint8_t pressed, uint8_t released) const
    {
        return ButtonFrame(slot == 0 ? Address : PageAddresses.at(std::size_t(slot - 1)), pressed, released, 0x00);
    }

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        namespace Cmd = Quorix::Cmd;
        return {FrameFromModule(
                    {Cmd::InputSwitchStatus, 0, TestMode, OutputFlags, 0, 0, ReportedProgramBits(), Interval}),
                Frame(Quorix::TPriority::yqLow, SensorAddress, {Cmd::SensorTemperature, Temperature, 0, 0})};
    }
};

} // namespace QuorixTest
