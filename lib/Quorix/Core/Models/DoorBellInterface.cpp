/*
 * Builds the channels of a door-bell and motion module, turns its status frames into channel and
 * program state, and converts its settings to and from a 512-byte memory image. The constructor
 * adds the channels in index order and then lays index ranges over them, and the captions, program
 * steps and both image directions work through those ranges. Incoming frames take two paths: each
 * channel picks its own bit out of the data bytes, while the module takes the program state and
 * the motion test mode. The program switches have no place in the image, so they are tracked apart
 * by comparing the current set with the last reported one.
 */
#include "Quorix/Core/Models/DoorBellInterface.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Utils/Numbers.h"

namespace Quorix {

namespace {

// The memory image of the door-bell and motion interface module.
constexpr int32_t Q47VirtualCaptions = 0;
constexpr int Q47VirtualCaptionSize = 16;
// One byte per virtual button, at 32 and 33, right behind the two 16-byte captions that fill 0 to
// 31.
constexpr int32_t Q47VirtualReactionTimes = 32;
// Per motion channel, 4 bytes apart: reaction time, (unused), timeout, flags.
constexpr int32_t Q47Motion = 34;
// Follows the second motion record, which occupies 38 to 41. It is written as 0 and not read back.
constexpr int32_t Q47Zero = 42;
constexpr int32_t Q47Alarms = 44;
constexpr int32_t Q47Reserved = 245;
constexpr int32_t Q47ReservedLast = 255;
constexpr int Q47CaptionSize = 64;
constexpr int Q47MotionCaptionSize = 64;

// The module status (0xED): data 4 the program state with the alarms' global flags, bit 7 of
// data 5 the motion test mode.
constexpr int Q47ProgramByte = 4;
constexpr int Q47TestModeByte = 5;

QString Q47MotionCaption(int number)
{
    return QStringLiteral("Motion") + QLatin1Char(' ') + QString::number(number);
}

} // namespace

// ---- TQ47GenericChannel ------------------------------------------------------------------------

TQ47GenericChannel::TQ47GenericChannel(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chQ47Generic)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
    SetOptions({});
}

// A channel counts as disabled for the base class's reasons or because its reaction time is 255.
// The second test applies to bell and door inputs too, but the image loads a reaction time into
// the virtual buttons alone.
bool TQ47GenericChannel::GetDisabled() const
{
    return TChannel::GetDisabled() || FReactionTime == DisabledReactionTime;
}

void TQ47GenericChannel::TranslatePacket(const TPacket& packet)
{
    // The base class sees each packet first, including those the address test below drops.
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Address() != Address())
        return;
    if (packet.Command() == Cmd::ButtonStatus) {
        // Data 1, 2 and 3 are read below, so the frame needs at least four bytes.
        TModule::CheckDataSize(packet, 4);
        // In this order: a later byte with the bit wins.
        if (IsBitSet(packet.Data(1), Id()))
            FButtonStatus = TPushButtonStatus::bsPressed;
        // Each byte is a bit mask over channel ids. With id 4, data 1 = 0x04 and data 3 = 0x04
        // ends as long pressed, and a frame without the bit in any of the three leaves the state
        // unchanged.
        if (IsBitSet(packet.Data(2), Id()))
            FButtonStatus = TPushButtonStatus::bsReleased;
        if (IsBitSet(packet.Data(3), Id()))
            FButtonStatus = TPushButtonStatus::bsLongPressed;
    } else if (packet.Command() == Cmd::InputSwitchStatus) {
        TModule::CheckDataSize(packet, 6);
        // Unlike the button frame, this one carries the current level, so a clear bit means
        // released. A long press reported earlier becomes plain pressed or released here.
        FButtonStatus = IsBitSet(packet.Data(1), Id()) ? TPushButtonStatus::bsPressed : TPushButtonStatus::bsReleased;
        FLocked = IsBitSet(packet.Data(2), Id());
        // The bit is inverted: set means the program steps are off. For id 4, data 5 = 0x04
        // disables them.
        FProgramStepsEnabled = !IsBitSet(packet.Data(5), Id());
    } else {
        // Other commands must not reach the notification at the end.
        return;
    }
    NotifyStatusChanged();
}

