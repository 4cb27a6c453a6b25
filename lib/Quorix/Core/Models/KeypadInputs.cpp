/*
 * Models three input modules on one shared 1024-byte map. The base class builds a hub and eight
 * inputs and reads and writes the common areas, while a layout table supplies the addresses, step
 * count and first virtual input that differ. Derived constructors then add captions, outputs and
 * program-step types to those channels. Writing and reading have to stay mirror images, with the
 * virtual LED hooks running in the middle of the shared pass.
 */
#include "Quorix/Core/Models/KeypadInputs.h"

#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Utils/Numbers.h"

namespace Quorix {

namespace {

// The eight button records of 20 bytes fill 0 to 159, so the module-wide settings start right
// behind them.
constexpr int32_t KPLongPressedDelay = 160;
constexpr int32_t KPDualModeTime = 161;
constexpr int32_t KPLedBytes = 162;
constexpr int32_t KPZeroFrom = 165;
constexpr int32_t KPZeroTo = 166;
constexpr int32_t KPProgramStatus = 167;
constexpr int32_t KPAlarm1 = 168;
constexpr int32_t KPAlarm2 = 172;
constexpr int32_t KPSolarCalendar = 176;
constexpr int32_t KPTail = 952;

// The four-button interface.
constexpr int32_t Q56BacklightIntensity = 162;
constexpr int32_t Q56FeedbackIntensity = 163;
constexpr int32_t Q56LedConnection = 164;
constexpr int32_t Q56OutputCaptions = 232;
constexpr int Q56OutputCaptionSize = 16;
constexpr int Q56LedInputs = 4;
// Data 3: the outputs' locks in bits 4 to 7. Data 7: their states in bits 0 to 3, program steps
// off in bits 4 to 7.
constexpr int Q56LockByte = 3;
constexpr int Q56OutputByte = 7;

// Between module actions and program steps each layout leaves 300 bytes, five for each of the 60
// actions. Up to the tail at 952 there are 420 bytes for 70 steps, or 356 bytes for 59 steps in
// the four-button interface, enough for six bytes a step. Its output captions push both areas 64
// bytes further, which costs it 11 steps.
constexpr TKeypadInputModule::TLayout KMKPLayout{70, 4, 232, 532, {0, 0, 0}};
constexpr TKeypadInputModule::TLayout KMINLayout{70, 2, 232, 532, {1, 64, 0}};
constexpr TKeypadInputModule::TLayout KMQ56Layout{59, 5, 296, 596, {0, 0, 0}};

} // namespace

// ---- The family --------------------------------------------------------------------------------

TKeypadInputModule::TKeypadInputModule(TModuleType typeId, const TLayout& layout)
    : TModule(typeId), TProgramsAndTime(layout.StepCount), FLayout(layout)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
    // The hub has to be added first: Hub() takes list item 0, and the input range below starts at
    // 1.
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
    for (int i = 0; i < InputCount; ++i) {
        // With FirstVirtualInput 4, inputs 1 to 3 are real and 4 to 8 virtual. Virtual captions
        // count from 1 again: input 4 has i = 3 and gets 3 + 2 - 4 = 1.
        const bool real = i + 1 < layout.FirstVirtualInput;
        TPushButton_V2* input = AddChannel<TPushButton_V2>(
            *this, {.Id = ChannelBit(i), .InternalId = i + 1, .ChannelIdx = i + 1,
                    .Options = real ? TChannelOptions{TChannelOption::coCanEditName} : VirtualChannelOptions,
                    .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        InitNumberedCaption(*input, real ? PushButtonCaptionFormat() : VirtualButtonCaptionFormat(),
                            real ? i + 1 : i + 2 - layout.FirstVirtualInput);
    }
    FPushButtons = std::make_unique<TKeypadInputs>(Channels(), 1, InputCount);
}

THub& TKeypadInputModule::Hub() const
{
    return dynamic_cast<THub&>(*Channels().Item(0));
}

void TKeypadInputModule::HandleModuleType(const TPacket& packet)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    // A frame without flags leaves the terminator setting as it was.
    if (frame.Flags)
        SetTerminator((*frame.Flags & TerminatorFlag) != 0);
}

std::vector<int32_t> TKeypadInputModule::ProgramStatusAddresses() const
{
    return {KPProgramStatus};
}

// Called virtually from DoSerialize. Without an override the table's bytes go out unchanged, such
// as 1, 64, 0 for TKMIN, and are not read back.
void TKeypadInputModule::WriteLedSettings()
{
    Memory().WriteArray(KPLedBytes, FLayout.LedBytes);
}

void TKeypadInputModule::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    FDualModeLongPressedTime = TLongPressedTime::lpr2s;
    FLongPressedDelay = TLongPressedDelay::lpd1s;
    // Sub-indexes count from 0: with FirstVirtualInput 2 the loop covers indexes 1 to 7, which are
    // inputs 2 to 8.
    for (int i = FLayout.FirstVirtualInput - 1; i < InputCount; ++i)
        FPushButtons->GetChannelBySubIdx(i)->SetResponseTime(TResponseTime::rtDisabled);
}

