/*
 * Models alarm outputs and converts their alarm conditions to and from fixed-size records in
 * module memory. Live status arrives as bus frames through TAlarmOutput::TranslatePacket, while
 * the free functions at the end handle the condition lists of analog and meteo outputs. All
 * outputs of a kind share one table, and each record names its output in its first byte, so the
 * limit applies to the outputs together. A reader empties the lists and rebuilds them until an end
 * mark or the limit; a writer goes through the outputs in order and stops at the limit.
 */
#include "Quorix/Core/Models/AlarmOutputs.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

#include <algorithm>

namespace Quorix {

namespace {

// Flags in the first byte of a record. Bits 0 and 1 beside them hold the analog input or the meteo
// alarm type, and bits 4 to 6 the output index. So 0x1E is output index 1, "and", less than, input
// 2.
constexpr uint8_t AlarmConditionEnd = 0x80;
constexpr uint8_t AlarmConditionLessThan = 0x04;
constexpr uint8_t AlarmConditionAnd = 0x08;
const QString AlarmConditionsTag = QStringLiteral("ReadAlarmConditions");

uint8_t AlarmConditionFlags(TAlarmComperator comperator, TLogicalOperator logicalOperator)
{
    return uint8_t((comperator == TAlarmComperator::mcLessThan ? AlarmConditionLessThan : 0)
                   | (logicalOperator == TLogicalOperator::mloAnd ? AlarmConditionAnd : 0));
}

// There is no invalid value: a clear bit reads as greater or equal.
TAlarmComperator AlarmConditionComperator(uint8_t first)
{
    return first & AlarmConditionLessThan ? TAlarmComperator::mcLessThan : TAlarmComperator::mcGreaterOrEqual;
}

TLogicalOperator AlarmConditionOperator(uint8_t first)
{
    return first & AlarmConditionAnd ? TLogicalOperator::mloAnd : TLogicalOperator::mloOr;
}

// Signed: the sign in bit 23.
int32_t ReadAnalogLevel(const TModuleMemory& memory, int32_t address)
{
    // The sign has to be extended by hand from 24 to 32 bits: 0xFFFFFE is 16777214, less 16777216
    // gives -2, while 0x7FFFFF stays 8388607.
    const uint32_t raw = ReadThreeBytes(memory, address);
    return raw & 0x800000 ? int32_t(raw) - 0x1000000 : int32_t(raw);
}

// The lists own their conditions, so this also ends the references that AppendAlarmCondition has
// handed out.
template <typename TOutput>
void ClearAlarmConditions(const TSubChannels<TOutput>& outputs)
{
    for (int i = 0; i < outputs.Count(); ++i)
        outputs.GetChannelBySubIdx(i)->AlarmConditions().clear();
}

template <typename TOutput>
typename TOutput::TCondition& AppendAlarmCondition(const TSubChannels<TOutput>& outputs, TOutput& output, int limit)
{
    // The outputs share one table, so the count over all of them is tested and not that of this
    // output. At the limit nothing is added.
    if (AlarmConditionsCount(outputs) >= limit)
        throw Exception(Tr("Quorix.Core", "Maximum amount of alarm conditions exceeded"));
    output.AlarmConditions().push_back(std::make_unique<typename TOutput::TCondition>());
    // The list holds pointers, so this reference stays valid when later conditions make the list
    // grow.
    return *output.AlarmConditions().back();
}

// The output a record names, or null (logged) when the module has no such output.
template <typename TOutput>
TOutput* AlarmConditionOutput(TModule& module, const TSubChannels<TOutput>& outputs, uint8_t first, int record)
{
    // The mask drops the end flag and leaves 0 to 7. That can be more than the module has, hence
    // the test; the log text counts records and outputs from 1.
    const int index = (first >> 4) & 0x07;
    if (index < outputs.Count())
        return outputs.GetChannelBySubIdx(index);
    module.LogWrite(AlarmConditionsTag, Tr("Quorix.Core", "Alarm condition %d names alarm output %d, which the module does not have"),
                    {record + 1, index + 1});
    return nullptr;
}

// The input's place in the view; 0 for a condition without an input of the view.
int AnalogConditionInput(const TSubChannels<TAnalogInChannel>& inputs, const TAnalogInChannel* sensor)
{
    for (int i = 0; i < inputs.Count(); ++i)
        if (inputs.GetChannelBySubIdx(i) == sensor)
            return i;
    return 0;
}

} // namespace

// The steps widen with the code: 1 s up to 119, 15 s from 120, 30 s from 132, 60 s from 182, and
// one hour from 212. Each range starts where the one before would have arrived: 131 gives 285 s
// and 132 gives 300 s, 181 gives 1770 s and 182 gives 1800 s. Codes past the last one read as the
// last.
int ReactionTimeCodeToSeconds(uint8_t code)
{
    const int c = std::min<int>(code, ReactionTimeCodeCount - 1);
    if (c < 120)
        return c;
    if (c < 132)
        return 120 + (c - 120) * 15;
    if (c < 182)
        return 300 + (c - 132) * 30;
    if (c < 212)
        return 1800 + (c - 182) * 60;
    return 3600;
}

TAlarmOutput::TAlarmOutput(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chAlarmOutput)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
}

