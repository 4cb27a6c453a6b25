/*
 * Turns shared layout descriptions into channel settings, frame values and memory bytes for the
 * module models. A module-type frame goes through ReadModuleTypeFrame into a small record, which
 * ApplyModuleTypeFrame then carries to the module. TCommonRun builds its two memory blocks once
 * and uses them for writing, reading and the skip test, so the three agree on the addresses. Its
 * Write and Read follow the same layout, and a change to one needs the matching change to the
 * other.
 */
#include "Quorix/Core/Models/ModelPattern.h"

#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/LedConnectionType.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <map>
#include <vector>

namespace Quorix {

namespace {

// The data byte, or 0 when the frame does not carry it.
int ModuleTypeFrameByte(const TPacket& packet, int index)
{
    // The lower bound matters for mtlBuildLast, which passes size - 2: a one-byte frame gives
    // index -1 for the high byte, which reads 0, and index 0 for the low byte.
    return index >= 0 && index < packet.DataSize() ? packet.Data(index) : 0;
}

int ModuleTypeFrameWord(const TPacket& packet, int high)
{
    return ModuleTypeFrameByte(packet, high) << 8 | ModuleTypeFrameByte(packet, high + 1);
}

std::unique_ptr<TMemoryBlock> CommonRunActionsBlock(TModuleMemory& memory, const TCommonRunLayout& layout)
{
    // Record sizes 6 and 7 have their own block forms; 5, which several runs in the layout table
    // use, takes the default, as would any other size.
    switch (layout.ActionRecordSize) {
    case 6: return TMemoryBlockFactory::ConstructActions6Block(memory, layout.ActionsBlock, layout.ActionsLimit);
    case 7: return TMemoryBlockFactory::ConstructActions7Block(memory, layout.ActionsBlock, layout.ActionsLimit);
    default: return TMemoryBlockFactory::ConstructActionsBlock(memory, layout.ActionsBlock, layout.ActionsLimit);
    }
}

} // namespace

void ApplyChannelSetup(TChannel& channel, const TChannelSetup& setup)
{
    channel.SetId(setup.Id);
    // An internal id of 0 or more wins, so 0 can be set on purpose; a negative one falls back to
    // the id.
    channel.SetInternalId(uint8_t(setup.InternalId >= 0 ? setup.InternalId : setup.Id));
    channel.SetOptions(setup.Options);
    channel.SetAddressIdx(setup.AddressIdx);
    channel.SetCaptionSize(setup.CaptionSize);
    channel.Actions().SetLimit(setup.LimitType, setup.Limit);
}

void InitNumberedCaption(TChannel& channel, const QString& format, int number)
{
    channel.InitCaption(Format(format, {number}));
}

void SetActionLimit(TChannel& channel, TActionLimitType limitType, int count)
{
    TChannelActions& actions = channel.Actions();
    actions.SetLimit(limitType, count);
    if (limitType == TActionLimitType::altModule)
        return;
    std::map<int32_t, int> perNumber;
    int own = 0;
    std::vector<TChannelAction*> beyond;
    for (TChannelAction* link : actions) {
        if (&link->Subject() != &channel)
            continue;
        // For altAction the count runs per action number, otherwise over the channel's own links
        // together. With a count of 2 and three links of action number 5, the third goes into the
        // list, while a link of number 6 still starts at 1.
        int& used = limitType == TActionLimitType::altAction ? perNumber[link->Id()] : own;
        if (++used > count)
            beyond.push_back(link);
    }
    // Deleted after the walk, since removing links while the loop goes over the collection could
    // upset its iteration.
    for (TChannelAction* link : beyond)
        link->Delete();
}

TModuleTypeFrame ReadModuleTypeFrame(const TPacket& packet, TModuleTypeLayout layout, int relays)
{
    TModuleTypeFrame frame;
    const int size = packet.DataSize();
    switch (layout) {
    case TModuleTypeLayout::mtlPushButtons:
        frame.Build = size >= 7 ? ModuleTypeFrameWord(packet, 5) : 0;
        break;
    case TModuleTypeLayout::mtlRelays:
        // With 8 relays the frame needs 12 data bytes and the build stands at data 10 and 11.
        frame.Build = size >= relays + 4 ? ModuleTypeFrameWord(packet, relays + 2) : 0;
        break;
    case TModuleTypeLayout::mtlBlinds:
        frame.Build = size >= 5 ? ModuleTypeFrameWord(packet, 3) : 0;
        break;
    case TModuleTypeLayout::mtlBuildOnly:
        frame.Build = ModuleTypeFrameWord(packet, 5);
        break;
    case TModuleTypeLayout::mtlBuildLast:
        frame.Build = ModuleTypeFrameWord(packet, size - 2);
        break;
    case TModuleTypeLayout::mtlGeneration20:
        // Flags stay unset for a frame of seven bytes or fewer, so TTerminatorRevision leaves the
        // terminator as it was instead of reading it as not fitted.
        if (size > 7)
            frame.Flags = packet.Data(7);
        [[fallthrough]];
    case TModuleTypeLayout::mtlSerialBuild:
        frame.Serial = ModuleTypeFrameWord(packet, 2);
        frame.Build = ModuleTypeFrameWord(packet, 5);
        break;
    }
    return frame;
}

void ApplyModuleTypeFrame(TModule& module, const TModuleTypeFrame& frame)
{
    if (frame.Serial)
        module.SetSerial(*frame.Serial);
    module.SetBuild(frame.Build);
}

void WriteTextParts(TModuleMemory& memory, const QString& text, std::span<const TTextPart> parts)
{
    int start = 1;
    for (const TTextPart& part : parts) {
        // The start position counts from 1: parts of lengths 10 and 6 take the characters from 1
        // and from 11.
        memory.WritePartialString(text, part.Address, start, part.Length);
        start += part.Length;
    }
}

QString ReadTextParts(const TModuleMemory& memory, std::span<const TTextPart> parts)
{
    QString text;
    for (const TTextPart& part : parts)
        text += memory.ReadString(part.Address, part.Length, 0);
    return text;
}

void WriteThreeBytes(TModuleMemory& memory, int32_t address, uint32_t value)
{
    // The value 0x012345 is stored as 0x45, 0x23, 0x01; bits above the lower 24 are dropped.
    for (int i = 0; i < 3; ++i)
        memory.SetData(address + i, uint8_t(value >> (8 * i)));
}

uint32_t ReadThreeBytes(const TModuleMemory& memory, int32_t address)
{
    return memory.Data(address) | memory.Data(address + 1) << 8 | memory.Data(address + 2) << 16;
}

void TModuleOwnedBytes::Read(const TModuleMemory& memory, const std::vector<int32_t>& addresses)
{
    FBytes.clear();
    for (const int32_t address : addresses)
        FBytes.emplace_back(address, memory.Data(address));
}

void TModuleOwnedBytes::Write(TModuleMemory& memory) const
{
    for (const auto& [address, value] : FBytes)
        memory.SetData(address, value);
}

TCommonRun::TCommonRun(TModule& module, const TCommonRunLayout& layout)
    : FModule(module),
      FLayout(layout),
      FActionsBlock(CommonRunActionsBlock(module.Memory(), layout)),
      FProgramsBlock(TMemoryBlockFactory::ConstructProgramsBlock(module.Memory(), layout.ProgramsBlock, layout.ProgramSteps))
{
}

void TCommonRun::Write() const
{
    TModuleMemory& memory = FModule.Memory();
    TProgramCollection& programs = GetProgramsFromInterface(&FModule).GetProgramCollection();
    // Runs without zero bytes have 0 and -1 here, which fails the test and skips the fill.
    if (FLayout.ZeroTo >= FLayout.ZeroFrom)
        memory.Fill(FLayout.ZeroFrom, FLayout.ZeroTo, 0);
    memory.SetData(FLayout.StatusByte, GetProgramStatusByte(&FModule));
    WriteAlarmTimes(memory, programs.GetAlarm(0), FLayout.Alarm1);
    WriteAlarmTimes(memory, programs.GetAlarm(1), FLayout.Alarm2);
    WriteSolarCalendar(memory, programs.SolarCalendar(), FLayout.SolarCalendar, true);
    WriteModuleActionsBlock(FModule, *FActionsBlock);
    WriteProgramsBlock(FModule, *FProgramsBlock);
    const bool layerFirst = FLayout.TailForm == TTailForm::tfLayerFirst;
    // The layer word and the zero word share the four bytes at Tail. With tfZeroFirst and a tail
    // of 1776, the zero word is at 1776 and the layer at 1778; with tfLayerFirst they change
    // places. Read must pick the layer by the same rule.
    memory.WriteWord(FLayout.Tail + (layerFirst ? 0 : 2), uint16_t(FModule.Layer()), false);
    memory.WriteWord(FLayout.Tail + (layerFirst ? 2 : 0), 0, false);
    memory.WriteString(FModule.Caption(), FLayout.Caption, NewerCaptionSize, 0);
}

void TCommonRun::Read() const
{
    const TModuleMemory& memory = FModule.Memory();
    TProgramCollection& programs = GetProgramsFromInterface(&FModule).GetProgramCollection();
    SetProgramStatusByte(&FModule, memory.Data(FLayout.StatusByte));
    ReadAlarmTimes(memory, programs.GetAlarm(0), FLayout.Alarm1);
    ReadAlarmTimes(memory, programs.GetAlarm(1), FLayout.Alarm2);
    ReadSolarCalendar(memory, programs.SolarCalendar(), FLayout.SolarCalendar, true);
    ReadModuleActionsBlock(FModule, *FActionsBlock);
    ReadProgramsBlock(FModule, *FProgramsBlock);
    const bool layerFirst = FLayout.TailForm == TTailForm::tfLayerFirst;
    FModule.SetLayer(memory.ReadWord(FLayout.Tail + (layerFirst ? 0 : 2), false));
    FModule.SetCaption(memory.ReadString(FLayout.Caption, NewerCaptionSize, QString()));
}

bool TCommonRun::CanSkipRead(int32_t address) const
{
    // The block that contains the address decides; an address outside both blocks is not skipped
    // on account of the run.
    for (const TMemoryBlock* block : {FActionsBlock.get(), FProgramsBlock.get()})
        if (block->Contains(address))
            return !block->IsInUse(address);
    return false;
}

void ReadLedConnection(TModule& module, TLedConnection& connection, uint8_t value)
{
    // The range test comes before the cast, so a byte such as 0xFF isn't looked up as a type that
    // doesn't exist.
    if (value <= uint8_t(TLedConnectionType::lctOutput) && connection.AllowedValues().Contains(TLedConnectionType(value))) {
        connection.SetValue(TLedConnectionType(value));
        return;
    }
    connection.SetValue(TLedConnectionType::lctCommonAnode);
    module.LogWrite(QStringLiteral("Deserialize"),
                    Tr("Quorix.Core", "Unknown LED connection type %d read as common anode"), {int(value)});
}

} // namespace Quorix
