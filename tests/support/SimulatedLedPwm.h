#pragma once

#include "support/SimulatedModule.h"

#include <array>
#include <vector>

namespace QuorixTest {

// The LED controller (type 6). "Set colour" (0x1E: number, saturation, red, green, blue, white) to
// its colour channel (number 1) takes the colour and answers with the colour values
// [0xA5, 1, red, green, blue, white]; when asked for its status it sends the same frame, after its
// module status with its program bits (when it has them).
class TSimulatedLedPwmModule : public TSimulatedModule
{
public:
    TSimulatedLedPwmModule(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(Quorix::TModuleType::KMQ06_20, address, serial, build, flags, std::move(memory))
    {
    }

    // Red, green, blue, white.
    std::array<uint8_t, 4> Color{};

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        std::vector<Quorix::TPacket> frames = ProgramStatusFrames();
        frames.push_back(ColorFrame());
        return frames;
    }
    Quorix::TPacket ColorFrame() const
    {
        return FrameFromModule({Quorix::Cmd::SetDimValueA5, 1, Color[0], Color[1], Color[2], Color[3]});
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        if (request.Command() != Quorix::Cmd::SetColor || request.DataSize() < 7 || request.Data(1) != 1)
            return;
        for (std::size_t i = 0; i < Color.size(); ++i)
            Color[i] = request.Data(3 + int(i));
        answers.push_back(ColorFrame());
    }
};

} // namespace QuorixTest
