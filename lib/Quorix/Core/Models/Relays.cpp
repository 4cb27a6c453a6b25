/*
 * Lets relays be switched and tracked over the bus, and maps the settings of three generations of
 * relay modules to their memory images. A relay sends a command and changes its own status only
 * when a status frame comes back, decoded in the form its module type uses. Each module creates
 * its channels first and then views over index ranges of them, so the order of creation matters.
 * Setting a build adjusts the action limits, while saving and loading choose offsets from the
 * target build, so both directions must apply the same build tests to the same layout.
 */
#include "Quorix/Core/Models/Relays.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

#include <array>

namespace Quorix {

namespace {

// From this build on the 4-relay module numbers its actions differently.
constexpr int KMQ08FirstRenumberedBuild = 0x1025;
// A first-generation action table has a group of pairs for each action number 0 to 7.
constexpr int KMRYActionGroups = 8;

// Old numbers 0, 1 and 2 map to the first number of the new ranges 1 to 4, 5 to 8 and 9 to 12;
// anything else becomes 0.
int32_t KMQ08NewNumber(int32_t number)
{
    switch (number) {
    case 0: return 1;
    case 1: return 5;
    case 2: return 9;
    default: return 0;
    }
}

// Four new numbers fold into one old number, so going back and forth can lose detail: new 6
// becomes old 1, which returns as 5. New 0 falls through to 3, which maps to 0 again.
int32_t KMQ08OldNumber(int32_t number)
{
    if (number >= 1 && number <= 4)
        return 0;
    if (number >= 5 && number <= 8)
        return 1;
    if (number >= 9 && number <= 12)
        return 2;
    return 3;
}

QString RelayCaptionFormat()
{
    return QStringLiteral("Relay %d");
}

QString VirtualRelayCaptionFormat()
{
    return QStringLiteral("Virtual Relay %d");
}

// The relays of the view from index from on as virtual channels.
void MakeRelaysVirtual(const TRelays& relays, int from)
{
    for (int i = from; i < relays.Count(); ++i)
        relays.GetChannelBySubIdx(i)->SetOptions(VirtualChannelOptions);
}

} // namespace

// ---- TRelay ------------------------------------------------------------------------------------

TRelay::TRelay(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chRelay)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
}

// A timer status cannot be requested this way: rsTimer sends nothing.
void TRelay::SetStatus(TRelayStatus value)
{
    if (value != TRelayStatus::rsTimer)
        Switch(value == TRelayStatus::rsOn);
}

// FStatus is not touched here. For a relay with Id 4 and InternalId 3, a module that takes channel
// numbers is sent 3 and the others are sent 4.
void TRelay::Switch(bool active)
{
    // The modules that take channel numbers would take the relay's bit for another relay's number.
    const uint8_t relay =
        TakesChannelNumbers(Parent().TypeId(), ChannelOperation::SimulateRelay) ? InternalId() : Id();
    Send(*BuildPacket(TPriority::yqHigh, Address(), {active ? Cmd::SwitchRelayOn : Cmd::SwitchRelayOff, relay}));
}

void TRelay::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    // HasCommand is tested first, so that Command is read only from a packet that has one.
    if (!packet.HasCommand() || packet.Command() != Cmd::RelayStatus || packet.Address() != Address())
        return;
    bool decoded = false;
    switch (Parent().TypeId()) {
    case TModuleType::KMQ16_20:
    case TModuleType::KMQ17_20:
        decoded = DecodeBitMaskStatus(packet);
        break;
    case TModuleType::KMQ16:
    case TModuleType::KMQ17:
    case TModuleType::KMQ27:
    case TModuleType::KMQ39:
    case TModuleType::KMQ13:
    case TModuleType::KMQ16_10:
    case TModuleType::KMQ17_10:
        decoded = DecodeChannelStatus(packet);
        break;
    // Types not listed above, such as KMQ02 and KMQ08, use the first-generation form, so a new
    // type with another form needs its own case.
    default:
        decoded = DecodeFirstGenerationStatus(packet);
        break;
    }
    // Listeners are told of each frame that concerned this relay, even when it repeats the present
    // status.
    if (decoded)
        NotifyStatusChanged();
}

