/*
 * Maps blind modules of three generations to and from their memory images and takes module-wide
 * state from their status frames. TKMBL keeps one page per blind, whose form TKMQ03 and TKMQ09
 * choose by build. TKMQ76 keeps settings in small per-blind tables and actions in one area per
 * blind, with the hub's actions copied into every area. TKMQ76_V2 writes one record per blind and
 * hands the remainder to CommonRun. In TKMQ76 a blind's timeout and delays must be loaded before
 * its actions, because positions in the action records are scaled by them.
 */
#include "Quorix/Core/Models/Blinds.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/ActionLinks/UnresolvedActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

const char* const BlindCaptionFormat = "Blind %d";

// Delays and slat times of 255 are not set.
uint8_t BlindDelayFromMemory(uint8_t value)
{
    return value == 0xFF ? 0 : value;
}

} // namespace

// ---- First generation --------------------------------------------------------------------------

namespace {

constexpr uint8_t BLFixedValue = 5;
// One id per blind, so a TKMBL can have at most two blinds.
constexpr uint8_t BLBlindIds[] = {0x03, 0x0C};

} // namespace

TKMBL::TKMBL(TModuleType typeId, int blinds) : TModule(typeId)
{
    for (int i = 0; i < blinds; ++i) {
        TBlind* blind = AddChannel<TBlind>(*this, {.Id = BLBlindIds[i], .ChannelIdx = i + 1});
        InitNumberedCaption(*blind, QString::fromUtf8(BlindCaptionFormat), i + 1);
    }
    // The range names the first and last channel position. There is no hub here, so the blinds
    // start at 0.
    FBlinds = std::make_unique<TSubChannels<TBlind>>(Channels(), 0, blinds - 1);
}

void TKMBL::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlBlinds));
}

// The flag is true when the build has no page form. The meaning of the bytes is then unknown, so
// the protection covers the memory from first to last byte.
void TKMBL::WriteProtect()
{
    TModule::WriteProtect();
    const bool unknown = !PageForm(Build());
    Memory().WriteProtect(0, Memory().Size() - 1, unknown);
    Memory().ClearProtect(0, Memory().Size() - 1, unknown);
}

void TKMBL::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind& blind = *FBlinds->GetChannelBySubIdx(i);
        InitNumberedCaption(blind, QString::fromUtf8(BlindCaptionFormat), blind.ChannelIdx());
        blind.Actions().ClearOwnActions();
    }
}

// Writes one page per blind at multiples of the page size. A build without a page form leaves the
// memory as it was.
void TKMBL::DoSerialize(int targetBuild)
{
    const std::optional<TBlindPageForm> form = PageForm(targetBuild);
    if (!form)
        return;
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind& blind = *FBlinds->GetChannelBySubIdx(i);
        const int32_t page = i * form->PageSize;
        SaveActions(blind.Actions(), page, form->GroupSize, form->Groups);
        Memory().WriteString(blind.GetCaption(), page + form->Caption, blind.CaptionSize(), 0);
        for (const int32_t fixed : form->Fixed)
            Memory().SetData(page + fixed, BLFixedValue);
    }
}

// Own actions are cleared even when the build has no page form, so links from an earlier load
// don't linger; the captions then keep their values.
void TKMBL::DoDeserialize(int targetBuild)
{
    const std::optional<TBlindPageForm> form = PageForm(targetBuild);
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind& blind = *FBlinds->GetChannelBySubIdx(i);
        blind.Actions().ClearOwnActions();
        if (!form)
            continue;
        const int32_t page = i * form->PageSize;
        LoadActions(blind.Actions(), page, form->GroupSize, form->Groups);
        blind.SetCaption(Memory().ReadString(page + form->Caption, blind.CaptionSize(), blind.GetCaption()));
    }
}

namespace {

constexpr int Q03LastLargeGroupsBuild = 0x0743;
constexpr int Q03MiddleLimitBuild = 0x0804;
constexpr int Q03FirstSmallGroupsBuild = 0x0815;

constexpr int Q09LastLargeGroupsBuild = 0x0802;
constexpr int Q09FirstMiddleGroupsBuild = 0x0805;
constexpr int Q09LastMiddleGroupsBuild = 0x0812;
constexpr int Q09FirstLargePagesBuild = 0x0815;

} // namespace

