#pragma once

#include "support/SimulatedModule.h"

#include <vector>

namespace QuorixTest {

// The door-bell and motion interface (type 51). It answers a status request with its module
// status (0xED: inputs in data 1, locks in data 2, the motion channels' program steps off in data
// 3, program bits in data 4 and the test mode in bit 7 of data 5). Its inputs (motion 1 and 2,
// bells, doors, virtual buttons: ids 1 to 128) report presses as button status (0x00): pressed in
// data 1, released in data 2, long pressed in data 3.
class TSimulatedDoorBellInterface : public TSimulatedModule
{
public:
    enum class TPress { prPressed, prReleased, prLongPressed };

    TSimulatedDoorBellInterface(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory)
        : TSimulatedModule(Quorix::TModuleType::KMQ47, address, serial, build, 0, std::move(memory))
    {
    }

    uint8_t Inputs = 0;
    uint8_t Locks = 0;
    bool TestMode = false;

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        return {FrameFromModule({Quorix::Cmd::InputSwitchStatus, Inputs, Locks, 0, ReportedProgramBits(),
                                 uint8_t(TestMode ? 0x80 : 0)})};
    }

    // The input is pressed, released or held; the frame that reports it.
    Quorix::TPacket Press(uint8_t id, TPress press)
    {
        Inputs = uint8_t(press == TPress::prReleased ? Inputs & ~id : Inputs | id);
        return FrameFromModule({Quorix::Cmd::ButtonStatus, uint8_t(press == TPress::prPressed ? id : 0),
                                uint8_t(press == TPress::prReleased ? id : 0),
                                uint8_t(press == TPress::prLongPressed ? id : 0)});
    }
};

} // namespace QuorixTest
