/*
 * Models the two RF receiver modules and converts their settings to and from the module's memory
 * map. Each constructor adds the hub first and then the button channels, because the hub lookup
 * takes channel 0 and the channel views start at index 1. Incoming frames update button states,
 * locks, learned transmitters or the learn mode and then notify listeners. Outgoing learn commands
 * only ask the module to act; the state held here changes when the module reports back.
 * Serializing and deserializing use the same address constants, so a change to one side needs the
 * matching change on the other.
 */
#include "Quorix/Core/Models/Receivers.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <QStringList>

#include <algorithm>

namespace Quorix {

namespace {

constexpr int RFReceiverCount = 4;
// Up to this build the program steps may use the memory behind address 703. The 192 bytes from 512
// to 703 hold 32 steps of 6 bytes, whereas 42 such steps need 252 bytes and reach 763, across the
// caption at 704.
constexpr int RFLastLongBuild = 0x1408;
constexpr int32_t RFCaptionStride = 16;
constexpr int32_t RFResponseTimes = 64;
constexpr int32_t RFReserved = 68;
constexpr int32_t RFStepsDisabled = 69;
constexpr int32_t RFLocked = 70;
constexpr int32_t RFProgramStatus = 71;
constexpr int32_t RFAlarm1 = 72;
constexpr int32_t RFAlarm2 = 76;
// A slot holds one info byte, 4 code bytes and 11 name characters, 16 bytes in all. Ten slots fill
// 80 to 239 and so end below the terminator at 243.
constexpr int32_t RFTransmitterSlots = 80;
constexpr int32_t RFSlotSize = 16;
constexpr int RFNameSize = TRFTransmitter::NameSize;
constexpr uint8_t RFEmptySlot = 0xFF;
constexpr int32_t RFTerminator = 243;
constexpr int32_t RFZeroWord = 244;
constexpr int32_t RFLayer = 246;
constexpr int32_t RFFeedbackNormal = 248;
constexpr int32_t RFFeedbackTypes = 249; // pftNormal, pftSlow, pftFast
constexpr int32_t RFFixedByte = 252;
constexpr uint8_t RFFixedValue = 30;
constexpr int32_t RFMainAddress = 253;
constexpr int32_t RFSerial = 254;
constexpr int32_t RFSolarCalendar = 256;
constexpr int32_t RFModuleActions = 308;
constexpr int32_t RFProgramSteps = 512;
constexpr int32_t RFCaption = 704;
// The position in this array is the offset from RFFeedbackTypes: normal at 249, slow at 250, fast
// at 251. Reordering it changes the meaning of stored memory.
constexpr TFeedbackType RFFeedbackTypeOrder[] = {TFeedbackType::pftNormal, TFeedbackType::pftSlow, TFeedbackType::pftFast};
constexpr int RFProgramBitsByte = 6;

// The 8-channel receiver.
constexpr int32_t Q45FirmwareFrom = 138;
constexpr int32_t Q45FirmwareTo = 146;
constexpr int32_t Q45Terminator = 248;
constexpr int32_t Q45ProtectedFrom = 249;
constexpr int32_t Q45ProtectedTo = 255;
// The 74 program steps from 512 on take 444 bytes at 6 bytes each and end at 955, directly below
// this address. A zero word, the layer at 958 and the 64-character caption from 960 then fill the
// memory up to 1023.
constexpr int32_t Q45Tail = 956;
constexpr int Q45LearnByte = 7;
constexpr uint8_t Q45ExitLearning = 9;
constexpr uint8_t Q45Erase = 10;

// Relies on RFAddHub having run before the other channels were added. A different channel type at
// index 0 makes the reference cast throw std::bad_cast.
THub& RFHubOf(const TModule& module)
{
    return dynamic_cast<THub&>(*module.Channels().Item(0));
}

// The hub has id 0, so it owns no bit in the status masks that the button channels are matched
// against.
void RFAddHub(TModule& module, int limit)
{
    AddChannel<THub>(module, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                              .LimitType = TActionLimitType::altModule, .Limit = limit});
}

QString ReceiverCaptionFormat()
{
    return QStringLiteral("Channel %d");
}

} // namespace

// ---- TRFReceiver -------------------------------------------------------------------------------

TRFReceiver::TRFReceiver(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chReceiver)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
}

void TRFReceiver::SetStatus(TPushButtonStatus value)
{
    // A repeated status frame with the same state ends here, so listeners hear of changes only.
    if (value == FStatus)
        return;
    FStatus = value;
    NotifyStatusChanged();
}