// The button state is left alone because it is reported by the module and is not a setting.
void TQ47GenericChannel::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    FLocked = false;
    FProgramStepsEnabled = true;
    FReactionTime = 0;
}

// ---- TQ47PirChannel ----------------------------------------------------------------------------

void TQ47PirChannel::HandleButtonStatusV2(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    SetPirStatus(IsBitSet(packet.Data(1), Id()) ? TPirStatus::psPressed : TPirStatus::psReleased);
    // A local channel keeps its present lock state, whatever the frame says about it.
    if (!Options().Contains(TChannelOption::coLocal))
        SetLocked(IsBitSet(packet.Data(2), Id()));
    SetProgramStepsEnabled(!IsBitSet(packet.Data(3), Id()));
    NotifyStatusChanged();
}

// ---- TKMQ47 ------------------------------------------------------------------------------------

TKMQ47::TKMQ47() : TModule(TModuleType::KMQ47)
{
    SetCaptionSize(Q47CaptionSize);
    SetDynamicAddress(true);
    // The hub has to be added first: it takes index 0, which puts channel i at index i for the
    // ranges built further down.
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
    // Channel i (1 to 8) has the id 1 shl (i - 1) and the number i.
    const auto setup = [](int i, TChannelOptions options, int captionSize) {
        // For example, the first bell has i = 3, so its id is 4 and its index 3. The action limit
        // is shared by the whole module and is not a quota per channel.
        return TChannelSetup{.Id = ChannelBit(i - 1), .ChannelIdx = i, .Options = options,
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit, .CaptionSize = captionSize};
    };
    for (int i = 1; i <= 2; ++i)
        AddChannel<TQ47PirChannel>(*this, setup(i, {}, Q47MotionCaptionSize));
    for (int i = 3; i <= 6; ++i)
        AddChannel<TQ47GenericChannel>(*this, setup(i, {}, Q47VirtualCaptionSize));
    for (int i = 7; i <= 8; ++i)
        AddChannel<TQ47GenericChannel>(*this, setup(i, VirtualChannelOptions, Q47VirtualCaptionSize));
    // The two numbers are the first and last channel index, both included, so these ranges have to
    // follow the loops above.
    FPirChannels = std::make_unique<TSubChannels<TQ47PirChannel>>(Channels(), 1, 2);
    FBellChannels = std::make_unique<TSubChannels<TQ47GenericChannel>>(Channels(), 3, 4);
    FDoorChannels = std::make_unique<TSubChannels<TQ47GenericChannel>>(Channels(), 5, 6);
    FVirtualChannels = std::make_unique<TSubChannels<TQ47GenericChannel>>(Channels(), 7, 8);
    // Overlaps the bell and door ranges on purpose: the alarm program steps lock and unlock the
    // four inputs as one group.
    FBellDoorChannels = std::make_unique<TSubChannels<TChannel>>(Channels(), 3, 6);
    TProgramStepGroup& group = FPrograms.ProgramStepGroup();
    group.Add(TProgramStepTypeName::pstnSensor, TProgramStepActionType::psatUnlockLock, *FPirChannels);
    group.Add(TProgramStepTypeName::pstnAlarms, TProgramStepActionType::psatUnlockLock, *FBellDoorChannels);
    group.Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *FVirtualChannels);
    // Comes last because it reaches the channels through the ranges created above.
    SetFactoryCaptions();
}

void TKMQ47::SetFactoryCaptions()
{
    for (int i = 0; i < 2; ++i) {
        // Sub-indices start at 0 and caption numbers at 1, so sub-index 0 of the doors, channel 5,
        // becomes "Door 1".
        FPirChannels->GetChannelBySubIdx(i)->InitCaption(Q47MotionCaption(i + 1));
        InitNumberedCaption(*FBellChannels->GetChannelBySubIdx(i), QStringLiteral("Bell %d"), i + 1);
        InitNumberedCaption(*FDoorChannels->GetChannelBySubIdx(i), QStringLiteral("Door %d"), i + 1);
        InitNumberedCaption(*FVirtualChannels->GetChannelBySubIdx(i), QStringLiteral("Virtual button %d"), i + 1);
    }
}