TKMQ03::TKMQ03() : TKMBL(TModuleType::KMQ03, 1) {}

// Up to build 0x0743 the actions take 28 * 4 = 112 bytes and end right at the caption's offset
// 112. Later builds use 5-byte entries: 22 * 5 = 110 bytes, then from 0x0815 on 16 * 5 = 80 bytes,
// which stays below the fixed bytes at 95 and 111.
std::optional<TKMBL::TBlindPageForm> TKMQ03::PageForm(int build) const
{
    if (build <= Q03LastLargeGroupsBuild)
        return TBlindPageForm{28, 4, 128, 112, {}};
    if (build < Q03FirstSmallGroupsBuild)
        return TBlindPageForm{22, 5, 128, 112, {}};
    return TBlindPageForm{16, 5, 128, 112, {95, 111}};
}

void TKMQ03::SetBuild(int value)
{
    TKMBL::SetBuild(value);
    const int limit = value <= Q03LastLargeGroupsBuild ? 14 : value == Q03MiddleLimitBuild ? 11 : 8;
    SetActionLimits(Blinds(), TActionLimitType::altAction, limit);
}

TKMQ09::TKMQ09() : TKMBL(TModuleType::KMQ09, 2) {}

// Must agree with PageForm: two pages of 128 bytes make 256, and from build 0x0815 on two pages of
// 256 bytes make 512.
int TKMQ09::GetMemorySize() const
{
    return Build() < Q09FirstLargePagesBuild ? 256 : 512;
}

// Builds 0x0803, 0x0804, 0x0813 and 0x0814 fall between the known ranges and get no form, which
// stops TKMBL from reading or writing their pages.
std::optional<TKMBL::TBlindPageForm> TKMQ09::PageForm(int build) const
{
    if (build <= Q09LastLargeGroupsBuild)
        return TBlindPageForm{28, 4, 128, 112, {}};
    if (build >= Q09FirstMiddleGroupsBuild && build <= Q09LastMiddleGroupsBuild)
        return TBlindPageForm{22, 5, 128, 112, {}};
    if (build >= Q09FirstLargePagesBuild)
        return TBlindPageForm{40, 5, 256, 240, {223, 239}};
    return std::nullopt;
}

// The limit is half the number of action entries in the page: 28 gives 14, 22 gives 11 and 40
// gives 20. A build without a page form gets 0.
void TKMQ09::SetBuild(int value)
{
    TKMBL::SetBuild(value);
    const int limit = !PageForm(value)                       ? 0
                      : value <= Q09LastLargeGroupsBuild     ? 14
                      : value <= Q09LastMiddleGroupsBuild    ? 11
                                                             : 20;
    SetActionLimits(Blinds(), TActionLimitType::altAction, limit);
}

// ---- Second generation -------------------------------------------------------------------------

namespace {

constexpr int Q76FirstLayerBuild = 0x1409;
constexpr int Q76FirstSlatsBuild = 0x1809;
constexpr int Q76LastLongDelaysBuild = 0x1933;
constexpr int Q76FirstLedFeedbackBuild = 0x1934;
constexpr int Q76MaximumDelay = 120;

// Offsets for the first blind; the code adds a stride per blind. The tables leave room for two
// blinds: two 3-byte timeout entries from 32 end at 37, right before the unwind delays at 38.
constexpr int32_t Q76Timeout = 32;
constexpr int32_t Q76Unwind = 38;
constexpr int32_t Q76Collapse = 40;
constexpr int32_t Q76Slats = 42;
constexpr int32_t Q76Layer = 62;
constexpr int32_t Q76ModuleCaption = 76;
constexpr int32_t Q76SunOffsets = 140;
constexpr int32_t Q76AlarmOffsets = 144;
constexpr int32_t Q76AlarmTimes = 160;
constexpr int32_t Q76SolarCalendar = 176;
constexpr int32_t Q76LedFeedback = 228;
constexpr int32_t Q76Terminator = 229;
constexpr int32_t Q76Mode = 244;
constexpr int32_t Q76ProgramStatus = 245;
constexpr int32_t Q76Actions = 256;
// An area of 128 bytes holds at most 25 records of 5 bytes, so ActionLimit must not exceed 25, or
// blind 1's records would run into blind 2's area.
constexpr int32_t Q76ActionArea = 128;
constexpr int Q76RecordSize = 5;
constexpr uint8_t Q76EndOfTable = 0xFF;
constexpr uint8_t Q76FeedbackOn = 0xFF;
constexpr uint8_t Q76DaylightSavingBit = 0x40;

// The actions whose second parameter is a position.
bool Q76IsPositionAction(int32_t number)
{
    switch (number) {
    case 7: case 8: case 16: case 17: case 30: case 31: case 42: case 43: return true;
    default: return false;
    }
}

// The module counts the travel time in steps of 13.1072 ms.
uint16_t Q76TravelReload(int timeout)
{
    // A timeout of 23 s gives 256 / 0.3014656, cut to 849. The largest result comes from 1 s and
    // is 19531, so it fits the 16-bit word; 0 is kept out of the division.
    return timeout > 0 ? uint16_t(std::floor(256 / (timeout * 0.0131072))) : 0;
}

} // namespace