void TRFReceiver::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Address() != Address())
        return;
    // Data 1, 2 and 3 are bit masks, one bit per receiver. With id 0x04, data 1 = 0x00 and data 2
    // = 0x04 give bsReleased; if none of the three masks holds the bit, the status stays as it
    // was.
    if (packet.Command() == Cmd::ButtonStatus) {
        TModule::CheckDataSize(packet, 4);
        if (IsBitSet(packet.Data(1), Id()))
            SetStatus(TPushButtonStatus::bsPressed);
        else if (IsBitSet(packet.Data(2), Id()))
            SetStatus(TPushButtonStatus::bsReleased);
        else if (IsBitSet(packet.Data(3), Id()))
            SetStatus(TPushButtonStatus::bsLongPressed);
    } else if (packet.Command() == Cmd::RFRcvStatus) {
        TModule::CheckDataSize(packet, 6);
        FLocked = IsBitSet(packet.Data(4), Id());
        // The mask in data 5 marks disabled program steps, hence the negation: for id 0x02, a
        // value of 0x02 disables them and 0x00 enables them.
        FProgramStepsEnabled = !IsBitSet(packet.Data(5), Id());
        // Unlike SetStatus, this notifies on every receiver status frame, even when lock and
        // program steps are unchanged.
        NotifyStatusChanged();
    }
}

// ---- Transmitters ------------------------------------------------------------------------------

uint8_t TRFTransmitterCode::Data(int idx) const
{
    // The test runs on the signed index, so -1 is rejected before the cast could turn it into a
    // huge offset.
    if (idx < 0 || idx >= Count())
        RaiseListIndexError(idx);
    return FData[std::size_t(idx)];
}

void TRFTransmitterCode::SetData(int idx, uint8_t value)
{
    if (idx < 0 || idx >= Count())
        RaiseListIndexError(idx);
    FData[std::size_t(idx)] = value;
}

QString TRFTransmitterCode::ToString() const
{
    QStringList bytes;
    // The field width of 2 with a zero as filler keeps leading zeros: the byte 0x0A becomes "0A".
    for (uint8_t b : FData)
        bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(QLatin1Char(','));
}

TRFTransmitter::TRFTransmitter() : FName(QStringLiteral("Noname")) {}

// The name is left out, so renaming a transmitter does not make it a different one.
bool TRFTransmitter::Equals(const TRFTransmitter& transmitter) const
{
    return FInfo == transmitter.FInfo && FCode.Equals(transmitter.FCode);
}

// ---- TKMQ26 ------------------------------------------------------------------------------------

TKMQ26::TKMQ26() : TModule(TModuleType::KMQ26), TProgramsAndTime(ProgramSteps)
{
    SetDynamicAddress(true);
    // This limit is what makes CanAdd refuse an eleventh transmitter in HandleTransmitterLearned.
    FTransmitters.SetLimit(MaxTransmitters);
    RFAddHub(*this, ActionLimit);
    for (int i = 0; i < RFReceiverCount; ++i) {
        TRFReceiver* receiver = AddChannel<TRFReceiver>(
            *this, {.Id = ChannelBit(i), .ChannelIdx = i + 1, .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        receiver->SetHasFeedback(true);
        InitNumberedCaption(*receiver, ReceiverCaptionFormat(), i + 1);
    }
    // The view covers channels 1 to 4 and leaves out the hub. It has to exist before the next
    // line, which dereferences it for the input steps.
    FReceivers = std::make_unique<TRFReceivers>(Channels(), 1, RFReceiverCount);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *FReceivers);
}

THub& TKMQ26::Hub() const
{
    return RFHubOf(*this);
}

void TKMQ26::SetBuild(int value)
{
    // Build 0x1408 still gets 42 steps and 0x1409 gets 32. The boundary is the same one
    // DoSerialize and DoDeserialize use to decide whether the caption at 704 exists, so the three
    // must change together.
    FPrograms.ProgramSteps().SetLimit(value > RFLastLongBuild ? ShortProgramSteps : ProgramSteps);
    TModule::SetBuild(value);
}

void TKMQ26::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMQ26::DoTranslatePacket(const TPacket& packet)
{
    TModule::DoTranslatePacket(packet);
    if (!packet.HasCommand())
        return;
    // The program bits are in data 6 and count only once the module has a main address. The lock
    // and program-step masks in the same command are read by TRFReceiver::TranslatePacket.
    if (packet.Command() == Cmd::RFRcvStatus && MainAddress() != EmptyAddress) {
        CheckDataSize(packet, RFProgramBitsByte + 1);
        SetProgramStatusBits(*this, packet.Data(RFProgramBitsByte));
    } else if (packet.Command() == Cmd::RFCode) {
        HandleTransmitterLearned(packet);
    }
}

void TKMQ26::HandleTransmitterLearned(const TPacket& packet)
{
    // The report has the info byte in data 1 and the code in data 2 to 5, so at least 6 bytes are
    // required.
    CheckDataSize(packet, 2 + TRFTransmitter::CodeSize);
    // The module learns no more than it can keep.
    if (!FTransmitters.CanAdd())
        return;
    auto transmitter = std::make_unique<TRFTransmitter>();
    transmitter->SetInfo(packet.Data(1));
    for (int i = 0; i < TRFTransmitter::CodeSize; ++i)
        transmitter->Code().SetData(i, packet.Data(2 + i));
    // Ownership passes to the list before the callback runs, so a handler finds the new
    // transmitter in Transmitters(), still named "Noname". When the list is full, neither step
    // happens.
    FTransmitters.Add(std::move(transmitter));
    if (OnTransmitterDetected)
        OnTransmitterDetected(this);
}

void TKMQ26::Tx_LearnMode()
{
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::RFLearningMode, 1}));
}

