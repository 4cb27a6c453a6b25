/*
 * Copies push-button settings and LCD text lines between the objects that hold them and a module's
 * memory image, with a matching write and read routine for each layout. The block routines pick
 * the layout from the first button's module; the layout's routine then walks the buttons in view
 * order and turns each position into an address. Settings are read from and written to the
 * channels in place, so nothing is kept here between calls. A write and its read must agree on
 * offsets, bit order and the rule that an equal from and to pair means single mode.
 */
#include "Quorix/Core/Blocks/PushButtonBlocks.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Memory.h"

namespace Quorix {

namespace {

// Eight captions of 16 bytes fill offsets 0 to 127, directly before the response times at 128; a
// ninth button would run into them.
constexpr int CaptionStride = 16;
constexpr int RecordSize = 20;
constexpr int RecordCaptionSize = 16;

// Compact layout offsets.
constexpr int ResponseTimes = 128;
constexpr int NotInvertedMask = 136;
constexpr int BacklightMask = 137;
constexpr int FeedbackNormalMask = 139;
constexpr int FeedbackTypeMasks = 140; // pftNormal, pftSlow, pftFast
constexpr int ProgramStepsDisabledMask = 145;
constexpr int LockedMask = 146;
// Two bytes per button, from and then to: position 0 uses 156 and 157, position 7 uses 170 and
// 171, just before the auto-reset mask.
constexpr int ModeBits = 156;
constexpr int AutoResetMask = 172;
constexpr int DualMask = 173;
// The bytes that a write builds up bit by bit and so has to zero first. A new mask belongs in this
// list too, or bits of the earlier image would survive.
constexpr int MaskBytes[] = {NotInvertedMask,       BacklightMask,          FeedbackNormalMask,
                             FeedbackTypeMasks,     FeedbackTypeMasks + 1,  FeedbackTypeMasks + 2,
                             ProgramStepsDisabledMask, LockedMask,          AutoResetMask,
                             DualMask};

// Record flag bits.
constexpr uint8_t DualFlag = 0x01;
constexpr uint8_t AutoResetFlag = 0x02;
constexpr uint8_t BacklightFlag = 0x04;
constexpr uint8_t FeedbackNormalFlag = 0x08;
// Shifted left by the position in FeedbackTypes this gives 0x10, 0x20 and 0x40, which stays clear
// of NotInvertedFlag.
constexpr uint8_t FeedbackTypeFlags = 0x10; // pftNormal; pftSlow and pftFast in the next bits
constexpr uint8_t NotInvertedFlag = 0x80;

constexpr int32_t LcdPageSize = 32;
constexpr int LcdLineSize = 16;

// With four pages and keepLastPlace, the last page's second line starts at offset 112 and gets 15
// places, 112 to 126, which leaves byte 127 to the marker.
int LcdLine2Size(const TLcdPages& pages, std::size_t page, bool keepLastPlace)
{
    return keepLastPlace && page + 1 == pages.size() ? LcdLineSize - 1 : LcdLineSize;
}

// The order is part of the stored format: position t selects mask byte 140 + t in the compact
// layout and bit 0x10 << t in the record.
constexpr TFeedbackType FeedbackTypes[] = {TFeedbackType::pftNormal, TFeedbackType::pftSlow,
                                           TFeedbackType::pftFast};

// A type not listed here gets the record layout, so a further module with mask bytes has to be
// added to the cases.
bool UsesCompactLayout(TModuleType typeId)
{
    switch (typeId) {
    case TModuleType::KMQ22:
    case TModuleType::KMQ23:
    case TModuleType::KMQ24:
    case TModuleType::KMQ34:
    case TModuleType::kmQ45:
        return true;
    default:
        return false;
    }
}

// The reference leads into the channel's own settings, so what the read routines assign through it
// changes the button at once.
TPushButtonSettings& SettingsOf(TChannel& button)
{
    return GetInterface<IPushButtonSettings>(&button).GetPushButtonSettings();
}

// A channel index as the bit that the compact layout stores; 0 for an index it cannot hold.
uint8_t IndexBit(int index)
{
    // Index 1 gives 0x01, index 5 gives 0x10 and index 8 gives 0x80.
    return index >= 1 && index <= 8 ? uint8_t(1u << (index - 1)) : 0;
}

// The "to" index that the layouts store: a single button stores its "from" index twice.
int StoredTo(const TPushButtonSettings& s)
{
    // Both read routines recognise single mode by the equal pair, so a leftover MultiModeTo must
    // not reach the image.
    return s.Mode == TPushButtonMode::pbmSingle ? s.MultiModeFrom : s.MultiModeTo;
}

// Both ends take the button's own index, so the settings are consistent whatever ids the image
// held.
void SetSingle(TPushButtonSettings& s, int ownIndex)
{
    s.Mode = TPushButtonMode::pbmSingle;
    s.MultiModeFrom = ownIndex;
    s.MultiModeTo = ownIndex;
}

void SetResponseTime(const TModuleMemory& memory, TChannel& button, int32_t address)
{
    GetInterface<IResponseTime>(&button).SetResponseTime(ParseResponseTime(button, memory.Data(address)));
}

void WriteCompact(TModuleMemory& memory, const TPushButtonView& buttons, int32_t a)
{
    for (int offset : MaskBytes)
        memory.SetData(a + offset, 0);
    // Sets bits and never clears one, which is why the loop above must run first. If the buttons
    // with ids 0x01 and 0x04 are backlit, the backlight byte ends as 0x05.
    const auto orInto = [&](int offset, bool holds, uint8_t bit) {
        if (holds)
            memory.SetData(a + offset, uint8_t(memory.Data(a + offset) | bit));
    };
    for (int i = 0; i < buttons.Count(); ++i) {
        TChannel& button = *buttons.GetChannelBySubIdx(i);
        const TPushButtonSettings& s = SettingsOf(button);
        // The id itself serves as the button's bit in the masks, so the ids of the buttons in one
        // block must be distinct single bits.
        const uint8_t id = button.Id();
        memory.WriteString(button.GetCaption(), a + CaptionStride * i, button.CaptionSize(), 0);
        memory.SetData(a + ResponseTimes + i, FormatResponseTime(button));
        // Stored by its opposite, as are the program steps below: a set bit means not inverted
        // here and steps disabled there.
        orInto(NotInvertedMask, !s.Inverted, id);
        orInto(BacklightMask, s.Backlight, id);
        orInto(FeedbackNormalMask, s.FeedbackMode == TFeedbackMode::pfNormal, id);
        for (int t = 0; t < 3; ++t)
            orInto(FeedbackTypeMasks + t, s.FeedbackTypes.Contains(FeedbackTypes[t]), id);
        orInto(ProgramStepsDisabledMask, !s.ProgramStepsEnabled, id);
        orInto(LockedMask, s.Locked, id);
        orInto(AutoResetMask, s.AutoReset, id);
        orInto(DualMask, s.Mode == TPushButtonMode::pbmDual, id);
        // Multi mode from 2 to 5 stores 0x02 and 0x10.
        memory.SetData(a + ModeBits + 2 * i, IndexBit(s.MultiModeFrom));
        memory.SetData(a + ModeBits + 2 * i + 1, IndexBit(StoredTo(s)));
    }
}

void ReadCompact(const TModuleMemory& memory, const TPushButtonView& buttons, int32_t a)
{
    for (int i = 0; i < buttons.Count(); ++i) {
        TChannel& button = *buttons.GetChannelBySubIdx(i);
        TPushButtonSettings& s = SettingsOf(button);
        const uint8_t id = button.Id();
        const auto holds = [&](int offset) { return (memory.Data(a + offset) & id) != 0; };
        button.SetCaption(memory.ReadString(a + CaptionStride * i, button.CaptionSize(), button.GetCaption()));
        SetResponseTime(memory, button, a + ResponseTimes + i);
        s.Inverted = !holds(NotInvertedMask);
        s.Backlight = holds(BacklightMask);
        s.Locked = holds(LockedMask);
        s.AutoReset = holds(AutoResetMask);
        s.ProgramStepsEnabled = !holds(ProgramStepsDisabledMask);
        s.FeedbackMode = holds(FeedbackNormalMask) ? TFeedbackMode::pfNormal : TFeedbackMode::pfMonitoring;
        // The loop below only includes types, so without this reset the button would keep types
        // that the image does not hold.
        s.FeedbackTypes = TFeedbackTypes();
        for (int t = 0; t < 3; ++t)
            if (holds(FeedbackTypeMasks + t))
                s.FeedbackTypes.Include(FeedbackTypes[t]);

        const uint8_t fromId = memory.Data(a + ModeBits + 2 * i);
        const uint8_t toId = memory.Data(a + ModeBits + 2 * i + 1);
        const int own = button.ChannelIdx();
        // Two zero bytes also end here, without a channel lookup, and the dual bit has no say for
        // an equal pair.
        if (fromId == toId) {
            SetSingle(s, own);
            continue;
        }
        // The ids name initiator channels at the module's main address; a button whose ids name
        // none of them reads as single.
        const TModule& module = button.Parent();
        const auto indexOf = [&](uint8_t channelId) {
            const TChannel* c = module.GetChannelById(module.MainAddress(), channelId, TActionType::atInitiator);
            // 0 can stand for "not found" because channel indexes start at 1.
            return c ? c->ChannelIdx() : 0;
        };
        // A dual button starts at itself, so its stored from id is ignored. For button 3 with a to
        // id that names channel 5, the result is dual mode from 3 to 5.
        const bool dual = holds(DualMask);
        const int from = dual ? own : indexOf(fromId);
        const int to = indexOf(toId);
        // A dual button whose end is itself writes back as a single one: it reads as single.
        if (from == 0 || to == 0 || from == to) {
            SetSingle(s, own);
            continue;
        }
        s.Mode = dual ? TPushButtonMode::pbmDual : TPushButtonMode::pbmMulti;
        s.MultiModeFrom = from;
        s.MultiModeTo = to;
    }
}

} // namespace

void WritePushButtonBlock(TModuleMemory& memory, const TPushButtonView& buttons, int32_t address)
{
    // The count is tested first because the type comes from button 0. An empty view goes to the
    // record routine, whose loop then does nothing.
    if (buttons.Count() > 0 && UsesCompactLayout(buttons.GetChannelBySubIdx(0)->Parent().TypeId()))
        WriteCompact(memory, buttons, address);
    else
        WritePushButtons20(memory, buttons, address);
}

void ReadPushButtonBlock(const TModuleMemory& memory, const TPushButtonView& buttons, int32_t address)
{
    // Must make the same choice as WritePushButtonBlock, or the image would be read at the wrong
    // offsets.
    if (buttons.Count() > 0 && UsesCompactLayout(buttons.GetChannelBySubIdx(0)->Parent().TypeId()))
        ReadCompact(memory, buttons, address);
    else
        ReadPushButtons20(memory, buttons, address);
}

// Each record holds the caption at 0 to 15, then response time, from, to and flags at 16 to 19.
// Locked and ProgramStepsEnabled have no place in it and are not stored.
void WritePushButtons20(TModuleMemory& memory, const TPushButtonView& buttons, int32_t address)
{
    for (int i = 0; i < buttons.Count(); ++i) {
        TChannel& button = *buttons.GetChannelBySubIdx(i);
        const TPushButtonSettings& s = SettingsOf(button);
        const int32_t a = address + RecordSize * i;
        memory.WriteString(button.GetCaption(), a, RecordCaptionSize, 0);
        memory.SetData(a + 16, FormatResponseTime(button));
        // The ends are plain indexes here, not bits, so one byte can hold values above 8.
        memory.SetData(a + 17, uint8_t(s.MultiModeFrom));
        memory.SetData(a + 18, uint8_t(StoredTo(s)));
        // A backlit button that is not inverted, with normal feedback mode and the slow type,
        // gives 0x04 + 0x08 + 0x20 + 0x80 = 0xAC.
        uint8_t flags = 0;
        if (s.Mode == TPushButtonMode::pbmDual)
            flags |= DualFlag;
        if (s.AutoReset)
            flags |= AutoResetFlag;
        if (s.Backlight)
            flags |= BacklightFlag;
        if (s.FeedbackMode == TFeedbackMode::pfNormal)
            flags |= FeedbackNormalFlag;
        for (int t = 0; t < 3; ++t)
            if (s.FeedbackTypes.Contains(FeedbackTypes[t]))
                flags |= uint8_t(FeedbackTypeFlags << t);
        if (!s.Inverted)
            flags |= NotInvertedFlag;
        memory.SetData(a + 19, flags);
    }
}

// Locked and ProgramStepsEnabled keep the values they had before the call.
void ReadPushButtons20(const TModuleMemory& memory, const TPushButtonView& buttons, int32_t address)
{
    for (int i = 0; i < buttons.Count(); ++i) {
        TChannel& button = *buttons.GetChannelBySubIdx(i);
        TPushButtonSettings& s = SettingsOf(button);
        const int32_t a = address + RecordSize * i;
        button.SetCaption(memory.ReadString(a, RecordCaptionSize, QString()));
        SetResponseTime(memory, button, a + 16);
        s.MultiModeFrom = memory.Data(a + 17);
        s.MultiModeTo = memory.Data(a + 18);
        const uint8_t flags = memory.Data(a + 19);
        // Equal indexes win over the dual flag. Unlike the compact read, this keeps the stored
        // indexes and does not check them against the module's channels.
        if (s.MultiModeFrom == s.MultiModeTo)
            s.Mode = TPushButtonMode::pbmSingle;
        else
            s.Mode = flags & DualFlag ? TPushButtonMode::pbmDual : TPushButtonMode::pbmMulti;
        s.AutoReset = flags & AutoResetFlag;
        s.Backlight = flags & BacklightFlag;
        s.FeedbackMode = flags & FeedbackNormalFlag ? TFeedbackMode::pfNormal : TFeedbackMode::pfMonitoring;
        s.FeedbackTypes = TFeedbackTypes();
        for (int t = 0; t < 3; ++t)
            if (flags & (FeedbackTypeFlags << t))
                s.FeedbackTypes.Include(FeedbackTypes[t]);
        s.Inverted = !(flags & NotInvertedFlag);
    }
}

// The vector's size decides how many pages are written; an empty one leaves the image untouched.
void WriteLcdPages(TModuleMemory& memory, const TLcdPages& pages, int32_t address, bool keepLastPlace)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int32_t a = address + LcdPageSize * int32_t(i);
        memory.WriteString(pages[i].Line1, a, LcdLineSize, 0);
        memory.WriteString(pages[i].Line2, a + LcdLineSize, LcdLine2Size(pages, i, keepLastPlace), 0);
    }
}

// Fills the pages that the vector already has and adds none, so the caller must size it first. The
// visibility flags stay as they are.
void ReadLcdPages(const TModuleMemory& memory, TLcdPages& pages, int32_t address, bool keepLastPlace)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int32_t a = address + LcdPageSize * int32_t(i);
        pages[i].Line1 = memory.ReadString(a, LcdLineSize, QString());
        pages[i].Line2 = memory.ReadString(a + LcdLineSize, LcdLine2Size(pages, i, keepLastPlace), QString());
    }
}

} // namespace Quorix