void TAlarmOutput::SetStatus(uint8_t value)
{
    // An unchanged status notifies nobody, so repeated frames cause no repeated events.
    if (value == FStatus)
        return;
    FStatus = value;
    NotifyStatusChanged();
}

void TAlarmOutput::TranslatePacket(const TPacket& packet)
{
    // The base class gets every frame, before the address test narrows the rest to this output.
    TChannel::TranslatePacket(packet);
    if (packet.Address() != Address() || !packet.HasCommand())
        return;
    if (packet.Command() == Cmd::ButtonStatus)
        HandleButtonStatus(packet);
    else if (packet.Command() == Cmd::InputSwitchStatus)
        HandleStatusFrame(packet);
}

// Resets the lock and the program state only; the last known status stays, and no notification
// goes out from here.
void TAlarmOutput::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    FLocked = false;
    FProgramsEnabled = true;
}

void TAlarmOutput::HandleButtonStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    // Data bytes 1, 2 and 3 each carry one bit per output and stand for status 1, 0 and 2 in that
    // order. The first byte with this output's bit wins; with no bit set, the frame says nothing
    // about this output and the status stays.
    const uint8_t statuses[] = {1, 0, 2};
    for (int n = 1; n <= 3; ++n)
        if (IsBitSet(packet.Data(n), Id())) {
            SetStatus(statuses[n - 1]);
            return;
        }
}

void TAlarmOutput::HandleStatusFrame(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    // The fields are set directly and one notification follows at the end. SetStatus would notify
    // before the lock and program state are up to date, and would stay silent when only those two
    // have changed.
    FStatus = IsBitSet(packet.Data(1), Id()) ? 1 : 0;
    FLocked = IsBitSet(packet.Data(2), Id());
    // The bit has the opposite sense to the field: set means that programs are disabled.
    FProgramsEnabled = !IsBitSet(packet.Data(3), Id());
    NotifyStatusChanged();
}

void TAnalogAlarmOutput::DoFactoryDefaults()
{
    TAlarmOutput::DoFactoryDefaults();
    FAlarmConditions.clear();
}

// The type belongs to the limits, so a new type replaces both and their former levels are lost.
// Set the type before the levels; setting the same type again keeps them.
void TMeteoAlarmCondition::SetAlarmType(TMeteoAlarmType value)
{
    if (value == AlarmType())
        return;
    FActivationLevel = TMeteoAlarmLimit(value);
    FDeActivationLevel = TMeteoAlarmLimit(value);
}

TAnalogAlarmCondition& AddConditionToOutput(const TSubChannels<TAnalogAlarmOutput>& outputs,
                                            TAnalogAlarmOutput& output, int limit)
{
    return AppendAlarmCondition(outputs, output, limit);
}