TKMQ76::TKMQ76(TModuleType typeId, int blinds) : TModule(typeId)
{
    SetDynamicAddress(true);
    // The hub has to be added first: Hub() takes channel 0 and FBlinds starts at 1.
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altChannel, .Limit = ActionLimit});
    for (int i = 0; i < blinds; ++i) {
        TBlind_V2* blind = AddChannel<TBlind_V2>(
            *this, {.Id = ChannelBit(i), .ChannelIdx = i + 1, .LimitType = TActionLimitType::altChannel, .Limit = ActionLimit});
        InitNumberedCaption(*blind, QString::fromUtf8(BlindCaptionFormat), i + 1);
        // The hub's actions are kept in every blind's area.
        Hub().Actions().AddChannelActionReference(&blind->Actions());
        // The references run both ways, so hub and blinds point at each other's action lists. The
        // destructor has to undo this.
        blind->Actions().AddChannelActionReference(&Hub().Actions());
    }
    FBlinds = std::make_unique<TSubChannels<TBlind_V2>>(Channels(), 1, blinds);
}

// The action lists hold pointers to one another. They are all dropped while every channel still
// exists, so that no list refers to one already destroyed.
TKMQ76::~TKMQ76()
{
    for (TChannel* channel : Channels())
        channel->Actions().ClearChannelActionReferences();
}

THub& TKMQ76::Hub() const
{
    return static_cast<THub&>(*Channels().Item(0));
}

void TKMQ76::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMQ76::DoTranslatePacket(const TPacket& packet)
{
    TModule::DoTranslatePacket(packet);
    if (packet.Command() != Cmd::BlindStatus)
        return;
    CheckDataSize(packet, 8);
    // The program status belongs to the module, so it is taken from blind 1's frame alone. The two
    // low bits of the same data 7 are the blind's mode, which TBlind_V2 reads itself.
    if (packet.Data(1) != 1)
        return;
    SetProgramStatusBitsWithAlarmGroups(*this, packet.Data(7));
}

void TKMQ76::WriteProtect()
{
    TModule::WriteProtect();
    TModuleMemory& memory = Memory();
    // Locks 228 to 244, 246 and 248 to 255, which leaves just the program status bytes 245 and 247
    // open. The modes in 244 and 246 reach the module as packets from the blind's GetApplyPackets.
    memory.WriteProtect(Q76LedFeedback, Q76Mode, true);
    memory.WriteProtect(Q76Mode + 2, true);
    memory.WriteProtect(Q76Mode + 4, Q76Actions - 1, true);
    // These two exceptions must follow the range lock above, which would otherwise close the bytes
    // again. Older builds keep them locked, and DoSerialize doesn't write them there.
    if (Build() >= Q76FirstLedFeedbackBuild)
        memory.WriteProtect(Q76LedFeedback, false);
    if (Build() >= Q76FirstLayerBuild)
        memory.WriteProtect(Q76Terminator, false);
}

std::vector<int32_t> TKMQ76::ProgramStatusAddresses() const
{
    std::vector<int32_t> addresses;
    for (int i = 0; i < FBlinds->Count(); ++i)
        addresses.push_back(Q76ProgramStatus + 2 * i);
    return addresses;
}

