#pragma once

#include "support/SimulatedModule.h"

#include <algorithm>
#include <vector>

namespace QuorixTest {

// A dimmer module: "Set dim value" (0x07) sets the levels of its dimmers, the force commands force
// them on (full) or off (0) and hold them there against "Set dim value" until the force is
// cancelled, and it answers with its status frames, which it also sends when asked for its status.
//   variable dimmers (types 18, 21, 47): dimmers by bit mask (ids 1, 2, 4, 8), levels 0 to 100;
//     one frame per dimmer [0xB8, id, state (2 forced on, 3 forced off), level];
//   generation 20 (types 36, 75) and the LED controller's outputs (type 6, SimulatedLedPwm.h):
//     channels by number (1 to 8), levels 0 to 254; its module status with its program bits (when
//     it has them), [0xEE, bits of the channels that are on, 0, forced on, forced off, 0, 0], then
//     the levels from channel 1 on, six to a frame [0xA5, first, ...].
class TSimulatedDimmerModule : public TSimulatedModule
{
public:
    TSimulatedDimmerModule(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build,
                           std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(type, address, serial, build, flags, std::move(memory)), Levels(std::size_t(DimmerCountOf(type)), 0),
          Forced(Levels.size(), TForced::fNone)
    {
    }

    static bool IsGeneration20(Quorix::TModuleType type)
    {
        using M = Quorix::TModuleType;
        return type == M::KMQ36_20 || type == M::KMQ58_20 || type == M::KMQ06_20;
    }
    static int DimmerCountOf(Quorix::TModuleType type)
    {
        using M = Quorix::TModuleType;
        switch (type) {
        case M::KMQ18:
        case M::KMQ06_20: return 4;
        case M::KMQ36_20: return 2;
        case M::KMQ58_20: return 8;
        default: return 1;
        }
    }

    // Dimmer 1 first.
    std::vector<uint8_t> Levels;
    std::vector<TForced> Forced;

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        namespace Cmd = Quorix::Cmd;
        std::vector<Quorix::TPacket> frames;
        if (!IsGeneration20(Type)) {
            for (std::size_t i = 0; i < Levels.size(); ++i)
                frames.push_back(
                    FrameFromModule({Cmd::VariableDimmerStatus, uint8_t(1u << i), ChannelStateOf(Forced[i]), Levels[i]}));
            return frames;
        }
        uint8_t on = 0;
        uint8_t forcedOn = 0;
        uint8_t forcedOff = 0;
        for (std::size_t i = 0; i < Levels.size(); ++i) {
            const auto bit = uint8_t(1u << i);
            on |= Levels[i] != 0 ? bit : 0;
            forcedOn |= Forced[i] == TForced::fOn ? bit : 0;
            forcedOff |= Forced[i] == TForced::fOff ? bit : 0;
        }
        frames = ProgramStatusFrames();
        frames.push_back(FrameFromModule({Cmd::DimmerStatus, on, 0, forcedOn, forcedOff, 0, 0}));
        const std::vector<Quorix::TPacket> levels = LevelFrames();
        frames.insert(frames.end(), levels.begin(), levels.end());
        return frames;
    }

protected:
    // Generation 20: the levels from channel 1 on, six to a frame.
    std::vector<Quorix::TPacket> LevelFrames() const
    {
        std::vector<Quorix::TPacket> frames;
        for (std::size_t first = 0; first < Levels.size(); first += 6) {
            std::vector<uint8_t> data{Quorix::Cmd::SetDimValueA5, uint8_t(first + 1)};
            for (std::size_t i = first; i < std::min(first + 6, Levels.size()); ++i)
                data.push_back(Levels[i]);
            frames.push_back(FrameFromModule(data));
        }
        return frames;
    }

    // The level of the output for the command (a level, or the new level of a force), unless a
    // force holds it.
    void TakeLevel(std::size_t output, uint8_t command, uint8_t level)
    {
        const uint8_t full = IsGeneration20(Type) ? 254 : 100;
        TakeOutputCommand<uint8_t>(command, Forced[output], Levels[output], level, full, 0);
    }

    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        const uint8_t command = request.Command();
        const bool force = IsForceCommand(command);
        if ((command != Quorix::Cmd::SetDimValue || request.DataSize() < 3) && (!force || request.DataSize() < 2))
            return;
        const uint8_t target = request.Data(1);
        for (std::size_t i = 0; i < Levels.size(); ++i)
            if (IsGeneration20(Type) ? target == i + 1 : ((target >> i) & 1) != 0)
                TakeLevel(i, command, force ? 0 : request.Data(2));
        answers = StatusFrames();
    }
};

} // namespace QuorixTest