void TKMQ26::WriteProtect()
{
    TModule::WriteProtect();
    // Byte 68 lies between the response times (64 to 67) and the flag bytes from 69 on;
    // DoSerialize does not write it.
    Memory().WriteProtect(RFReserved, true);
}

std::vector<int32_t> TKMQ26::ProgramStatusAddresses() const
{
    return {RFProgramStatus};
}

void TKMQ26::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FReceivers->Count(); ++i) {
        TRFReceiver& receiver = *FReceivers->GetChannelBySubIdx(i);
        InitNumberedCaption(receiver, ReceiverCaptionFormat(), receiver.ChannelIdx());
        receiver.SetResponseTime(TResponseTime::rt65ms);
        receiver.SetProgramStepsEnabled(true);
        receiver.SetLocked(false);
        receiver.SetFeedbackMode(TFeedbackMode::pfNormal);
        receiver.SetFeedbackTypes({TFeedbackType::pftNormal, TFeedbackType::pftSlow, TFeedbackType::pftFast});
    }
    FTransmitters.Clear();
}

void TKMQ26::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    // The flag bytes are cleared first because the loop below handles one receiver's bit at a
    // time. The four receivers use bits 0x01 to 0x08, so the upper four bits stay 0.
    memory.Fill(RFStepsDisabled, RFProgramStatus, 0);
    memory.Fill(RFFeedbackNormal, RFFeedbackTypes + 2, 0);
    const auto orInto = [&](int32_t address, bool holds, uint8_t bit) { memory.WriteFlag(address, holds, bit); };
    for (int i = 0; i < FReceivers->Count(); ++i) {
        TRFReceiver& receiver = *FReceivers->GetChannelBySubIdx(i);
        const uint8_t id = receiver.Id();
        memory.WriteString(receiver.GetCaption(), RFCaptionStride * i, receiver.CaptionSize(), 0);
        memory.SetData(RFResponseTimes + i, FormatResponseTime(receiver));
        // Stored inverted: a set bit means disabled, so 0x00 at 69 means that the steps of all
        // four receivers are enabled. DoDeserialize negates it again.
        orInto(RFStepsDisabled, !receiver.ProgramStepsEnabled(), id);
        orInto(RFLocked, receiver.Locked(), id);
        // This bit is the feedback mode, not the pftNormal feedback type, which has its own byte
        // at 249. Any mode other than pfNormal leaves the bit clear and is read back as
        // pfMonitoring.
        orInto(RFFeedbackNormal, receiver.GetFeedbackMode() == TFeedbackMode::pfNormal, id);
        for (int t = 0; t < 3; ++t)
            orInto(RFFeedbackTypes + t, receiver.GetFeedbackTypes().Contains(RFFeedbackTypeOrder[t]), id);
    }
    memory.SetData(RFProgramStatus, GetProgramStatusByte(this));
    WriteAlarmTimes(memory, FPrograms.GetAlarm(0), RFAlarm1);
    WriteAlarmTimes(memory, FPrograms.GetAlarm(1), RFAlarm2);
    WriteModuleActions(*this, RFModuleActions);
    WriteSolarCalendar(memory, FPrograms.SolarCalendar(), RFSolarCalendar, false);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), RFProgramSteps);
    // The slots hold no more than MaxTransmitters.
    for (int t = 0; t < std::min(FTransmitters.Count(), MaxTransmitters); ++t) {
        const TRFTransmitter& transmitter = *FTransmitters.Item(t);
        // For t = 2 the slot starts at 112: info at 112, code at 113 to 116, name at 117 to 127.
        const int32_t slot = RFTransmitterSlots + RFSlotSize * t;
        memory.SetData(slot, transmitter.Info());
        for (int k = 0; k < TRFTransmitter::CodeSize; ++k)
            memory.SetData(slot + 1 + k, transmitter.Code().Data(k));
        memory.WriteString(transmitter.Name(), slot + 1 + TRFTransmitter::CodeSize, RFNameSize, 0);
    }
    memory.SetData(RFFixedByte, RFFixedValue);
    // Main address and serial number are written into the memory image, but DoDeserialize does not
    // take them back from it.
    memory.SetData(RFMainAddress, MainAddress());
    memory.WriteWord(RFSerial, uint16_t(Serial()), true);
    // For older builds the range from 704 on belongs to the program steps, so writing the caption
    // would overwrite the last of them.
    if (targetBuild <= RFLastLongBuild)
        return;
    memory.SetData(RFTerminator, Terminator() ? 1 : 0);
    memory.WriteString(Caption(), RFCaption, NewerCaptionSize, 0);
    memory.WriteWord(RFZeroWord, 0, false);
    memory.WriteWord(RFLayer, uint16_t(Layer()), false);
}