// One frame covers all relays, with one bit for each in every mask: 0x05 in Data(1) means that ids
// 1 and 4 are on and the rest off. If several state bits are set for a relay, inhibited wins over
// forced on, and forced on over disabled.
bool TRelay::DecodeBitMaskStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 5);
    const auto has = [&](int n) { return IsBitSet(packet.Data(n), Id()); };
    FStatus = has(1) ? TRelayStatus::rsOn : TRelayStatus::rsOff;
    FState = has(2)   ? TChannelState::csInhibited
             : has(3) ? TChannelState::csForcedOn
             : has(4) ? TChannelState::csDisabled
                      : TChannelState::csNormal;
    return true;
}

// The frame is about the single relay whose id is in Data(1). The status codes on the bus are not
// the values of TRelayStatus (0 is off here, but rsOn in the enum), so they are mapped one by one
// and not cast.
bool TRelay::DecodeChannelStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    if (packet.Data(1) != Id())
        return false;
    FState = TChannelState(packet.Data(2) & 0x03);
    switch (packet.Data(3) & 0x03) {
    case 0: FStatus = TRelayStatus::rsOff; break;
    case 1: FStatus = TRelayStatus::rsOn; break;
    case 3: FStatus = TRelayStatus::rsTimer; break;
    default: break; // 2 leaves the status
    }
    return true;
}

// Any of the low four bits of Data(3) counts as on: 0x02 gives rsOn, 0x10 gives rsOff. This form
// yields no timer status, and the state is set to normal.
bool TRelay::DecodeFirstGenerationStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    if (packet.Data(1) != Id())
        return false;
    FStatus = (packet.Data(3) & 0x0F) != 0 ? TRelayStatus::rsOn : TRelayStatus::rsOff;
    FState = TChannelState::csNormal;
    return true;
}

// Only the inversion is reset; the last known status and state stay until the next status frame.
void TRelay::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    FInverted = false;
}

// ---- First generation --------------------------------------------------------------------------

TKMRY::TKMRY(TModuleType typeId, int relays, int32_t pageSize, int32_t tableArea)
    : TModule(typeId), FPageSize(pageSize), FTableArea(tableArea)
{
    for (int i = 0; i < relays; ++i) {
        TRelay* relay = AddChannel<TRelay>(*this, {.Id = ChannelBit(i), .ChannelIdx = i + 1});
        InitNumberedCaption(*relay, RelayCaptionFormat(), i + 1);
    }
    // Buttons are added in a second loop so that all relays come first. With four relays, channels
    // 0 to 3 are relays and 4 to 7 buttons, which is what the two index ranges below rely on.
    for (int i = 0; i < relays; ++i) {
        TPushButton* button =
            AddChannel<TPushButton>(*this, {.Id = ChannelBit(4 + i), .ChannelIdx = i + 1, .Options = {TChannelOption::coLocal}});
        InitNumberedCaption(*button, QStringLiteral("Local button %d"), i + 1);
    }
    FRelays = std::make_unique<TRelays>(Channels(), 0, relays - 1);
    FPushButtons = std::make_unique<TSubChannels<TPushButton>>(Channels(), relays, 2 * relays - 1);
}

void TKMRY::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlRelays, FRelays->Count()));
}

// Does nothing by default, for modules whose pages hold only a table and captions.
void TKMRY::WritePageHeader(int32_t) {}

// Goes by the current build. When its table form is unknown, the table bytes of each page are
// marked protected; for a known form the same calls pass false, so a change of build can lift the
// mark.
void TKMRY::WriteProtect()
{
    TModule::WriteProtect();
    const bool unknown = !ActionTableForm(Build());
    for (int i = 0; i < FRelays->Count(); ++i) {
        const int32_t page = i * FPageSize;
        Memory().WriteProtect(page, page + FTableArea - 1, unknown);
        Memory().ClearProtect(page, page + FTableArea - 1, unknown);
    }
}

void TKMRY::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FRelays->Count(); ++i) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(i);
        InitNumberedCaption(relay, RelayCaptionFormat(), relay.ChannelIdx());
        relay.Actions().ClearOwnActions();
    }
}