TMeteoAlarmCondition& AddConditionToOutput(const TSubChannels<TMeteoAlarmOutput>& outputs,
                                           TMeteoAlarmOutput& output, int limit)
{
    TMeteoAlarmCondition& condition = AppendAlarmCondition(outputs, output, limit);
    // The shared append knows nothing of this back pointer, which only meteo conditions have; it
    // refers to the output's list and does not own it.
    condition.Parent = &output.AlarmConditions();
    return condition;
}

void WriteAnalogAlarmConditions(TModuleMemory& memory, const TSubChannels<TAnalogAlarmOutput>& outputs,
                                const TSubChannels<TAnalogInChannel>& inputs, int32_t address, int limit)
{
    int record = 0;
    for (int i = 0; i < outputs.Count(); ++i) {
        const TAnalogAlarmOutput* output = outputs.GetChannelBySubIdx(i);
        for (const auto& condition : output->AlarmConditions()) {
            // Leaves both loops at once: with the table full, the remaining conditions of this
            // output and of later ones are not written.
            if (record >= limit)
                return;
            const int input = AnalogConditionInput(inputs, condition->Sensor);
            const int32_t r = address + record * AnalogAlarmConditionSize;
            memory.SetData(r, uint8_t((input & 0x03)
                                      | AlarmConditionFlags(condition->Comperator, condition->LogicalOperator)
                                      | ((output->InternalId() - 1) & 0x07) << 4));
            // One half byte per mode, activation in the low one: activation 3 with deactivation 2
            // is stored as 0x23. The masks keep a larger value from spilling into the other mode.
            memory.SetData(r + 1, uint8_t((condition->ActivationMode & 0x0F) | (condition->DeActivationMode & 0x0F) << 4));
            // Negative levels go through the unsigned cast: -2 becomes 0xFFFFFFFE, and its low
            // three bytes are what ReadAnalogLevel turns back into -2.
            WriteThreeBytes(memory, r + 2, uint32_t(condition->ActivationLevel));
            WriteThreeBytes(memory, r + 5, uint32_t(condition->DeActivationLevel));
            memory.SetData(r + 8, condition->ActivationTime);
            memory.SetData(r + 9, condition->DeActivationTime);
            ++record;
        }
    }
}

void ReadAnalogAlarmConditions(TModule& module, const TSubChannels<TAnalogAlarmOutput>& outputs,
                               const TSubChannels<TAnalogInChannel>& inputs, int32_t address, int limit)
{
    const TModuleMemory& memory = module.Memory();
    // From empty lists each record adds at most one condition, so the limit test on appending does
    // not trip while reading.
    ClearAlarmConditions(outputs);
    for (int k = 0; k < limit; ++k) {
        const int32_t r = address + k * AnalogAlarmConditionSize;
        const uint8_t first = memory.Data(r);
        // An end mark stops the whole read, whereas a record that names an absent output or input
        // is only skipped and the next one is still read.
        if (first & AlarmConditionEnd)
            return;
        TAnalogAlarmOutput* output = AlarmConditionOutput(module, outputs, first, k);
        const int input = first & 0x03;
        if (!output)
            continue;
        // Two bits can name input 3 even when the view is smaller. The test comes before the
        // condition is added, so no half-filled condition stays in the list.
        if (input >= inputs.Count()) {
            module.LogWrite(AlarmConditionsTag, Tr("Quorix.Core", "Alarm condition %d names analog input %d, which the module does not have"),
                            {k + 1, input + 1});
            continue;
        }
        TAnalogAlarmCondition& condition = AddConditionToOutput(outputs, *output, limit);
        condition.Sensor = inputs.GetChannelBySubIdx(input);
        condition.Comperator = AlarmConditionComperator(first);
        condition.LogicalOperator = AlarmConditionOperator(first);
        condition.ActivationMode = memory.Data(r + 1) & 0x0F;
        condition.DeActivationMode = memory.Data(r + 1) >> 4;
        condition.ActivationLevel = ReadAnalogLevel(memory, r + 2);
        condition.DeActivationLevel = ReadAnalogLevel(memory, r + 5);
        condition.ActivationTime = memory.Data(r + 8);
        condition.DeActivationTime = memory.Data(r + 9);
    }
}

