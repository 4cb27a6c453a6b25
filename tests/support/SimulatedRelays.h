#pragma once

#include "support/SimulatedModule.h"

#include <memory>
#include <vector>

namespace QuorixTest {

// A relay module of any generation: it switches its relays on "Switch relay on" and "Switch relay
// off", and from the second generation on forces them on or off (a forced relay switches with its
// force and keeps it against switch commands until the force is cancelled; its status reports the
// state forced on, or disabled when forced off); it answers with
// relay status frames (0xFB), which it also sends when asked for its status.
//   first generation (types 2, 8): 1 or 4 relays, ids 1 to 8; the build after the relays in its
//     module-type answer; one status frame per relay [0xFB, id, 0, on];
//   second generation (16, 17, 27, 41, 65, 72, 73): 5 relays, ids 1 to 16; one frame per relay
//     [0xFB, id, state, status];
//   generation 20 (38, 39): 8 relays, ids 1 to 128, switched by channel number 1 to 8; one frame
//     for all [0xFB, on, inhibited, forced on, disabled, 0, 0, program bits].
class TSimulatedRelayModule : public TSimulatedModule
{
public:
    enum class TGeneration { rgFirst, rgSecond, rgGeneration20 };

    TSimulatedRelayModule(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build,
                          std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(type, address, serial, build, flags, std::move(memory)),
          On(std::size_t(RelayCountOf(type)), false), Forced(On.size(), TForced::fNone),
          FGeneration(GenerationOf(type))
    {
    }

    static TGeneration GenerationOf(Quorix::TModuleType type)
    {
        using M = Quorix::TModuleType;
        switch (type) {
        case M::KMQ02:
        case M::KMQ08: return TGeneration::rgFirst;
        case M::KMQ16_20:
        case M::KMQ17_20: return TGeneration::rgGeneration20;
        default: return TGeneration::rgSecond;
        }
    }
    static int RelayCountOf(Quorix::TModuleType type)
    {
        switch (GenerationOf(type)) {
        case TGeneration::rgFirst: return type == Quorix::TModuleType::KMQ02 ? 1 : 4;
        case TGeneration::rgSecond: return 5;
        case TGeneration::rgGeneration20: return 8;
        }
        return 0;
    }

    // The relays' outputs and forces, relay 1 first.
    std::vector<bool> On;
    std::vector<TForced> Forced;

    Quorix::TPacket ModuleTypeFrame() const override
    {
        if (FGeneration != TGeneration::rgFirst)
            return TSimulatedModule::ModuleTypeFrame();
        std::vector<uint8_t> data{0xFF, uint8_t(Type)};
        for (bool on : On)
            data.push_back(on ? 1 : 0);
        data.insert(data.end(), {uint8_t(Build >> 8), uint8_t(Build)});
        return FrameFromModule(data);
    }

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        std::vector<Quorix::TPacket> frames;
        if (FGeneration == TGeneration::rgGeneration20) {
            frames.push_back(FrameFromModule({Quorix::Cmd::RelayStatus, Mask(On, true), 0, Mask(Forced, TForced::fOn),
                                              Mask(Forced, TForced::fOff), 0, 0, ReportedProgramBits()}));
            return frames;
        }
        for (std::size_t i = 0; i < On.size(); ++i)
            frames.push_back(StatusFrame(i));
        return frames;
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        namespace Cmd = Quorix::Cmd;
        const uint8_t command = request.Command();
        const bool force = IsForceCommand(command) && FGeneration != TGeneration::rgFirst;
        if ((command != Cmd::SwitchRelayOn && command != Cmd::SwitchRelayOff && !force) || request.DataSize() < 2)
            return;
        std::vector<std::size_t> switched;
        for (std::size_t i = 0; i < On.size(); ++i)
            if (Addresses(i, request.Data(1))) {
                bool on = On[i];
                TakeOutputCommand(command, Forced[i], on, command == Cmd::SwitchRelayOn, true, false);
                On[i] = on;
                switched.push_back(i);
            }
        if (switched.empty())
            return;
        if (FGeneration == TGeneration::rgGeneration20) {
            answers = StatusFrames();
            return;
        }
        for (std::size_t i : switched)
            answers.push_back(StatusFrame(i));
    }

private:
    // Generation 20 takes channel numbers, the others bit masks.
    bool Addresses(std::size_t relay, uint8_t value) const
    {
        return FGeneration == TGeneration::rgGeneration20 ? value == relay + 1 : (value >> relay) & 1;
    }
    // The relays whose value is the one given, relay 1 in bit 0.
    template <typename T>
    static uint8_t Mask(const std::vector<T>& values, T value)
    {
        uint8_t mask = 0;
        for (std::size_t i = 0; i < values.size(); ++i)
            mask |= values[i] == value ? uint8_t(1u << i) : 0;
        return mask;
    }
    Quorix::TPacket StatusFrame(std::size_t relay) const
    {
        // The status byte serves both forms (its low nibble or bits 0-1).
        return FrameFromModule({Quorix::Cmd::RelayStatus, uint8_t(1u << relay), ChannelStateOf(Forced[relay]),
                                uint8_t(On[relay] ? 1 : 0)});
    }

    TGeneration FGeneration;
};

} // namespace QuorixTest
