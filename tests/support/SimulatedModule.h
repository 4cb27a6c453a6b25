#pragma once

#include "Quorix/Commands/Commands.h"
#include "Quorix/Enums.h"
#include "support/PacketHelpers.h"

#include <array>
#include <optional>
#include <vector>

namespace QuorixTest {

// One module on the simulated bus: its identity, its memory and what it answers. The base
// answers a module-type request, the memory protocol (byte, block and dump reads, byte and block
// writes, which it applies), status requests (with its StatusFrames), the changes of its address,
// sub-addresses and serial number, and echoes a button status sent to it; a model family adds its
// status frames and channel commands in a subclass (SimulatedRelays.h is one).
class TSimulatedModule
{
public:
    TSimulatedModule(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build, uint8_t flags,
                     std::vector<uint8_t> memory)
        : Type(type), Address(address), Serial(serial), Build(build), Flags(flags), Memory(std::move(memory))
    {
    }
    virtual ~TSimulatedModule() = default;

    Quorix::TModuleType Type;
    uint8_t Address;
    uint16_t Serial;
    uint16_t Build;
    uint8_t Flags; // data byte 7 of the module-type answer
    std::vector<uint8_t> Memory;
    // Slots 1 to 12 as the sub-address frames set them; 0xFF until then.
    std::array<uint8_t, 12> SubAddresses{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The groups of slots (1-4, 5-8, 9-12) that sub-address frames have set.
    std::array<bool, 3> SubAddressGroupsSet{};

    // The program bits of its status frames (bits 0-1 the active program, 2 alarm 1 on, 3 alarm 1
    // in its group, 4 alarm 2 on, 5 alarm 2 in its group, 6 sunrise steps on, 7 sunset steps on):
    // those a test sets, else those of the program-status byte at ProgramStatusAddress of its
    // memory with ActiveProgram, as a module answers from what it keeps; none of either gives 0.
    std::optional<uint8_t> ProgramBits;
    int ProgramStatusAddress = -1;
    uint8_t ActiveProgram = 1;
    uint8_t ReportedProgramBits() const
    {
        if (ProgramBits)
            return *ProgramBits;
        if (ProgramStatusAddress < 0)
            return 0;
        // The stored byte: bit 0 alarm 1 on, 1 alarm 1 in its group, 2 and 3 alarm 2, 4 sunrise, 5 sunset.
        return uint8_t((Byte(ProgramStatusAddress) & 0x3F) << 2 | (ActiveProgram & 0x03));
    }

    // The memory byte, or 0xFF beyond the image.
    uint8_t Byte(int addr) const { return addr >= 0 && addr < int(Memory.size()) ? Memory[std::size_t(addr)] : 0xFF; }
    void SetByte(int addr, uint8_t value)
    {
        if (addr >= 0 && addr < int(Memory.size()))
            Memory[std::size_t(addr)] = value;
    }

    // The answer to a module-type request: 0xFF, type, serial (high, low), 0, build (high, low),
    // flags.
    virtual Quorix::TPacket ModuleTypeFrame() const
    {
        return FrameFromModule({0xFF, uint8_t(Type), uint8_t(Serial >> 8), uint8_t(Serial), 0x00, uint8_t(Build >> 8),
                                uint8_t(Build), Flags});
    }
    // What the module sends when it is asked for its status; nothing by default.
    virtual std::vector<Quorix::TPacket> StatusFrames() const { return {}; }

    // The frames the module answers to a request to its address; requests it does not know get
    // none.
    std::vector<Quorix::TPacket> Answer(const Quorix::TPacket& request)
    {
        namespace Cmd = Quorix::Cmd;
        std::vector<Quorix::TPacket> answers;
        if (!request.HasCommand())
            return answers;
        const int size = request.DataSize();
        const int addr = size >= 3 ? request.Data(1) << 8 | request.Data(2) : -1;
        switch (const uint8_t command = request.Command()) {
        case Cmd::WriteMemory:
            if (size < 4)
                break;
            SetByte(addr, request.Data(3));
            [[fallthrough]];
        case Cmd::ReadMemory:
            if (size >= 3)
                answers.push_back(ByteFrame(addr));
            break;
        case Cmd::WriteMemoryBlock:
            if (size < 7)
                break;
            for (int i = 0; i < 4; ++i)
                SetByte(addr + i, request.Data(3 + i));
            [[fallthrough]];
        case Cmd::ReadMemoryBlock:
            if (size >= 3)
                answers.push_back(BlockFrame(addr));
            break;
        case Cmd::MemoryDump:
            for (int a = 0; a < int(Memory.size()); a += 4)
                answers.push_back(BlockFrame(a));
            break;
        case Cmd::StatusRequest:
            answers = StatusFrames();
            break;
        case Cmd::ButtonStatus:
            // A press simulated by the Operate window comes back as the module's own, as if its
            // button had been pressed: the detector then sees it.
            answers.push_back(request);
            break;
        case Cmd::WriteAddress:
            // Type and present serial number name the module; it answers from its new address.
            if (size >= 7 && IsAddressed(request)) {
                Address = request.Data(4);
                Serial = uint16_t(request.Data(5) << 8 | request.Data(6));
                answers.push_back(ModuleTypeFrame());
                // Its sub-addresses follow its type: those written just before its address were
                // confirmed while the program held the module undetected and let its frames pass.
                for (int group = 0; group < int(SubAddressGroupsSet.size()); ++group)
                    if (SubAddressGroupsSet[std::size_t(group)])
                        answers.push_back(SubAddressFrame(group));
            }
            break;
        case Cmd::WriteSubaddress:
        case Cmd::WriteSubaddress2:
        case Cmd::WriteSubaddress3:
            if (size >= 8 && IsAddressed(request)) {
                const int group = command - Cmd::WriteSubaddress;
                for (int i = 0; i < 4; ++i)
                    SubAddresses[std::size_t(4 * group + i)] = request.Data(4 + i);
                SubAddressGroupsSet[std::size_t(group)] = true;
                answers.push_back(SubAddressFrame(group));
            }
            break;
        default:
            AnswerCommand(request, answers);
            break;
        }
        return answers;
    }

    Quorix::TPacket ByteFrame(int addr) const
    {
        return FrameFromModule({Quorix::Cmd::MemoryData, uint8_t(addr >> 8), uint8_t(addr), Byte(addr)});
    }
    // The module subtype frame of a group of sub-address slots: 0xB0 for slots 1-4, 0xA7 for
    // 5-8, 0xA6 for 9-12. A module confirms the sub-addresses it is given with it.
    Quorix::TPacket SubAddressFrame(int group) const
    {
        namespace Cmd = Quorix::Cmd;
        const uint8_t command = group == 0   ? Cmd::ModuleSubtype
                                : group == 1 ? Cmd::ModuleSubtype2
                                             : Cmd::ModuleSubtype3;
        const auto slot = [&](int i) { return SubAddresses[std::size_t(4 * group + i)]; };
        return SubtypeFrameOf(command, {slot(0), slot(1), slot(2), slot(3)});
    }
    Quorix::TPacket BlockFrame(int addr) const
    {
        return FrameFromModule({Quorix::Cmd::MemoryBlock, uint8_t(addr >> 8), uint8_t(addr), Byte(addr), Byte(addr + 1),
                                Byte(addr + 2), Byte(addr + 3)});
    }

protected:
    // A module subtype frame: the command, type, serial and four slots' addresses.
    Quorix::TPacket SubtypeFrameOf(uint8_t command, const std::array<uint8_t, 4>& slots) const
    {
        return FrameFromModule({command, uint8_t(Type), uint8_t(Serial >> 8), uint8_t(Serial), slots[0], slots[1],
                                slots[2], slots[3]});
    }

    // The family's commands: appends its answers; nothing for a command it does not know.
    virtual void AnswerCommand(const Quorix::TPacket&, std::vector<Quorix::TPacket>&) {}

    // A frame from the module's main address at low priority.
    Quorix::TPacket FrameFromModule(std::vector<uint8_t> data) const
    {
        return Frame(Quorix::TPriority::yqLow, Address, std::move(data));
    }

private:
    bool IsAddressed(const Quorix::TPacket& request) const
    {
        return request.Data(1) == uint8_t(Type) && (request.Data(2) << 8 | request.Data(3)) == Serial;
    }
};

} // namespace QuorixTest
