#pragma once

#include "Quorix/Commands/Commands.h"
#include "Quorix/Enums.h"
#include "support/PacketHelpers.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTime>

#include <array>
#include <optional>
#include <vector>

namespace QuorixTest {

// What a force command leaves an output in: forced on ("Forced on"), forced off ("Forced off"), or
// neither after the cancel of its force. Blinds are forced down by "Forced on" and up by "Forced off".
enum class TForced : uint8_t { fNone, fOn, fOff };

inline bool IsForceCommand(uint8_t command)
{
    namespace Cmd = Quorix::Cmd;
    return command == Cmd::ForcedOn || command == Cmd::CancelForcedOn || command == Cmd::ForcedOff ||
           command == Cmd::CancelForcedOff;
}

// The force of an output after the force command.
inline TForced ForcedBy(uint8_t command, TForced forced)
{
    namespace Cmd = Quorix::Cmd;
    switch (command) {
    case Cmd::ForcedOn: return TForced::fOn;
    case Cmd::ForcedOff: return TForced::fOff;
    case Cmd::CancelForcedOn: return forced == TForced::fOn ? TForced::fNone : forced;
    case Cmd::CancelForcedOff: return forced == TForced::fOff ? TForced::fNone : forced;
    default: return forced;
    }
}

// An output of a family that takes force commands after a command: a force command holds it in its
// forced state (on or off) and the cancel of its force lets it go where it is; any other command
// puts it at value, unless a force holds it.
template <typename T>
void TakeOutputCommand(uint8_t command, TForced& forced, T& output, const T& value, const T& on, const T& off)
{
    if (!IsForceCommand(command)) {
        if (forced == TForced::fNone)
            output = value;
        return;
    }
    forced = ForcedBy(command, forced);
    if (forced != TForced::fNone)
        output = forced == TForced::fOn ? on : off;
}

// The channel state (data 2 of a relay's or a variable dimmer's status) of an output's force.
inline uint8_t ChannelStateOf(TForced forced)
{
    using Quorix::TChannelState;
    return uint8_t(forced == TForced::fOn    ? TChannelState::csForcedOn
                   : forced == TForced::fOff ? TChannelState::csDisabled
                                             : TChannelState::csNormal);
}

// One module on the simulated bus: its identity, its memory and what it answers. The base
// answers a module-type request, the memory protocol (byte, block and dump reads, byte and block
// writes, which it applies), status requests (with its StatusFrames), the changes of its address,
// sub-addresses and serial number, and echoes a button status sent to it. It takes the commands
// that put settings into effect, and reports what they set where its family's status frames carry
// program bits: "Select program" [0xB3, program], "Set alarm clock" [0xC3, number, wake-up hour,
// minute, bed-time hour, minute, on] to its address (the alarm leaves its group) or to address 0
// (see Hear), "Enable/disable sunrise/sunset" [0xAE, 0xFF, bit 0 sunrise, bit 1 sunset]; each is
// answered with its status frames. A "Clock request" (0xD7) is answered with its clock: "Realtime
// clock status" [0xD8, weekday (0 Monday), hour, minute], "Date" [0xB7, day, month, year high, low]
// and "Daylight savings status" [0xAF, on] as it keeps it. A model family adds its status frames
// and channel commands in a subclass (SimulatedRelays.h is one).
class TSimulatedModule
{
public:
    TSimulatedModule(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build, uint8_t flags,
                     std::vector<uint8_t> memory)
        : Type(type), Address(address), Serial(serial), Build(build), Flags(flags), Memory(std::move(memory))
    {
        FClockRunning.start();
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
    // those a test sets, else ActiveProgram with the switches of the program-status bytes at
    // ProgramStatusAddresses of its memory, as a module answers from what it keeps (a module without
    // such a byte keeps them apart, all off at first). The commands above change them (and every
    // copy of that byte: a module with one per output, such as a blind module, keeps them alike).
    std::optional<uint8_t> ProgramBits;
    std::vector<int> ProgramStatusAddresses;
    uint8_t ActiveProgram = 1;
    uint8_t ReportedProgramBits() const
    {
        if (ProgramBits)
            return *ProgramBits;
        // The stored byte: bit 0 alarm 1 on, 1 alarm 1 in its group, 2 and 3 alarm 2, 4 sunrise, 5 sunset.
        const uint8_t switches = KeepsProgramStatus() ? Byte(ProgramStatusAddresses.front()) : FSwitches;
        return uint8_t((switches & 0x3F) << 2 | (ActiveProgram & 0x03));
    }
    bool KeepsProgramStatus() const { return !ProgramStatusAddresses.empty(); }
    // The data byte of its module status (0xED) that carries its program bits, for the families
    // whose status frames have no place of their own for them (ProgramStatusFrames); -1: none.
    int ProgramBitsByte = -1;

    // The alarm clocks as the last "Set alarm clock" of each left them (invalid times before).
    struct TAlarmClock
    {
        QTime WakeUp;
        QTime BedTime;
    };
    std::array<TAlarmClock, 2> AlarmClocks{};

    // Its clock: the time it started at first, then as the date and time frames (to address 0) set it.
    QDateTime Clock() const { return FClockSetTo.addMSecs(FClockRunning.elapsed()); }
    // Daylight saving as it keeps it: in bit 6 of its program-status bytes where it has them, else
    // apart (on, as the factory sets it). The daylight savings frame to address 0 sets it.
    bool DaylightSavings() const
    {
        return KeepsProgramStatus() ? (Byte(ProgramStatusAddresses.front()) & DaylightSavingBit) != 0
                                    : FDaylightSavings;
    }
    void SetDaylightSavings(bool on)
    {
        if (!KeepsProgramStatus()) {
            FDaylightSavings = on;
            return;
        }
        SetProgramStatus(on ? DaylightSavingBit : 0, DaylightSavingBit);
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
        case Cmd::SelectProgram:
            // A longer frame is a family's own (a blind's mode).
            if (size != 2) {
                AnswerCommand(request, answers);
                break;
            }
            RunProgramBits(request.Data(1), ProgramBitsActive);
            answers = StatusFrames();
            break;
        case Cmd::SetAlarmClock:
            JoinHeldGroups();
            if (TakeAlarmClock(request, false))
                answers = StatusFrames();
            break;
        case Cmd::EnableSunriseSunset:
            JoinHeldGroups();
            if (size < 3)
                break;
            RunProgramBits(uint8_t(request.Data(2) << 6), ProgramBitsSun);
            answers = StatusFrames();
            break;
        case Cmd::ClockRequest:
            answers = ClockFrames();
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

    // A frame on the bus that is not its own to answer: one to address 0, which every module hears
    // and none answers, or one to another module. A group's alarm clock (to address 0): a module in
    // that alarm's group takes it. One that keeps no program-status byte and is not in the group
    // cannot tell from the clock's address whether it is to join: it holds the clock, and joins
    // with it when its own settings follow (an alarm clock or the sunrise and sunset switches sent
    // to it, as a write puts a module's settings into effect) before any frame to another module.
    // The date and time (0xD8, 0xB7, 0xAF) set its clock.
    void Hear(const Quorix::TPacket& frame)
    {
        namespace Cmd = Quorix::Cmd;
        if (!frame.HasCommand())
            return;
        if (frame.Address() != 0) {
            if (frame.Address() != Address)
                FHeldGroupAlarms = {};
            return;
        }
        const int size = frame.DataSize();
        const QDateTime clock = Clock();
        switch (frame.Command()) {
        case Cmd::SetAlarmClock:
            HearGroupAlarm(frame);
            break;
        case Cmd::RealtimeClockStatus:
            if (size >= 4)
                SetClock(QDateTime(clock.date(), QTime(frame.Data(2), frame.Data(3))));
            break;
        case Cmd::Date:
            if (size >= 5)
                SetClock(QDateTime(QDate(frame.Data(3) << 8 | frame.Data(4), frame.Data(2), frame.Data(1)),
                                   clock.time()));
            break;
        case Cmd::DaylightSavingsStatus:
            if (size >= 2)
                SetDaylightSavings(frame.Data(1) != 0);
            break;
        default:
            break;
        }
    }

    // The answer to a clock request.
    std::vector<Quorix::TPacket> ClockFrames() const
    {
        namespace Cmd = Quorix::Cmd;
        const QDateTime clock = Clock();
        const QDate date = clock.date();
        return {FrameFromModule({Cmd::RealtimeClockStatus, uint8_t(date.dayOfWeek() - 1), uint8_t(clock.time().hour()),
                                 uint8_t(clock.time().minute())}),
                FrameFromModule({Cmd::Date, uint8_t(date.day()), uint8_t(date.month()), uint8_t(date.year() >> 8),
                                 uint8_t(date.year())}),
                FrameFromModule({Cmd::DaylightSavingsStatus, uint8_t(DaylightSavings() ? 1 : 0)})};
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
    // Its module status with nothing but its program bits, at ProgramBitsByte; none without that
    // byte.
    std::vector<Quorix::TPacket> ProgramStatusFrames() const
    {
        if (ProgramBitsByte < 1 || ProgramBitsByte > 7)
            return {};
        std::vector<uint8_t> data(8, 0);
        data[0] = Quorix::Cmd::InputSwitchStatus;
        data[std::size_t(ProgramBitsByte)] = ReportedProgramBits();
        return {FrameFromModule(data)};
    }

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
    // Program bits by what they are.
    static constexpr uint8_t ProgramBitsActive = 0x03;
    static constexpr uint8_t ProgramBitsSun = 0xC0;
    // Daylight saving in the program-status byte.
    static constexpr uint8_t DaylightSavingBit = 0x40;

    bool IsAddressed(const Quorix::TPacket& request) const
    {
        return request.Data(1) == uint8_t(Type) && (request.Data(2) << 8 | request.Data(3)) == Serial;
    }

    // From now on it runs the program bits of mask as bits has them: a test's bits change, else
    // the active program and the switches where it keeps them.
    void RunProgramBits(uint8_t bits, uint8_t mask)
    {
        const auto running = uint8_t((ReportedProgramBits() & ~mask) | (bits & mask));
        if (ProgramBits) {
            ProgramBits = running;
            return;
        }
        ActiveProgram = running & ProgramBitsActive;
        const auto switches = uint8_t(running >> 2);
        if (KeepsProgramStatus())
            SetProgramStatus(switches, 0x3F);
        else
            FSwitches = switches;
    }

    // The bits of mask as bits has them, in every copy of its program-status byte.
    void SetProgramStatus(uint8_t bits, uint8_t mask)
    {
        for (const int address : ProgramStatusAddresses)
            SetByte(address, uint8_t((Byte(address) & ~mask) | (bits & mask)));
    }

    // The alarm clock's number (1 or 2); 0 for a frame too short or of another number.
    static int AlarmNumberOf(const Quorix::TPacket& request)
    {
        const int number = request.DataSize() >= 7 ? request.Data(1) : 0;
        return number == 1 || number == 2 ? number : 0;
    }
    // The bit of the alarm's group in the program bits.
    static uint8_t InGroupBit(int number) { return number == 1 ? 0x08 : 0x20; }

    // The alarm clock to its address, or to its group (address 0); false when it is not taken.
    bool TakeAlarmClock(const Quorix::TPacket& request, bool group)
    {
        const int number = AlarmNumberOf(request);
        if (number == 0)
            return false;
        const auto inGroup = InGroupBit(number);
        const auto on = uint8_t(inGroup >> 1);
        AlarmClocks[std::size_t(number - 1)] = {QTime(request.Data(2), request.Data(3)),
                                                QTime(request.Data(4), request.Data(5))};
        RunProgramBits(uint8_t((request.Data(6) ? on : 0) | (group ? inGroup : 0)), uint8_t(on | inGroup));
        return true;
    }

    // A group's alarm clock: taken by a member, held by a module that keeps no program-status
    // byte (see Hear).
    void HearGroupAlarm(const Quorix::TPacket& broadcast)
    {
        const int number = AlarmNumberOf(broadcast);
        if (number == 0)
            return;
        if (ReportedProgramBits() & InGroupBit(number))
            TakeAlarmClock(broadcast, true);
        else if (!KeepsProgramStatus())
            FHeldGroupAlarms[std::size_t(number - 1)] = broadcast;
    }

    // Its own settings follow the group alarm clocks it holds: it joins their groups.
    void JoinHeldGroups()
    {
        for (std::optional<Quorix::TPacket>& held : FHeldGroupAlarms)
            if (held) {
                TakeAlarmClock(*held, true);
                held.reset();
            }
    }

    void SetClock(const QDateTime& time)
    {
        if (!time.isValid())
            return;
        FClockSetTo = time;
        FClockRunning.restart();
    }

    uint8_t FSwitches = 0;
    bool FDaylightSavings = true;
    // The group alarm clocks (alarm 1, alarm 2) it holds until its own settings follow.
    std::array<std::optional<Quorix::TPacket>, 2> FHeldGroupAlarms;
    QDateTime FClockSetTo = QDateTime::currentDateTime();
    QElapsedTimer FClockRunning;
};

} // namespace QuorixTest