void TKMQ26::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    for (int i = 0; i < FReceivers->Count(); ++i) {
        TRFReceiver& receiver = *FReceivers->GetChannelBySubIdx(i);
        const uint8_t id = receiver.Id();
        const auto holds = [&](int32_t address) { return (memory.Data(address) & id) != 0; };
        receiver.SetCaption(memory.ReadString(RFCaptionStride * i, receiver.CaptionSize(), QString()));
        receiver.SetResponseTime(ParseResponseTime(receiver, memory.Data(RFResponseTimes + i)));
        receiver.SetProgramStepsEnabled(!holds(RFStepsDisabled));
        receiver.SetLocked(holds(RFLocked));
        receiver.SetFeedbackMode(holds(RFFeedbackNormal) ? TFeedbackMode::pfNormal : TFeedbackMode::pfMonitoring);
        TFeedbackTypes types;
        for (int t = 0; t < 3; ++t)
            if (holds(RFFeedbackTypes + t))
                types.Include(RFFeedbackTypeOrder[t]);
        receiver.SetFeedbackTypes(types);
    }
    SetProgramStatusByte(this, memory.Data(RFProgramStatus));
    ReadAlarmTimes(memory, FPrograms.GetAlarm(0), RFAlarm1);
    ReadAlarmTimes(memory, FPrograms.GetAlarm(1), RFAlarm2);
    ReadModuleActions(*this, RFModuleActions);
    ReadSolarCalendar(memory, FPrograms.SolarCalendar(), RFSolarCalendar, false);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), RFProgramSteps);
    // Reading replaces the list. Without clearing it, transmitters from an earlier read would stay
    // and use up the limit of ten.
    FTransmitters.Clear();
    for (int t = 0; t < MaxTransmitters; ++t) {
        const int32_t slot = RFTransmitterSlots + RFSlotSize * t;
        // Empty slots are skipped, so the list position need not be the slot number: with only
        // slots 0 and 2 in use, the transmitters become items 0 and 1.
        if (memory.Data(slot) == RFEmptySlot)
            continue;
        auto transmitter = std::make_unique<TRFTransmitter>();
        transmitter->SetInfo(memory.Data(slot));
        for (int k = 0; k < TRFTransmitter::CodeSize; ++k)
            transmitter->Code().SetData(k, memory.Data(slot + 1 + k));
        transmitter->SetName(memory.ReadString(slot + 1 + TRFTransmitter::CodeSize, RFNameSize, QString()));
        FTransmitters.Add(std::move(transmitter));
    }
    // For older builds terminator, caption and layer keep the values the module object already
    // has.
    if (targetBuild <= RFLastLongBuild)
        return;
    SetTerminatorStatus(memory.Data(RFTerminator) != 0);
    SetCaption(memory.ReadString(RFCaption, NewerCaptionSize, Caption()));
    SetLayer(memory.ReadWord(RFLayer, false));
}

// ---- TKMQ45 ------------------------------------------------------------------------------------