void TKeypadInputModule::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    // The view runs from list position 1 to 8, leaving out the hub in front and the outputs that
    // TKMQ56 adds behind.
    WritePushButtonBlock(memory, TPushButtonView(Channels(), 1, InputCount), 0);
    memory.SetData(KPLongPressedDelay, FormatLongPressedDelay(TypeId(), FLongPressedDelay));
    memory.SetData(KPDualModeTime, FormatDualModeLongPressedTime(TypeId(), FDualModeLongPressedTime));
    WriteLedSettings();
    memory.Fill(KPZeroFrom, KPZeroTo, 0);
    memory.SetData(KPProgramStatus, GetProgramStatusByte(this));
    WriteAlarmTimes(memory, FPrograms.GetAlarm(0), KPAlarm1);
    WriteAlarmTimes(memory, FPrograms.GetAlarm(1), KPAlarm2);
    WriteSolarCalendar(memory, FPrograms.SolarCalendar(), KPSolarCalendar, true);
    WriteModuleActions(*this, FLayout.ModuleActionsAddress);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), FLayout.ProgramStepsAddress);
    WriteCompactTail(*this, KPTail, true);
}

// Uses the same addresses as DoSerialize; bytes 165 and 166 are written as zero and not read.
void TKeypadInputModule::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    ReadPushButtonBlock(memory, TPushButtonView(Channels(), 1, InputCount), 0);
    FLongPressedDelay = ParseLongPressedDelay(TypeId(), memory.Data(KPLongPressedDelay));
    FDualModeLongPressedTime = ParseDualModeLongPressedTime(TypeId(), memory.Data(KPDualModeTime));
    ReadLedSettings();
    SetProgramStatusByte(this, memory.Data(KPProgramStatus));
    ReadAlarmTimes(memory, FPrograms.GetAlarm(0), KPAlarm1);
    ReadAlarmTimes(memory, FPrograms.GetAlarm(1), KPAlarm2);
    ReadSolarCalendar(memory, FPrograms.SolarCalendar(), KPSolarCalendar, true);
    ReadModuleActions(*this, FLayout.ModuleActionsAddress);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), FLayout.ProgramStepsAddress);
    ReadCompactTail(*this, KPTail, true, false);
}

void TKeypadDualModeModule::HandleModuleStatus(const TPacket& packet)
{
    // The base takes in the status first, so the links are notified only after it has been
    // handled.
    TKeypadInputModule::HandleModuleStatus(packet);
    ModuleLinks().NotifyLinksStatusChanged();
}

// ---- TKMKP -------------------------------------------------------------------------------------

TKMKP::TKMKP() : TKeypadInputModule(TModuleType::KMKP, KMKPLayout)
{
    const QString userGroup = QStringLiteral("User group %d");
    InitNumberedCaption(*PushButtons().GetChannelBySubIdx(0), userGroup, 1);
    InitNumberedCaption(*PushButtons().GetChannelBySubIdx(1), userGroup, 2);
    TPushButton_V2& tamper = *PushButtons().GetChannelBySubIdx(TamperInput - 1);
    tamper.InitCaption(QStringLiteral("Tamper alarm"));
    tamper.SetCanUserSetInverted(false);
    for (int i = 0; i < InputCount; ++i)
        if (i != TamperInput - 1)
            FChannelsWithoutTamper.AddReference(PushButtons().GetChannelBySubIdx(i));
    FWithoutTamper = std::make_unique<TKeypadInputs>(FChannelsWithoutTamper);
    // Registering the filtered list instead of PushButtons() is what keeps program steps off the
    // tamper input.
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *FWithoutTamper);
}

void TKMKP::DoFactoryDefaults()
{
    TKeypadInputModule::DoFactoryDefaults();
    // The user cannot change the inversion of this input, so the defaults have to set it.
    PushButtons().GetChannelBySubIdx(TamperInput - 1)->SetInverted(true);
    for (int i = 0; i < InputCount; ++i) {
        TPushButton_V2& input = *PushButtons().GetChannelBySubIdx(i);
        input.SetBacklight(0);
        input.SetFeedbackMode(TFeedbackMode::pfMonitoring);
        input.SetFeedbackTypes({});
    }
}

// ---- TKMIN -------------------------------------------------------------------------------------

TKMIN::TKMIN() : TKeypadDualModeModule(TModuleType::KMIN, KMINLayout)
{
    PushButtons().GetChannelBySubIdx(0)->InitCaption(QStringLiteral("Input"));
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, PushButtons());
}

