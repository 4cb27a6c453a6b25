#pragma once

#include "support/SimulatedModule.h"

#include <tuple>
#include <utility>
#include <vector>

namespace QuorixTest {

// A blind module of the second generation (types 28, 29, 43, 46, 74) or of generation 20 (97):
// "Blind up" and "Blind down" run its blinds to their end at once (position 0 or 100, the status
// up or down), "Switch blind off" halts them; "Forced on" forces a blind down and "Forced off" up
// (it runs there, and the run commands move it no more until the force is cancelled), and "Select
// program" [0xB3, id, mode] sets a blind's mode. It answers with blind status frames, which it also
// sends when asked for its status:
//   second generation: blinds by bit mask (ids 1, 2); one frame per blind, its mode in the low
//     bits of data 7 and the program bits above it
//     [0xEC, id, 0, status, 0, position, extended status, program bits | mode];
//   generation 20: blinds by number; one frame for both, blind 1 in the low nibbles
//     [0xEC, statuses, position 1, position 2, extended statuses, modes, 0, program bits].
// The extended status is 4 forced down, 5 forced up, else 0.
class TSimulatedBlindModule : public TSimulatedModule
{
public:
    struct TBlindState
    {
        uint8_t Status = 0;
        uint8_t Position = 0;
        uint8_t Mode = 0;
        TForced Forced = TForced::fNone;
        uint8_t Extended() const
        {
            using Quorix::TBlindStatusExt;
            return uint8_t(Forced == TForced::fOn    ? TBlindStatusExt::bseForcedDown
                           : Forced == TForced::fOff ? TBlindStatusExt::bseForcedUp
                                                     : TBlindStatusExt::bseNormal);
        }
    };

    TSimulatedBlindModule(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build,
                          std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(type, address, serial, build, flags, std::move(memory)),
          Blinds(type == Quorix::TModuleType::KMQ28 || type == Quorix::TModuleType::KMQ43 ? 1 : 2)
    {
    }

    bool IsGeneration20() const { return Type == Quorix::TModuleType::KMQ29_20; }

    // Blind 1 first.
    std::vector<TBlindState> Blinds;

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        namespace Cmd = Quorix::Cmd;
        if (IsGeneration20()) {
            const TBlindState& one = Blinds[0];
            const TBlindState& two = Blinds[1];
            return {FrameFromModule({Cmd::BlindStatus, uint8_t(one.Status | two.Status << 4), one.Position, two.Position,
                                     uint8_t(one.Extended() | two.Extended() << 4), uint8_t(one.Mode | two.Mode << 4), 0,
                                     ReportedProgramBits()})};
        }
        std::vector<Quorix::TPacket> frames;
        for (std::size_t i = 0; i < Blinds.size(); ++i)
            frames.push_back(FrameFromModule(
                {Cmd::BlindStatus, uint8_t(1u << i), 0, Blinds[i].Status, 0, Blinds[i].Position, Blinds[i].Extended(),
                 uint8_t((ReportedProgramBits() & 0xFC) | Blinds[i].Mode)}));
        return frames;
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        namespace Cmd = Quorix::Cmd;
        const uint8_t command = request.Command();
        const bool runs = command == Cmd::BlindUp || command == Cmd::BlindDown || command == Cmd::SwitchBlindOff;
        const bool mode = command == Cmd::SelectProgram && request.DataSize() >= 3;
        if ((!runs && !mode && !IsForceCommand(command)) || request.DataSize() < 2)
            return;
        const uint8_t target = request.Data(1);
        for (std::size_t i = 0; i < Blinds.size(); ++i) {
            // The mode's blind is its id (1, 2) in either generation.
            const bool targeted = IsGeneration20() || mode ? target == i + 1 : ((target >> i) & 1) != 0;
            if (!targeted)
                continue;
            TBlindState& blind = Blinds[i];
            if (mode) {
                blind.Mode = request.Data(2) & 0x03;
                continue;
            }
            // Its status and position: run up, run down, or halted where it is.
            using TRun = std::pair<uint8_t, uint8_t>;
            const TRun up{1, 0};
            const TRun down{2, 100};
            TRun run{blind.Status, blind.Position};
            const TRun ran = command == Cmd::BlindUp ? up : command == Cmd::BlindDown ? down : TRun{0, blind.Position};
            TakeOutputCommand(command, blind.Forced, run, ran, down, up);
            std::tie(blind.Status, blind.Position) = run;
        }
        answers = StatusFrames();
    }
};

} // namespace QuorixTest