// The times and the disabled state are set after each Reset, so that they stand as the final
// values.
void TKMQ76::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    FAlarm1.Reset();
    FAlarm1.BedTime().SetTo(22, 0);
    FAlarm1.SetEnabled(false);
    FAlarm2.Reset();
    FAlarm2.WakeUpTime().SetTo(8, 0);
    FAlarm2.SetEnabled(false);
    FSunriseOffset = 0;
    FSunsetOffset = 0;
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind_V2& blind = *FBlinds->GetChannelBySubIdx(i);
        InitNumberedCaption(blind, QString::fromUtf8(BlindCaptionFormat), i + 1);
    }
    FSolarCalendar.Reset();
    FSolarCalendar.SetSunrise(false);
    FSolarCalendar.SetSunset(false);
    FLedFeedback = true;
    // Drops what an earlier DoDeserialize gathered, so old bytes don't return with the next write.
    FOwnBytes.Forget();
}

// Layer, sun offsets, alarms and program status belong to the module but are repeated for each
// blind; DoDeserialize mostly takes them from blind 1's copy. Fields introduced by a later build
// are skipped for an older target.
void TKMQ76::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    const uint8_t status = GetProgramStatusByte(this);
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind_V2& blind = *FBlinds->GetChannelBySubIdx(i);
        memory.WriteString(blind.GetCaption(), 16 * i, blind.CaptionSize(), 0);
        // One byte holds the timeout, so it must lie within 0 to 255. The word after it is derived
        // from the timeout and is not read back.
        memory.SetData(Q76Timeout + 3 * i, uint8_t(blind.Timeout()));
        memory.WriteWord(Q76Timeout + 3 * i + 1, Q76TravelReload(blind.Timeout()), false);
        memory.SetData(Q76Unwind + i, blind.UnwindDelay());
        memory.SetData(Q76Collapse + i, blind.CollapseDelay());
        if (targetBuild >= Q76FirstSlatsBuild)
            memory.SetData(Q76Slats + i, blind.SlatsRotateTime());
        if (targetBuild >= Q76FirstLayerBuild)
            memory.WriteWord(Q76Layer + 8 * i, uint16_t(Layer()), false);
        // The cast stores a negative offset as two's complement: -10 is kept as 246, and the
        // int8_t cast in DoDeserialize turns it back into -10.
        memory.SetData(Q76SunOffsets + 2 * i, uint8_t(FSunriseOffset));
        memory.SetData(Q76SunOffsets + 2 * i + 1, uint8_t(FSunsetOffset));
        const int32_t offsets = Q76AlarmOffsets + 8 * i;
        memory.SetData(offsets, uint8_t(FAlarm1.WakeUpTime().Offset()));
        memory.SetData(offsets + 2, uint8_t(FAlarm1.BedTime().Offset()));
        memory.SetData(offsets + 4, uint8_t(FAlarm2.WakeUpTime().Offset()));
        memory.SetData(offsets + 6, uint8_t(FAlarm2.BedTime().Offset()));
        // Each blind has 8 bytes of alarm times, 4 per alarm: blind 2 keeps the first alarm at 168
        // and the second at 172.
        WriteAlarmTimes(memory, FAlarm1, Q76AlarmTimes + 8 * i);
        WriteAlarmTimes(memory, FAlarm2, Q76AlarmTimes + 8 * i + 4);
        memory.SetData(Q76Mode + 2 * i, uint8_t(blind.Mode()));
        memory.SetData(Q76ProgramStatus + 2 * i, status);
        WriteActionArea(blind, Q76Actions + Q76ActionArea * i);
    }
    if (targetBuild >= Q76FirstLayerBuild) {
        memory.WriteString(Caption(), Q76ModuleCaption, NewerCaptionSize, 0);
        memory.SetData(Q76Terminator, Terminator() ? 1 : 0);
    }
    WriteSolarCalendar(memory, FSolarCalendar, Q76SolarCalendar, false);
    if (targetBuild >= Q76FirstLedFeedbackBuild)
        memory.SetData(Q76LedFeedback, FLedFeedback ? Q76FeedbackOn : 0);
    // Runs last, so a byte it writes wins over a value set above.
    FOwnBytes.Write(memory);
}