// The caption and page header are written for every build, but the table only when the form is
// known. A group size of 0 selects 6-byte records and must not be confused with an empty form,
// which writes no table.
void TKMRY::DoSerialize(int targetBuild)
{
    const std::optional<TActionTableForm> form = ActionTableForm(targetBuild);
    for (int i = 0; i < FRelays->Count(); ++i) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(i);
        const int32_t page = i * FPageSize;
        Memory().WriteString(relay.GetCaption(), page + FPageSize - relay.CaptionSize(), relay.CaptionSize(), 0);
        WritePageHeader(page);
        if (form && form->GroupSize > 0)
            SaveActions(relay.Actions(), page, form->GroupSize, KMRYActionGroups);
        else if (form)
            SaveActions6(relay.Actions(), page);
    }
}

void TKMRY::DoDeserialize(int targetBuild)
{
    const std::optional<TActionTableForm> form = ActionTableForm(targetBuild);
    for (int i = 0; i < FRelays->Count(); ++i) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(i);
        const int32_t page = i * FPageSize;
        relay.SetCaption(Memory().ReadString(page + FPageSize - relay.CaptionSize(), relay.CaptionSize(), relay.GetCaption()));
        // Cleared before loading so that a repeated load does not add to the old actions. With an
        // unknown form nothing is loaded afterwards, and the relay ends up without actions of its
        // own.
        relay.Actions().ClearOwnActions();
        if (form && form->GroupSize > 0)
            LoadActions(relay.Actions(), page, form->GroupSize, KMRYActionGroups);
        else if (form)
            LoadActions6(relay.Actions(), page);
    }
}

namespace {

constexpr int KMQ02LastLargeGroupsBuild = 0x0736;
constexpr int KMQ02FirstSmallGroupsBuild = 0x0814;
// Eight groups of 14 bytes fill offsets 0 to 111 and so include this byte; eight groups of 12 end
// at 95 and leave it free. The caption starts at 112.
constexpr int32_t KMQ02Reserved = 111;

constexpr int KMQ08LastLargeGroupsBuild = 0x0812;
constexpr int KMQ08FirstSmallGroupsBuild = 0x0817;
constexpr int KMQ08LastSmallGroupsBuild = 0x0818;
constexpr int KMQ08FirstRecordsBuild = 0x1019;
constexpr int32_t KMQ08Marker = 239;
constexpr uint8_t KMQ08MarkerValue = 5;

} // namespace

TKMQ02::TKMQ02() : TKMRY(TModuleType::KMQ02, 1, 128, KMQ02Reserved + 1) {}

// Builds 0x0737 to 0x0813 have no known form.
std::optional<TKMRY::TActionTableForm> TKMQ02::ActionTableForm(int build) const
{
    if (build <= KMQ02LastLargeGroupsBuild)
        return TActionTableForm{14};
    if (build >= KMQ02FirstSmallGroupsBuild)
        return TActionTableForm{12};
    return std::nullopt;
}

void TKMQ02::SetBuild(int value)
{
    TKMRY::SetBuild(value);
    // A pair takes two bytes, so groups of 14 hold 7 actions and groups of 12 hold 6. An unknown
    // form allows none.
    const int limit = !ActionTableForm(value) ? 0 : value <= KMQ02LastLargeGroupsBuild ? 7 : 6;
    SetActionLimits(Relays(), TActionLimitType::altAction, limit);
}

void TKMQ02::WriteProtect()
{
    TKMRY::WriteProtect();
    if (Build() >= KMQ02FirstSmallGroupsBuild)
        Memory().WriteProtect(KMQ02Reserved, true);
}

TKMQ08::TKMQ08() : TKMRY(TModuleType::KMQ08, 4, 256, KMQ08Marker) {}

// Builds 0x0813 to 0x0816 and 0x0819 to 0x1018 lie between the known ranges and give no form.
std::optional<TKMRY::TActionTableForm> TKMQ08::ActionTableForm(int build) const
{
    if (build <= KMQ08LastLargeGroupsBuild)
        return TActionTableForm{30};
    if (build >= KMQ08FirstSmallGroupsBuild && build <= KMQ08LastSmallGroupsBuild)
        return TActionTableForm{28};
    if (build >= KMQ08FirstRecordsBuild)
        return TActionTableForm{0};
    return std::nullopt;
}

