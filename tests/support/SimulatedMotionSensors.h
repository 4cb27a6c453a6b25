#pragma once

#include "support/SimulatedModule.h"

#include <vector>

namespace QuorixTest {

// A motion and light sensor of either generation (types 35, 42, 43, 44, 70; 77, 89). It answers a
// status request, and the first generation also a light value request (0xAA with 0), with its
// module status (0xED: outputs, light value, test mode in bit 7 of data 4, program bits in data 6,
// light send interval in data 7); 0xAA with another value sets that interval. Its outputs switch
// with button status frames (0x00); generation 20 also sends its light value alone (0xA9).
class TSimulatedMotionSensor : public TSimulatedModule
{
public:
    TSimulatedMotionSensor(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build,
                           std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(type, address, serial, build, flags, std::move(memory))
    {
    }

    // Output i (the motion outputs' order) at bit i.
    uint8_t Outputs = 0;
    uint16_t Light = 0;
    bool TestMode = false;
    uint8_t LightSendInterval = 0;

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        return {FrameFromModule({Quorix::Cmd::InputSwitchStatus, Outputs, uint8_t(Light >> 8), uint8_t(Light),
                                 uint8_t(TestMode ? 0x80 : 0), 0, ReportedProgramBits(), LightSendInterval})};
    }

    // The output switches; the frame that reports it.
    Quorix::TPacket Switch(int output, bool on)
    {
        const auto bit = uint8_t(1u << output);
        Outputs = uint8_t(on ? Outputs | bit : Outputs & ~bit);
        return FrameFromModule({Quorix::Cmd::ButtonStatus, uint8_t(on ? bit : 0), uint8_t(on ? 0 : bit)});
    }
    Quorix::TPacket LightFrame() const
    {
        return FrameFromModule({Quorix::Cmd::SensorRawData, uint8_t(Light >> 8), uint8_t(Light)});
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        if (request.Command() != Quorix::Cmd::LightValueRequest || request.DataSize() < 2)
            return;
        if (request.Data(1) == 0)
            answers = StatusFrames();
        else
            LightSendInterval = request.Data(1);
    }
};

} // namespace QuorixTest