void TKMQ76::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    // Cleared for all channels before any area is read. Clearing inside the loop over the areas
    // would drop hub links already found in blind 1's area.
    for (TChannel* channel : Channels())
        channel->Actions().ClearOwnActions();
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind_V2& blind = *FBlinds->GetChannelBySubIdx(i);
        blind.SetCaption(memory.ReadString(16 * i, blind.CaptionSize(), blind.GetCaption()));
        blind.SetTimeout(memory.Data(Q76Timeout + 3 * i));
        blind.SetUnwindDelay(BlindDelayFromMemory(memory.Data(Q76Unwind + i)));
        blind.SetCollapseDelay(BlindDelayFromMemory(memory.Data(Q76Collapse + i)));
        if (targetBuild >= Q76FirstSlatsBuild)
            blind.SetSlatsRotateTime(BlindDelayFromMemory(memory.Data(Q76Slats + i)));
        // A mode byte above amThree, such as an erased 255, leaves the blind's mode unchanged.
        const uint8_t mode = memory.Data(Q76Mode + 2 * i);
        if (mode <= uint8_t(TBlindMode::amThree))
            blind.SetMode(TBlindMode(mode));
    }
    std::vector<int32_t> modes;
    for (int i = 0; i < FBlinds->Count(); ++i)
        modes.push_back(Q76Mode + 2 * i);
    FOwnBytes.Read(memory, modes);
    if (targetBuild >= Q76FirstLayerBuild) {
        SetLayer(memory.ReadWord(Q76Layer, false));
        SetCaption(memory.ReadString(Q76ModuleCaption, NewerCaptionSize, Caption()));
        SetTerminatorStatus(memory.Data(Q76Terminator) == 1);
    }
    FSunriseOffset = int8_t(memory.Data(Q76SunOffsets));
    FSunsetOffset = int8_t(memory.Data(Q76SunOffsets + 1));
    FAlarm1.WakeUpTime().SetOffset(memory.Data(Q76AlarmOffsets));
    FAlarm1.BedTime().SetOffset(memory.Data(Q76AlarmOffsets + 2));
    FAlarm2.WakeUpTime().SetOffset(memory.Data(Q76AlarmOffsets + 4));
    FAlarm2.BedTime().SetOffset(memory.Data(Q76AlarmOffsets + 6));
    ReadAlarmTimes(memory, FAlarm1, Q76AlarmTimes);
    ReadAlarmTimes(memory, FAlarm2, Q76AlarmTimes + 4);
    ReadSolarCalendar(memory, FSolarCalendar, Q76SolarCalendar, false);
    if (targetBuild >= Q76FirstLedFeedbackBuild)
        FLedFeedback = memory.Data(Q76LedFeedback) != 0;
    SetProgramStatusByte(this, memory.Data(Q76ProgramStatus));
    for (int i = 0; i < FBlinds->Count(); ++i)
        FTime.SetDaylightSavigns(IsBitSet(memory.Data(Q76ProgramStatus + 2 * i), Q76DaylightSavingBit));
    // Comes after the loop that sets timeouts and delays, because ReadActionArea converts
    // positions with them.
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind_V2& blind = *FBlinds->GetChannelBySubIdx(i);
        ReadActionArea(blind, Q76Actions + Q76ActionArea * i);
        if (targetBuild <= Q76LastLongDelaysBuild)
            LimitBlindDelays(blind);
    }
    // The hub's actions are stored in each blind's area, so with two blinds the same link is read
    // twice.
    Hub().Actions().ClearDuplicates();
}

// Gathers the blind's links first and the hub's after them, then lets WriteWithUnresolved assign
// the slots. Records that could not be resolved on reading go back byte for byte, so a load
// followed by a save doesn't lose them.
void TKMQ76::WriteActionArea(TBlind_V2& blind, int32_t area)
{
    std::vector<const TChannelAction*> links;
    for (const TChannel* channel : {static_cast<const TChannel*>(&blind), static_cast<const TChannel*>(&Hub())})
        for (const TChannelAction* link : channel->Actions())
            if (&link->Subject() == channel && link->Initiator())
                links.push_back(link);
    TModuleMemory& memory = Memory();
    WriteWithUnresolved(
        links, UnresolvedRecords(blind.Actions(), area, Q76RecordSize), ActionLimit,
        [&](int slot, const TChannelAction* link) {
            const int32_t r = area + Q76RecordSize * slot;
            // A hub action is scaled with the delays of the blind whose area is written, so its
            // copies may differ between areas. With a timeout of 20 s, an unwind delay of 2 s and
            // a collapse delay of 1 s, 40 is stored as 44.
            const int p2 = Q76IsPositionAction(link->Id()) ? blind.Pct2Calc(uint8_t(link->P2())) : uint8_t(link->P2());
            memory.WriteArray(r, std::array<uint8_t, Q76RecordSize>{link->Initiator()->Address(), link->Initiator()->Id(),
                                                                     uint8_t(link->Id()), uint8_t(link->P1()), uint8_t(p2)});
        },
        [&](int slot, const TUnresolvedAction& record) { memory.WriteArray(area + Q76RecordSize * slot, record.Bytes); });
}