// Has to run while Build() still returns the old value, since the numbers are converted only when
// old and new build lie on different sides of 0x1025. Going from 0x1019 to 0x1025 converts; 0x1025
// to 0x1030 does not.
void TKMQ08::BeforeSetBuild(int value)
{
    TKMRY::BeforeSetBuild(value);
    const bool wasNew = Build() >= KMQ08FirstRenumberedBuild;
    const bool isNew = value >= KMQ08FirstRenumberedBuild;
    if (Channels().Count() == 0 || wasNew == isNew)
        return;
    for (int i = 0; i < Relays().Count(); ++i) {
        TRelay& relay = *Relays().GetChannelBySubIdx(i);
        // Only links that act on this relay are converted, so a link is renumbered through its
        // subject and not again through its initiator.
        for (TChannelAction* link : relay.Actions())
            if (&link->Subject() == &relay)
                link->SetId(isNew ? KMQ08NewNumber(link->Id()) : KMQ08OldNumber(link->Id()));
    }
}

void TKMQ08::SetBuild(int value)
{
    TKMRY::SetBuild(value);
    // The unknown form is tested first, because the comparisons below would also accept the gaps:
    // build 0x0815 would otherwise get a limit of 14.
    if (!ActionTableForm(value))
        SetActionLimits(Relays(), TActionLimitType::altAction, 0);
    else if (value <= KMQ08LastLargeGroupsBuild)
        SetActionLimits(Relays(), TActionLimitType::altAction, 15);
    else if (value < KMQ08FirstRecordsBuild)
        SetActionLimits(Relays(), TActionLimitType::altAction, 14);
    else
        SetActionLimits(Relays(), TActionLimitType::altChannel, 37);
}

// Eight groups of 30 bytes take 240 bytes, offsets 0 to 239, and the last one falls on the marker.
// Writing the marker before the table lets the table's byte stand there; after it, the marker
// would damage an action.
void TKMQ08::WritePageHeader(int32_t page)
{
    // The large groups of the oldest builds reach over it.
    Memory().SetData(page + KMQ08Marker, KMQ08MarkerValue);
}

// ---- Second generation -------------------------------------------------------------------------

namespace {

constexpr int V2LastLongPagesBuild = 0x1408;
// Each inversion byte sits right behind the largest table: 39 records of 6 bytes end at 233, and
// 36 records end at 215.
constexpr int32_t V2InvertedOld = 234;
constexpr int32_t V2Inverted = 216;
constexpr int32_t V2Reserved = 217;
constexpr int32_t V2ReservedLast = 226;
constexpr int32_t V2ModuleCaption = 227;
constexpr int V2ModuleCaptionPart = 13;
constexpr int32_t V2RelayCaption = 240;
// The terminator on page 0 and the layer on page 2 (737 = 512 + 225) lie inside the reserved range
// 217 to 226 of their pages.
constexpr int32_t V2Terminator = 225;
constexpr int32_t V2Layer = 737;
constexpr uint8_t V2InvertedMark = 0x00;
constexpr uint8_t V2NotInvertedMark = 0xFF;

// The module caption in 13-character parts, one per page.
constexpr std::array<TTextPart, 5> V2CaptionParts = TKMRY_V2::PageTextParts(V2ModuleCaption, V2ModuleCaptionPart);

} // namespace

TKMRY_V2::TKMRY_V2(TModuleType typeId, int relays) : TModule(typeId)
{
    SetDynamicAddress(true);
    for (int i = 0; i < relays; ++i) {
        TRelay* relay = AddChannel<TRelay>(*this, {.Id = ChannelBit(i), .ChannelIdx = i + 1});
        InitNumberedCaption(*relay, RelayCaptionFormat(), i + 1);
    }
    FRelays = std::make_unique<TRelays>(Channels(), 0, relays - 1);
    // Only the last relay becomes virtual here, and its numbered caption is replaced by one
    // without a number. Derived classes with more virtual relays change the others afterwards.
    MakeRelaysVirtual(*FRelays, relays - 1);
    FRelays->GetChannelBySubIdx(relays - 1)->InitCaption(QStringLiteral("Virtual Relay"));
}

