#pragma once

#include "support/SimulatedDimmers.h"

#include <vector>

namespace QuorixTest {

// The LED controller (type 6): its four outputs (red, green, blue, white) are the dimmers of a
// generation-20 dimmer module (SimulatedDimmers.h: "Set dim value" and the force commands by
// output number, its module status and 0xEE status, the levels [0xA5, 1, red, green, blue, white]).
// "Set colour" (0x1E: number, saturation, red, green, blue, white) to its colour channel (number 1)
// sets the outputs that no force holds and answers with the levels.
class TSimulatedLedPwmModule : public TSimulatedDimmerModule
{
public:
    TSimulatedLedPwmModule(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedDimmerModule(Quorix::TModuleType::KMQ06_20, address, serial, build, std::move(memory), flags)
    {
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        if (request.Command() != Quorix::Cmd::SetColor) {
            TSimulatedDimmerModule::AnswerCommand(request, answers);
            return;
        }
        if (request.DataSize() < 7 || request.Data(1) != 1)
            return;
        for (std::size_t i = 0; i < Levels.size(); ++i)
            TakeLevel(i, Quorix::Cmd::SetColor, request.Data(3 + int(i)));
        answers = LevelFrames();
    }
};

} // namespace QuorixTest