// Reads records until an address byte of 0xFF or ActionLimit. Each record becomes a link, or an
// unresolved entry if the action or its initiator can't be found.
void TKMQ76::ReadActionArea(TBlind_V2& blind, int32_t area)
{
    const TModuleMemory& memory = Memory();
    const QString tag = QStringLiteral("LoadActions");
    for (int n = 0; n < ActionLimit && memory.Data(area + Q76RecordSize * n) != Q76EndOfTable; ++n) {
        const int32_t r = area + Q76RecordSize * n;
        const uint8_t address = memory.Data(r);
        const uint8_t id = memory.Data(r + 1);
        const uint8_t number = memory.Data(r + 2);
        const TQuorixAction* action = FindModuleAction(ActionsLoader, *this, number);
        // Without an installation there is nothing to look the initiator up in, so every record of
        // the area ends up unresolved.
        TChannel* initiator =
            Quorix() ? Quorix()->Modules().GetChannelById(address, id, TActionType::atInitiator) : nullptr;
        if (action && !initiator)
            LogWrite(tag, Tr("Quorix.Core", "Invalid reference to channel [%.2x] at address [%.2x]"), {id, address});
        // The action's channel type decides who owns the link: hub actions go to the hub although
        // they stand in the blind's area.
        TChannel& subject = action && action->ChannelType() == TChannelType::chHub ? static_cast<TChannel&>(Hub()) : blind;
        // A channel is not linked to itself; such a record is kept as unresolved.
        TChannelAction* link = action && initiator && initiator != &subject ? subject.Actions().Add(initiator, number) : nullptr;
        if (!link) {
            // Kept with the blind even for a hub action, because WriteActionArea asks the blind
            // for the unresolved records of its area. Slot and raw bytes are stored along with it.
            blind.Actions().AddUnresolved({area, number, n, memory.ReadArray(r, Q76RecordSize)});
            continue;
        }
        link->SetP1(memory.Data(r + 3));
        const uint8_t p2 = memory.Data(r + 4);
        // Values above 100 pass through Calc2Pct unchanged, so a byte of 255 stays 255.
        link->SetP2(Q76IsPositionAction(number) ? blind.Calc2Pct(p2) : p2);
    }
}

// Cuts blind delay parameters down to 120 in links that act on this blind: 200 becomes 120, while
// 90 stays. It needs the finished links, so it runs after ReadActionArea, and just for builds up
// to 0x1933.
void TKMQ76::LimitBlindDelays(TBlind_V2& blind)
{
    for (TChannelAction* link : blind.Actions()) {
        if (&link->Subject() != &blind)
            continue;
        const TQuorixAction* action = FindChannelAction(ActionsLoader, blind, link->Id());
        if (!action)
            continue;
        // Looks at no more than the first four parameters, even if the action declares more.
        for (int i = 0; i < action->Parameters().Count() && i < 4; ++i)
            if (action->Parameters().Items(i)->ParameterType() == TQuorixActionParameterType::vtDelayTimeBlind
                && link->GetParameter(i) > Q76MaximumDelay)
                link->SetParameter(i, Q76MaximumDelay);
    }
}

// ---- Generation 20 -----------------------------------------------------------------------------

namespace {

// Two records of 28 bytes fill 0 to 55, and the feedback byte follows at 56. A third blind would
// overlap it.
constexpr int32_t Q2920BlindRecord = 28;
constexpr int32_t Q2920Timeout = 16;
constexpr int32_t Q2920Unwind = 17;
constexpr int32_t Q2920Collapse = 18;
constexpr int32_t Q2920Slats = 19;
constexpr int32_t Q2920Layer = 22;
constexpr int32_t Q2920LedFeedback = 56;
constexpr int Q2920ProgramBitsByte = 7;

} // namespace

