#pragma once

#include "support/SimulatedModule.h"

#include <array>
#include <vector>

namespace QuorixTest {

// A push-button, input, receiver, panel, keypad or clock module: it presses its buttons on
// request of the test, answers a status request with the frames the test gave it (none given: its
// module status with its program bits, when it has them) and, as a receiver, learns when told to:
//   4-channel RF receiver (type 26): "RF learning mode" is answered with "RF code" [0xB6, info,
//     four code bytes] of Transmitter;
//   8-channel RF receiver (type 48): keeps a learn state and reports it in its module status
//     frame [0xED, 0, 0, 0, 0, 0, program bits, learn state], also to a status request. "RF learning mode" n
//     sets it to n + 1 while it learns for button position n (0 to 7), 10 while it erases; 9
//     (exit) is reported and then 0 (normal), unless SlowExit: then it stays 9, and ignores the
//     commands to learn, until the test ends it. The test ends a learn, an exit or an erase with
//     LearnModeEnded(), as the module does when it heard a remote, timed out or finished.
// A module with more addresses than its main one tells them in a module subtype frame.
class TSimulatedInputModule : public TSimulatedModule
{
public:
    static constexpr uint8_t ExitLearnMode = 9;

    TSimulatedInputModule(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build,
                          std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(type, address, serial, build, flags, std::move(memory))
    {
    }

    // The data of the frames it answers a status request with, from its main address.
    std::vector<std::vector<uint8_t>> Status;
    // What the 4-channel receiver reports when it learns: info byte, then the four code bytes.
    std::vector<uint8_t> Transmitter{0x00, 0x00, 0x00, 0x00, 0x00};
    // Addresses 2 to 4, for the module subtype frame.
    std::vector<uint8_t> PageAddresses;

    // "Button status" from the address: the buttons whose bits are set in pressed, released and
    // long pressed.
    static Quorix::TPacket ButtonFrame(uint8_t address, uint8_t pressed, uint8_t released, uint8_t longPressed)
    {
        return Frame(Quorix::TPriority::yqLow, address, {Quorix::Cmd::ButtonStatus, pressed, released, longPressed});
    }
    Quorix::TPacket Press(uint8_t pressed) const { return ButtonFrame(Address, pressed, 0x00, 0x00); }
    // Module subtype: type, serial, then the page addresses.
    Quorix::TPacket SubtypeFrame() const
    {
        std::array<uint8_t, 4> slots{};
        for (std::size_t i = 0; i < 4; ++i)
            slots[i] = i < PageAddresses.size() ? PageAddresses[i] : 0xFF;
        return SubtypeFrameOf(Quorix::Cmd::ModuleSubtype, slots);
    }

    // The 8-channel receiver's learn state (data 7 of its module status, behind its program bits).
    uint8_t LearnState = 0;
    bool SlowExit = false;
    Quorix::TPacket LearnStateFrame() const
    {
        return FrameFromModule({Quorix::Cmd::InputSwitchStatus, 0, 0, 0, 0, 0, ReportedProgramBits(), LearnState});
    }
    // Back to normal, and the frame that tells so.
    Quorix::TPacket LearnModeEnded()
    {
        LearnState = 0;
        return LearnStateFrame();
    }

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        std::vector<Quorix::TPacket> frames;
        for (const std::vector<uint8_t>& data : Status)
            frames.push_back(FrameFromModule(data));
        if (frames.empty() && Type == Quorix::TModuleType::kmQ45)
            frames.push_back(LearnStateFrame());
        if (frames.empty())
            return ProgramStatusFrames();
        return frames;
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        if (request.Command() != Quorix::Cmd::RFLearningMode || request.DataSize() < 2)
            return;
        if (Type == Quorix::TModuleType::KMQ26) {
            std::vector<uint8_t> data{Quorix::Cmd::RFCode};
            data.insert(data.end(), Transmitter.begin(), Transmitter.end());
            answers.push_back(FrameFromModule(data));
        } else if (Type == Quorix::TModuleType::kmQ45) {
            const uint8_t value = request.Data(1);
            if (LearnState == ExitLearnMode && value < ExitLearnMode)
                return;
            LearnState = value < 8 ? uint8_t(value + 1) : value;
            answers.push_back(LearnStateFrame());
            if (value == ExitLearnMode && !SlowExit)
                answers.push_back(LearnModeEnded());
        }
    }
};

} // namespace QuorixTest