void WriteMeteoAlarmConditions(TModuleMemory& memory, const TSubChannels<TMeteoAlarmOutput>& outputs,
                               int32_t address, int limit)
{
    // Every record first becomes an end mark, and the conditions then overwrite them from the
    // start. With a limit of 4 and two conditions, records 2 and 3 keep 0x80, so a reader stops at
    // record 2.
    for (int k = 0; k < limit; ++k)
        memory.WriteArray(address + k * MeteoAlarmConditionSize,
                          std::vector<uint8_t>{AlarmConditionEnd, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    int record = 0;
    for (int i = 0; i < outputs.Count(); ++i) {
        const TMeteoAlarmOutput* output = outputs.GetChannelBySubIdx(i);
        for (const auto& condition : output->AlarmConditions()) {
            if (record >= limit)
                return;
            const bool lessThan = condition->Comperator == TAlarmComperator::mcLessThan;
            const uint16_t activation = condition->ActivationLevel().ToWord();
            const uint16_t deactivation = condition->DeActivationLevel().ToWord();
            const int32_t r = address + record * MeteoAlarmConditionSize;
            memory.SetData(r, uint8_t((uint8_t(condition->AlarmType()) & 0x03)
                                      | AlarmConditionFlags(condition->Comperator, condition->LogicalOperator)
                                      | ((output->ChannelIdx() - 1) & 0x07) << 4));
            // For less than, the two words change places. An alarm on below 5 and off at 8 stores
            // 8 and then 5, just like one on from 8 and off at 5, so the upper limit comes first
            // in both; the comparator bit tells them apart.
            memory.WriteWord(r + 1, lessThan ? deactivation : activation, false);
            memory.WriteWord(r + 3, lessThan ? activation : deactivation, false);
            memory.SetData(r + 5, condition->ActivationTime);
            memory.SetData(r + 6, condition->DeActivationTime);
            ++record;
        }
    }
}

void ReadMeteoAlarmConditions(TModule& module, const TSubChannels<TMeteoAlarmOutput>& outputs, int32_t address,
                              int limit)
{
    const TModuleMemory& memory = module.Memory();
    ClearAlarmConditions(outputs);
    for (int k = 0; k < limit; ++k) {
        const int32_t r = address + k * MeteoAlarmConditionSize;
        const uint8_t first = memory.Data(r);
        if (first & AlarmConditionEnd)
            return;
        TMeteoAlarmOutput* output = AlarmConditionOutput(module, outputs, first, k);
        if (!output)
            continue;
        TMeteoAlarmCondition& condition = AddConditionToOutput(outputs, *output, limit);
        // Has to come before the levels are filled in, since a change of type replaces both limit
        // objects.
        condition.SetAlarmType(TMeteoAlarmType(first & 0x03));
        condition.Comperator = AlarmConditionComperator(first);
        condition.LogicalOperator = AlarmConditionOperator(first);
        uint16_t activation = memory.ReadWord(r + 1, false);
        uint16_t deactivation = memory.ReadWord(r + 3, false);
        // Undoes the exchange made on writing; the comparator must have been read from the first
        // byte by now.
        if (condition.Comperator == TAlarmComperator::mcLessThan)
            std::swap(activation, deactivation);
        // The pairs hold pointers to the limits, so SetValue changes the condition itself and not
        // a copy.
        for (auto [limitObject, word] : {std::pair{&condition.ActivationLevel(), activation},
                                         std::pair{&condition.DeActivationLevel(), deactivation}}) {
            const double value = limitObject->WordToValue(word);
            // A level out of range is moved to the nearest bound and logged, and the condition is
            // kept. The exact comparison works because clamp returns an in-range value unchanged.
            const double kept = std::clamp(value, limitObject->GetLowLimit(), limitObject->GetHighLimit());
            if (kept != value)
                module.LogWrite(AlarmConditionsTag,
                                Tr("Quorix.Core", "Alarm condition %d holds a limit out of range; it reads as %g"),
                                {k + 1, kept});
            limitObject->SetValue(kept);
        }
        condition.ActivationTime = memory.Data(r + 5);
        condition.DeActivationTime = memory.Data(r + 6);
    }
}

} // namespace Quorix