void TKMRY_V2::SetBuild(int value)
{
    TModule::SetBuild(value);
    SetActionLimits(*FRelays, TActionLimitType::altChannel, value <= V2LastLongPagesBuild ? 39 : 36);
}

void TKMRY_V2::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

// Repeats the captions of the constructor, then clears the relays' own actions. The last relay is
// left out of the numbering.
void TKMRY_V2::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    const int last = FRelays->Count() - 1;
    for (int i = 0; i < last; ++i)
        InitNumberedCaption(*FRelays->GetChannelBySubIdx(i), RelayCaptionFormat(), FRelays->GetChannelBySubIdx(i)->ChannelIdx());
    FRelays->GetChannelBySubIdx(last)->InitCaption(QStringLiteral("Virtual Relay"));
    for (int i = 0; i <= last; ++i)
        FRelays->GetChannelBySubIdx(i)->Actions().ClearOwnActions();
}

void TKMRY_V2::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    const bool longPages = targetBuild <= V2LastLongPagesBuild;
    for (int i = 0; i < FRelays->Count(); ++i) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(i);
        const int32_t p = i * PageSize;
        SaveActions6(relay.Actions(), p);
        memory.WriteString(relay.GetCaption(), p + V2RelayCaption, relay.CaptionSize(), 0);
        const uint8_t inverted = relay.GetInverted() ? V2InvertedMark : V2NotInvertedMark;
        if (longPages) {
            memory.SetData(p + V2InvertedOld, inverted);
            // Long pages have no reserved range, as their action table covers those offsets;
            // protecting them would block actions.
            continue;
        }
        memory.WriteProtect(p + V2Reserved, p + V2ReservedLast, true);
        memory.SetData(p + V2Inverted, inverted);
    }
    // In long pages the module caption's offset 227 still belongs to the action table, so the
    // caption, terminator and layer are not stored for these builds.
    if (longPages)
        return;
    WriteTextParts(memory, Caption(), V2CaptionParts);
    // The loop has protected the reserved range on every page, so the bytes for the terminator and
    // the layer must be opened after it and before they are written.
    memory.WriteProtect(V2Terminator, false);
    memory.SetData(V2Terminator, Terminator() ? 1 : 0);
    memory.WriteProtect(V2Layer, V2Layer + 1, false);
    memory.WriteWord(V2Layer, uint16_t(Layer()), false);
}

void TKMRY_V2::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    const bool longPages = targetBuild <= V2LastLongPagesBuild;
    for (int i = 0; i < FRelays->Count(); ++i) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(i);
        const int32_t p = i * PageSize;
        LoadActions6(relay.Actions(), p);
        relay.SetCaption(memory.ReadString(p + V2RelayCaption, relay.CaptionSize(), relay.GetCaption()));
        // Anything but 0xFF counts as inverted, not just the 0x00 that saving writes.
        relay.SetInverted(memory.Data(p + (longPages ? V2InvertedOld : V2Inverted)) != V2NotInvertedMark);
    }
    // Caption, terminator and layer keep their present values for long pages, which do not hold
    // them.
    if (longPages)
        return;
    SetCaption(ReadTextParts(memory, V2CaptionParts));
    SetTerminatorStatus(memory.Data(V2Terminator) != 0);
    SetLayer(memory.ReadWord(V2Layer, false));
}

TKMQ27::TKMQ27(TModuleType typeId) : TKMRY_V2(typeId, 5)
{
    MakeRelaysVirtual(Relays(), 1);
    // Numbering starts again after the real relay: the relay with channel index 2 is "Virtual
    // Relay 1".
    for (int i = 1; i < Relays().Count(); ++i)
        InitNumberedCaption(*Relays().GetChannelBySubIdx(i), VirtualRelayCaptionFormat(), i);
}