TKMQ45::TKMQ45() : TModule(TModuleType::kmQ45), TProgramsAndTime(ProgramSteps)
{
    SetDynamicAddress(true);
    RFAddHub(*this, ActionLimit);
    for (int i = 0; i < 8; ++i) {
        TPushButton_V2* button = AddChannel<TPushButton_V2>(
            *this, {.Id = ChannelBit(i), .ChannelIdx = i + 1, .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        InitNumberedCaption(*button, PushButtonCaptionFormat(), i + 1);
    }
    // Channels 1 to 8, without the hub at 0. The program-step type and both memory methods work
    // through this view.
    FPushButtons = std::make_unique<TSubChannels<TPushButton_V2>>(Channels(), 1, 8);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *FPushButtons);
}

THub& TKMQ45::Hub() const
{
    return RFHubOf(*this);
}

void TKMQ45::SetLearnMode(TLearnMode value)
{
    if (value == FLearnMode)
        return;
    FLearnMode = value;
    FOnLearnModeChanged.CallListeners(this);
}

void TKMQ45::SetLearnIdx(int value)
{
    if (value == FLearnIdx)
        return;
    FLearnIdx = value;
    // Index and mode share one event, so a listener has to read both values to learn which one
    // changed.
    FOnLearnModeChanged.CallListeners(this);
}

void TKMQ45::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMQ45::HandleModuleStatus(const TPacket& packet)
{
    TModule::HandleModuleStatus(packet);
    // A module without a main address has its learn byte ignored, and the frame is not checked for
    // the 8 bytes that reading data 7 needs.
    if (MainAddress() == EmptyAddress)
        return;
    CheckDataSize(packet, Q45LearnByte + 1);
    const uint8_t value = packet.Data(Q45LearnByte);
    // 0 is normal operation, 1 to 8 name the button being learned, 9 is leaving and 10 is erasing.
    // Larger values leave the state untouched, and LearnIdx keeps its last value when learning
    // ends.
    if (value == 0) {
        SetLearnMode(TLearnMode::lmNormal);
    } else if (value <= 8) {
        // The index is set before the mode, so listeners told of lmLearning already see the right
        // button. A reported 3 becomes LearnIdx 2. If both values change, the listeners are called
        // twice, the first time with the previous mode.
        SetLearnIdx(value - 1);
        SetLearnMode(TLearnMode::lmLearning);
    } else if (value == Q45ExitLearning) {
        SetLearnMode(TLearnMode::lmExiting);
    } else if (value == Q45Erase) {
        SetLearnMode(TLearnMode::lmErasing);
    }
}

void TKMQ45::SendLearnCommand(uint8_t value)
{
    // Entering, leaving and erasing share this one command and differ only in the value.
    // FLearnMode is not touched here; it follows the module's next status report.
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::RFLearningMode, value}));
}

void TKMQ45::Tx_EnterLearnMode(int learnIdx)
{
    // No offset is applied: an argument of 3 is sent as 3, while HandleModuleStatus turns a
    // reported 3 into LearnIdx 2. The values 9 and 10 would go out as the exit and erase commands.
    SendLearnCommand(uint8_t(learnIdx));
}

void TKMQ45::Tx_ExitLearnMode()
{
    SendLearnCommand(Q45ExitLearning);
}

void TKMQ45::Tx_EraseTransmitters()
{
    SendLearnCommand(Q45Erase);
}

void TKMQ45::WriteProtect()
{
    TModule::WriteProtect();
    // The protected range stops at 146 because the program-status byte follows at 147. The second
    // range likewise starts just behind the terminator at 248, so both bytes stay writable.
    Memory().WriteProtect(Q45FirmwareFrom, Q45FirmwareTo, true);
    Memory().WriteProtect(Q45ProtectedFrom, Q45ProtectedTo, true);
}

std::vector<int32_t> TKMQ45::ProgramStatusAddresses() const
{
    return {CompactRunProgramStatus};
}

// The target build is ignored because the layout is the same for every build. The button block
// starts at address 0, followed by the shared compact layout, the terminator and the tail.
void TKMQ45::DoSerialize(int)
{
    WritePushButtonBlock(Memory(), TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), 0);
    WriteCompactModuleRun(*this);
    Memory().SetData(Q45Terminator, Terminator() ? 1 : 0);
    WriteCompactTail(*this, Q45Tail, true);
}

void TKMQ45::DoDeserialize(int)
{
    ReadPushButtonBlock(Memory(), TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), 0);
    ReadCompactModuleRun(*this);
    SetTerminatorStatus(Memory().Data(Q45Terminator) != 0);
    // The first flag must match the one in DoSerialize, since it places the layer at 958 instead
    // of 956. The second makes a caption that starts with 0x00 read as the type's name instead of
    // the present caption.
    ReadCompactTail(*this, Q45Tail, true, false);
}

} // namespace Quorix
