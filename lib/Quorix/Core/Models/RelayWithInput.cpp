/*
 * Models a module with one real relay, four virtual ones and a push-button input. The constructor,
 * build setter and factory defaults let TKMRY_V2 act first and then replace its captions, options
 * or limits. Saving and loading do not call the base, because the offsets differ from that
 * family's, so the two routines must stay in step with each other. Button frames reach the input
 * through its packet handler, which turns bit masks into a status.
 */
#include "Quorix/Core/Models/RelayWithInput.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

#include <array>

namespace Quorix {

namespace {

// The next bit after the five relay ids 1, 2, 4, 8 and 16.
constexpr uint8_t Q13InputId = 0x20;
constexpr int32_t Q13PageSize = TKMRY_V2::PageSize;
constexpr int32_t Q13ZeroFrom = 211;
constexpr int32_t Q13ZeroTo = 220;
constexpr int32_t Q13ModuleCaption = 221;
constexpr int Q13ModuleCaptionPart = 13;
constexpr int32_t Q13RelayCaption = 240;
constexpr int32_t Q13ResponseTime = 750;
constexpr int32_t Q13LongPressedDelay = 751;
constexpr int32_t Q13Layer = 731;
// Left 0xFF on page 0.
constexpr int32_t Q13Unused = 219;

constexpr std::array<TTextPart, 5> Q13ModuleCaptionParts = TKMRY_V2::PageTextParts(Q13ModuleCaption, Q13ModuleCaptionPart);
// Sixteen characters at offset 234 of pages 0, 1 and 2 (490 = 256 + 234, 746 = 512 + 234). The
// last part has only four, because bytes 750 and 751 hold the response time and the long-press
// delay.
constexpr std::array<TTextPart, 3> Q13InputCaptionParts{{{234, 6}, {490, 6}, {746, 4}}};

QString Q13ExternalInputCaption()
{
    return QStringLiteral("External input");
}

} // namespace

TQ13Input::TQ13Input(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chPushButton)
{
    SetActionType({TActionType::atInitiator});
    InitCaption(Q13ExternalInputCaption());
}

void TQ13Input::SetStatus(uint8_t value)
{
    if (value == FStatus)
        return;
    FStatus = value;
    NotifyStatusChanged();
}

void TQ13Input::TranslatePacket(const TPacket& packet)
{
    if (packet.HasCommand() && packet.Command() == Cmd::ButtonStatus) {
        HandleButtonStatus(packet);
        return;
    }
    TChannel::TranslatePacket(packet);
}

// Each data byte is a bit mask for one event. From status 0, a frame with 0x20 in both Data(1) and
// Data(2) sets 1 and then 0, and notifies twice.
void TQ13Input::HandleButtonStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    // All three tests run: the last that applies wins.
    if (IsBitSet(packet.Data(1), Q13InputId))
        SetStatus(1);
    if (IsBitSet(packet.Data(3), Q13InputId))
        SetStatus(2);
    if (IsBitSet(packet.Data(2), Q13InputId))
        SetStatus(0);
}

void TQ13Input::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    InitCaption(Q13ExternalInputCaption());
}

TKMQ13::TKMQ13() : TKMRY_V2(TModuleType::KMQ13, 5)
{
    // Starts at 1 to leave the real relay as the base made it, so the relay with channel index 2
    // becomes "Virtual Relay 1".
    for (int i = 1; i < Relays().Count(); ++i) {
        TRelay& relay = *Relays().GetChannelBySubIdx(i);
        relay.SetOptions(VirtualChannelOptions);
        InitNumberedCaption(relay, QStringLiteral("Virtual Relay %d"), i);
    }
    SetActionLimits(Relays(), TActionLimitType::altChannel, RelayActionLimit);
    FInput = AddChannel<TQ13Input>(*this, {.Id = Q13InputId, .InternalId = Q13InputId, .ChannelIdx = 6});
}

void TKMQ13::SetBuild(int value)
{
    TKMRY_V2::SetBuild(value);
    // The base has just set 39 or 36 by build, so the fixed limit must be put back after it.
    SetActionLimits(Relays(), TActionLimitType::altChannel, RelayActionLimit);
}

void TKMQ13::HandleModuleType(const TPacket& packet)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    if (frame.Flags)
        SetTerminator((*frame.Flags & TerminatorFlag) != 0);
}

void TKMQ13::DoFactoryDefaults()
{
    TKMRY_V2::DoFactoryDefaults();
    for (int i = 1; i < Relays().Count(); ++i)
        InitNumberedCaption(*Relays().GetChannelBySubIdx(i), QStringLiteral("Virtual Relay %d"), i);
}

void TKMQ13::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    for (int r = 0; r < Relays().Count(); ++r) {
        TRelay& relay = *Relays().GetChannelBySubIdx(r);
        const int32_t p = r * Q13PageSize;
        // At most 35 records of 6 bytes take 210 bytes, which end below the zeroed range at offset
        // 211.
        SaveActions6(relay.Actions(), p);
        memory.Fill(p + Q13ZeroFrom, p + Q13ZeroTo, 0);
        memory.WriteString(relay.GetCaption(), p + Q13RelayCaption, relay.CaptionSize(), 0);
    }
    WriteTextParts(memory, Caption(), Q13ModuleCaptionParts);
    // Offset 219 lies in the range the loop zeroes, so this has to come after it.
    memory.Fill(Q13Unused, Q13Unused + 1, 0xFF);
    WriteTextParts(memory, FInput->GetCaption(), Q13InputCaptionParts);
    memory.SetData(Q13ResponseTime, FormatResponseTime(*FInput));
    memory.SetData(Q13LongPressedDelay, FormatLongPressedDelay(TypeId(), FLongPressedDelay));
    // 731 is offset 219 of page 2, also zeroed by the loop, so the layer is written late too.
    memory.WriteWord(Q13Layer, uint16_t(Layer()), false);
}

void TKMQ13::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int r = 0; r < Relays().Count(); ++r) {
        TRelay& relay = *Relays().GetChannelBySubIdx(r);
        const int32_t p = r * Q13PageSize;
        LoadActions6(relay.Actions(), p);
        relay.SetCaption(memory.ReadString(p + Q13RelayCaption, relay.CaptionSize(), relay.GetCaption()));
    }
    SetCaption(ReadTextParts(memory, Q13ModuleCaptionParts));
    FInput->SetCaption(ReadTextParts(memory, Q13InputCaptionParts));
    FInput->SetResponseTime(ParseResponseTime(*FInput, memory.Data(Q13ResponseTime)));
    FLongPressedDelay = ParseLongPressedDelay(TypeId(), memory.Data(Q13LongPressedDelay));
    SetLayer(memory.ReadWord(Q13Layer, false));
}

} // namespace Quorix