void TKMQ27::DoFactoryDefaults()
{
    // The base names relays 2 to 4 as real ones and the fifth without a number, so the virtual
    // captions have to be set again after it.
    TKMRY_V2::DoFactoryDefaults();
    for (int i = 1; i < Relays().Count(); ++i)
        InitNumberedCaption(*Relays().GetChannelBySubIdx(i), VirtualRelayCaptionFormat(), i);
}

// ---- Generation 20 -----------------------------------------------------------------------------

namespace {

// Each relay has 20 bytes with its caption first and the inversion mark at offset 16. For k = 3
// the caption starts at 60 and the mark is at 76.
constexpr int32_t V3RelayStride = 20;
constexpr int32_t V3Inverted = 16;
constexpr uint8_t V3NotInverted = 1;
constexpr int V3RealRelays = 4;
constexpr int V3ProgramBitsByte = 7;

} // namespace

// The hub is added first and takes index 0, which is why the relay view runs from 1 to 8. The view
// must exist before the program step group is given it. Unlike in the second generation, virtual
// relays keep their channel number, so the first is "Virtual Relay 5".
TKMRY_V3::TKMRY_V3(TModuleType typeId) : TModule(typeId)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
    for (int i = 0; i < 8; ++i) {
        TRelay* relay = AddChannel<TRelay>(*this, {.Id = ChannelBit(i), .InternalId = i + 1, .ChannelIdx = i + 1,
                                                   .Options = i < V3RealRelays ? TChannelOptions{TChannelOption::coCanEditName}
                                                                               : VirtualChannelOptions,
                                                   .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        InitNumberedCaption(*relay, i < V3RealRelays ? RelayCaptionFormat() : VirtualRelayCaptionFormat(), i + 1);
    }
    FRelays = std::make_unique<TRelays>(Channels(), 1, 8);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays, *FRelays);
    FCommonRun = std::make_unique<TCommonRun>(*this, CommonRuns::KMRY_V3);
}

// An address may be skipped if either the base or the common run allows it.
bool TKMRY_V3::CanSkipRead(int addr) const
{
    return TModule::CanSkipRead(addr) || FCommonRun->CanSkipRead(addr);
}

void TKMRY_V3::HandleModuleType(const TPacket& packet)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    // Frames without flags leave the terminator unchanged.
    if (frame.Flags)
        SetTerminator((*frame.Flags & TerminatorFlag) != 0);
}

void TKMRY_V3::DoTranslatePacket(const TPacket& packet)
{
    TModule::DoTranslatePacket(packet);
    // Byte 7 is read only if the frame has at least eight data bytes. Shorter relay frames, and
    // those that come before the main address is known, leave the program status alone.
    if (packet.Command() == Cmd::RelayStatus && MainAddress() != EmptyAddress && packet.DataSize() > V3ProgramBitsByte)
        SetProgramStatusBits(*this, packet.Data(V3ProgramBitsByte));
}

void TKMRY_V3::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FRelays->Count(); ++i) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(i);
        InitNumberedCaption(relay, i < V3RealRelays ? RelayCaptionFormat() : VirtualRelayCaptionFormat(), relay.ChannelIdx());
        relay.Actions().ClearOwnActions();
    }
}

// The layout is the same for every build, so the target build is not used. Inversion is stored as
// 0 and its absence as 1, and loading takes any value other than 1 as inverted.
void TKMRY_V3::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    for (int k = 0; k < FRelays->Count(); ++k) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(k);
        memory.WriteString(relay.GetCaption(), V3RelayStride * k, relay.CaptionSize(), 0);
        memory.SetData(V3RelayStride * k + V3Inverted, relay.GetInverted() ? 0 : V3NotInverted);
    }
    FCommonRun->Write();
}

void TKMRY_V3::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int k = 0; k < FRelays->Count(); ++k) {
        TRelay& relay = *FRelays->GetChannelBySubIdx(k);
        relay.SetCaption(memory.ReadString(V3RelayStride * k, relay.CaptionSize(), relay.GetCaption()));
        relay.SetInverted(memory.Data(V3RelayStride * k + V3Inverted) != V3NotInverted);
    }
    // Reads back what Write stored through the common run, after the relays have their captions
    // and inversion.
    FCommonRun->Read();
}

} // namespace Quorix