TKMQ76_V2::TKMQ76_V2(TModuleType typeId, int blinds, const TCommonRunLayout& layout)
    : TGeneration20Model(typeId, layout)
{
    // As in TKMQ76 the hub must be channel 0. The action lists are not linked to each other here,
    // since no per-blind action areas exist.
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = layout.ActionsLimit});
    for (int i = 0; i < blinds; ++i) {
        TBlind_V3* blind = AddChannel<TBlind_V3>(*this, {.Id = ChannelBit(i), .ChannelIdx = i + 1,
                                                         .LimitType = TActionLimitType::altModule, .Limit = layout.ActionsLimit});
        InitNumberedCaption(*blind, QString::fromUtf8(BlindCaptionFormat), i + 1);
    }
    FBlinds = std::make_unique<TSubChannels<TBlind_V3>>(Channels(), 1, blinds);
    // The program steps work on *FBlinds, so the collection has to be created first.
    GetProgramCollection().ProgramStepGroup().Add(TProgramStepTypeName::pstnBlinds, TProgramStepActionType::psatBlinds,
                                                  *FBlinds);
}

THub& TKMQ76_V2::Hub() const
{
    return static_cast<THub&>(*Channels().Item(0));
}

void TKMQ76_V2::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMQ76_V2::DoTranslatePacket(const TPacket& packet)
{
    TGeneration20Model::DoTranslatePacket(packet);
    // A frame without data 7 carries the blinds' states only.
    if (packet.Command() != Cmd::BlindStatus || packet.DataSize() <= Q2920ProgramBitsByte)
        return;
    // Data 7 exists from a data size of 8 on, whereas TBlind_V3 needs just 6 for the blinds'
    // states, so a short frame still updates the blinds.
    SetProgramStatusBits(*this, packet.Data(Q2920ProgramBitsByte));
}

void TKMQ76_V2::DoFactoryDefaults()
{
    TGeneration20Model::DoFactoryDefaults();
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind_V3& blind = *FBlinds->GetChannelBySubIdx(i);
        InitNumberedCaption(blind, QString::fromUtf8(BlindCaptionFormat), blind.ChannelIdx());
        blind.Actions().ClearOwnActions();
    }
    FLedFeedback = true;
}

// The layout is the same for every build, so the parameter has no name. Unlike TKMQ76 there is no
// derived travel word and no mode byte; both images keep the delays as plain bytes.
void TKMQ76_V2::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    for (int i = 0; i < FBlinds->Count(); ++i) {
        const TBlind_V3& blind = *FBlinds->GetChannelBySubIdx(i);
        const int32_t r = Q2920BlindRecord * i;
        memory.WriteString(blind.GetCaption(), r, blind.CaptionSize(), 0);
        memory.SetData(r + Q2920Timeout, uint8_t(blind.Timeout()));
        memory.SetData(r + Q2920Unwind, blind.UnwindDelay());
        memory.SetData(r + Q2920Collapse, blind.CollapseDelay());
        memory.SetData(r + Q2920Slats, blind.SlatsRotateTime());
        memory.WriteWord(r + Q2920Layer, uint16_t(Layer()), false);
    }
    memory.SetData(Q2920LedFeedback, FLedFeedback ? Q76FeedbackOn : 0);
    CommonRun().Write();
}

void TKMQ76_V2::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int i = 0; i < FBlinds->Count(); ++i) {
        TBlind_V3& blind = *FBlinds->GetChannelBySubIdx(i);
        const int32_t r = Q2920BlindRecord * i;
        blind.SetCaption(memory.ReadString(r, blind.CaptionSize(), blind.GetCaption()));
        blind.SetTimeout(memory.Data(r + Q2920Timeout));
        blind.SetUnwindDelay(BlindDelayFromMemory(memory.Data(r + Q2920Unwind)));
        blind.SetCollapseDelay(BlindDelayFromMemory(memory.Data(r + Q2920Collapse)));
        blind.SetSlatsRotateTime(BlindDelayFromMemory(memory.Data(r + Q2920Slats)));
        // The layer belongs to the module but is read from each record, so the last blind's copy
        // is the one that stands. DoSerialize writes the same value into all of them.
        SetLayer(memory.ReadWord(r + Q2920Layer, false));
    }
    // Any value but 0 counts as on, although DoSerialize writes 0xFF.
    FLedFeedback = memory.Data(Q2920LedFeedback) != 0;
    CommonRun().Read();
}

} // namespace Quorix