// ---- TKMQ56 ------------------------------------------------------------------------------------

TKMQ56::TKMQ56() : TKeypadDualModeModule(TModuleType::KMQ56, KMQ56Layout)
{
    // The count matches the real inputs 1 to 4 given by FirstVirtualInput 5; the two have to
    // change together.
    for (int i = 0; i < Q56LedInputs; ++i)
        PushButtons().GetChannelBySubIdx(i)->SetHasFeedback(true);
    // Hub and inputs take list positions 0 to 8, so the outputs get 9 to 12. They all have id 0
    // and differ by InternalId, so the status handler picks their bits by k and not by id.
    const int first = InputCount + 1;
    for (int k = 0; k < OutputCount; ++k) {
        auto* output = AddChannel<TOpenCollector>(
            *this, {.Id = 0, .InternalId = first + k, .ChannelIdx = first + k,
                    .Options = {TChannelOption::coCanEditName, TChannelOption::coLocal},
                    .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        InitNumberedCaption(*output, QStringLiteral("Output %d"), k + 1);
    }
    FOpenCollectors = std::make_unique<TOpenCollectors>(Channels(), first, first + OutputCount - 1);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, PushButtons());
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnOutput, TProgramStepActionType::psatOpenCollector, *FOpenCollectors);
    FFeedbackIntensity.SetValue(64);
}

void TKMQ56::HandleModuleStatus(const TPacket& packet)
{
    CheckDataSize(packet, Q56OutputByte + 1);
    for (int k = 0; k < OutputCount; ++k) {
        TOpenCollector& output = *FOpenCollectors->GetChannelBySubIdx(k);
        // With data 3 = 0x40, bit 6 locks output 3. With data 7 = 0x21, bit 0 turns output 1 on
        // and bit 5 disables the program steps of output 2, hence the negation.
        output.SetLocked(IsBitSet(packet.Data(Q56LockByte), ChannelBit(k + 4)));
        output.SetProgramStepsEnabled(!IsBitSet(packet.Data(Q56OutputByte), ChannelBit(k + 4)));
        output.SetState(IsBitSet(packet.Data(Q56OutputByte), ChannelBit(k)) ? TOpenCollectorStatus::ocOn
                                                                            : TOpenCollectorStatus::ocOff);
    }
    // Comes last because it notifies the links, which should find the outputs already updated.
    TKeypadDualModeModule::HandleModuleStatus(packet);
}

// Replaces the base version without calling it, so the LedBytes of this layout do not reach
// memory.
void TKMQ56::WriteLedSettings()
{
    Memory().SetData(Q56BacklightIntensity, FBacklightIntensity);
    Memory().SetData(Q56FeedbackIntensity, FFeedbackIntensity.Value());
    Memory().SetData(Q56LedConnection, uint8_t(FLedConnection.Value()));
}

void TKMQ56::ReadLedSettings()
{
    FBacklightIntensity = Memory().Data(Q56BacklightIntensity);
    FFeedbackIntensity.SetValue(Memory().Data(Q56FeedbackIntensity));
    ReadLedConnection(*this, FLedConnection, Memory().Data(Q56LedConnection));
}

void TKMQ56::DoFactoryDefaults()
{
    TKeypadDualModeModule::DoFactoryDefaults();
    for (int i = 0; i < InputCount; ++i)
        PushButtons().GetChannelBySubIdx(i)->SetBacklight(0);
    FLedConnection.SetValue(TLedConnectionType::lctCommonAnode);
    FBacklightIntensity = 1;
    // The same value as in the constructor, so a new module and a reset one agree.
    FFeedbackIntensity.SetValue(64);
}

void TKMQ56::DoSerialize(int targetBuild)
{
    TKeypadDualModeModule::DoSerialize(targetBuild);
    // The caption of output 4 lies at 232 + 16 * 3 = 280 and ends at 295, right before the module
    // actions at 296.
    for (int k = 0; k < OutputCount; ++k)
        Memory().WriteString(FOpenCollectors->GetChannelBySubIdx(k)->GetCaption(), Q56OutputCaptions + Q56OutputCaptionSize * k,
                             Q56OutputCaptionSize, 0);
}

void TKMQ56::DoDeserialize(int targetBuild)
{
    TKeypadDualModeModule::DoDeserialize(targetBuild);
    // Address and size have to match DoSerialize, because the shared pass does not read this area.
    for (int k = 0; k < OutputCount; ++k)
        FOpenCollectors->GetChannelBySubIdx(k)->SetCaption(
            Memory().ReadString(Q56OutputCaptions + Q56OutputCaptionSize * k, Q56OutputCaptionSize, QString()));
}

} // namespace Quorix