void TKMQ47::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMQ47::DoTranslatePacket(const TPacket& packet)
{
    TModule::DoTranslatePacket(packet);
    if (packet.Command() != Cmd::InputSwitchStatus)
        return;
    // The highest byte read is data 5, so six bytes are required before anything is taken from the
    // frame.
    CheckDataSize(packet, Q47TestModeByte + 1);
    SetProgramStatusBitsWithAlarmGroups(*this, packet.Data(Q47ProgramByte));
    // The test mode is looked up on each frame. If the module has none of this type, the flag is
    // ignored.
    if (TTestMode* mode = FindTestMode(TestModes(), TTestModeType::tmPIR))
        mode->Enabled = (packet.Data(Q47TestModeByte) & 0x80) != 0;
}

void TKMQ47::WriteProtect()
{
    Memory().WriteProtect(Q47Reserved, Q47ReservedLast, true);
}

void TKMQ47::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    // Repeated after the base defaults so that names changed by the user return to the numbered
    // ones.
    SetFactoryCaptions();
}

void TKMQ47::DoSerialize(int targetBuild)
{
    TModule::DoSerialize(targetBuild);
    TModuleMemory& memory = Memory();
    for (int i = 0; i < 2; ++i) {
        const TQ47GenericChannel& button = *FVirtualChannels->GetChannelBySubIdx(i);
        memory.WriteString(button.GetCaption(), Q47VirtualCaptions + Q47VirtualCaptionSize * i, Q47VirtualCaptionSize, 0);
        memory.SetData(Q47VirtualReactionTimes + i, button.ReactionTime());
        const TPirParamArray& motion = FPirChannels->GetChannelBySubIdx(i)->PirParams().GetParameter();
        // The second detector starts at 38: reaction time at 38, timeout at 40, flags at 41. The
        // byte at 39 is left untouched.
        const int32_t address = Q47Motion + 4 * i;
        memory.SetData(address, GetByte0(motion.ReactionTime()));
        memory.SetData(address + 2, GetByte0(motion.Timeout()));
        memory.SetData(address + 3, motion.GetFlags());
    }
    memory.SetData(Q47Zero, 0);
    // The rest of the image from 44 on is handled by a shared writer. DoDeserialize must call the
    // matching reader with the same address.
    WriteMotionModuleRun(*this, Q47Alarms);
}

void TKMQ47::DoDeserialize(int targetBuild)
{
    TModule::DoDeserialize(targetBuild);
    const TModuleMemory& memory = Memory();
    for (int i = 0; i < 2; ++i) {
        TQ47GenericChannel& button = *FVirtualChannels->GetChannelBySubIdx(i);
        // A field the module never had written keeps the name.
        const QString caption =
            memory.ReadString(Q47VirtualCaptions + Q47VirtualCaptionSize * i, Q47VirtualCaptionSize, button.GetCaption());
        if (!caption.isEmpty())
            button.InitCaption(caption);
        // A stored 255 makes the button report itself as disabled through GetDisabled.
        button.SetReactionTime(memory.Data(Q47VirtualReactionTimes + i));
        TPirParamArray& motion = FPirChannels->GetChannelBySubIdx(i)->PirParams().GetParameter();
        const int32_t address = Q47Motion + 4 * i;
        motion.SetReactionTime(memory.Data(address));
        motion.SetTimeout(memory.Data(address + 2));
        motion.SetFlags(memory.Data(address + 3));
    }
    ReadMotionModuleRun(*this, Q47Alarms);
    // The image has no place for the switches: a model just read has none of the user's to write.
    FPrograms.SetReportedSwitches(FPrograms.Switches());
}

bool TKMQ47::HasUnsentSettings() const
{
    // Compares with the set recorded at the last read or send, so switching something on and back
    // off again leaves nothing to send.
    return FPrograms.Switches() != FPrograms.ReportedSwitches();
}

void TKMQ47::SettingsSent()
{
    // Makes the current switches the new reference, after which HasUnsentSettings returns false
    // until one changes.
    FPrograms.SetReportedSwitches(FPrograms.Switches());
}

} // namespace Quorix
