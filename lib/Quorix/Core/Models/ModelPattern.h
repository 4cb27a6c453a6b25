#pragma once

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Memory/Block.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// What every module model shares: how its channels are made, how it reads its module-type frame,
// the memory run of module-wide data that the newer generation keeps, the text fields split over
// several places, build-dependent action limits and the revision classes that only add the
// terminator report. The family units (Relays, PushButtons, ...) build their models from these.
namespace Quorix {

class TPacket;

// ---- Channels ------------------------------------------------------------------------------

// The id of the i-th channel of a kind (i = 0 to 7): 1, 2, 4, ... 128.
constexpr uint8_t ChannelBit(int i)
{
    return uint8_t(1u << i);
}

// Virtual channels: no hardware behind them, the name editable.
inline const TChannelOptions VirtualChannelOptions{TChannelOption::coCanEditName, TChannelOption::coVirtual};

// What a model sets on a channel it creates, after the channel's own constructor.
struct TChannelSetup
{
    uint8_t Id = 0;
    // -1: the id.
    int InternalId = -1;
    // -1: the list position + 1.
    int ChannelIdx = -1;
    TChannelOptions Options{TChannelOption::coCanEditName};
    TActionLimitType LimitType = TActionLimitType::altNoActions;
    int Limit = 0;
    int AddressIdx = 0;
    int CaptionSize = 16;
};

void ApplyChannelSetup(TChannel& channel, const TChannelSetup& setup);

// Creates a channel of class T (made with the module's channel list, the id and any further
// arguments of T's constructor), sets it up and appends it to the module's channels.
template <typename T, typename... Args>
T* AddChannel(TModule& module, const TChannelSetup& setup, Args&&... args)
{
    TChannels& channels = module.Channels();
    auto channel = std::make_unique<T>(channels, setup.Id, std::forward<Args>(args)...);
    ApplyChannelSetup(*channel, setup);
    const int channelIdx = setup.ChannelIdx >= 0 ? setup.ChannelIdx : channels.Count() + 1;
    return channels.AddNew(std::move(channel), channelIdx);
}

// The caption from a format with one number ("Relay %d"), also kept as the default caption.
// Default captions are written into the module, so they are English texts, never translated: a
// module named in one interface language would otherwise read differently in another.
void InitNumberedCaption(TChannel& channel, const QString& format, int number);

// Sets the limit; a smaller one removes the channel's own links beyond it (per action number for
// altAction). A module-wide limit is left to the module.
void SetActionLimit(TChannel& channel, TActionLimitType limitType, int count);
template <typename T>
void SetActionLimits(const TSubChannels<T>& channels, TActionLimitType limitType, int count)
{
    for (int i = 0; i < channels.Count(); ++i)
        SetActionLimit(*channels.GetChannelBySubIdx(i), limitType, count);
}

// ---- Module-type frame -----------------------------------------------------------------------

// Where a family's module-type answer (data 0 = 0xFF, data 1 = the type) keeps serial and build.
enum class TModuleTypeLayout : uint8_t {
    mtlPushButtons, // build at data 5 (high), 6; at least 7 data bytes
    mtlRelays,      // build at data N + 2, N + 3 for N relays; at least N + 4 data bytes
    mtlBlinds,      // build at data 3, 4; at least 5 data bytes
    mtlBuildOnly,   // build at data 5, 6
    mtlBuildLast,   // build in the last two data bytes
    mtlSerialBuild, // serial at data 2, 3, build at data 5, 6
    mtlGeneration20 // as mtlSerialBuild, and the flags byte at data 7
};

// Bit 0 of the flags byte: the bus terminator is fitted.
constexpr uint8_t TerminatorFlag = 0x01;

struct TModuleTypeFrame
{
    std::optional<int> Serial;
    // 0 for a frame shorter than the family's minimum.
    int Build = 0;
    std::optional<uint8_t> Flags;
};

// Bytes that the frame does not carry read as 0.
TModuleTypeFrame ReadModuleTypeFrame(const TPacket& packet, TModuleTypeLayout layout, int relays = 0);
// Serial (where the layout has one) and build, through SetBuild.
void ApplyModuleTypeFrame(TModule& module, const TModuleTypeFrame& frame);

// ---- Memory conventions ----------------------------------------------------------------------

// One place of a text that a layout splits over several places.
struct TTextPart
{
    int32_t Address;
    int Length;
};

// The text's characters in turn into the parts (each padded with 0xFF), and back joined.
void WriteTextParts(TModuleMemory& memory, const QString& text, std::span<const TTextPart> parts);
QString ReadTextParts(const TModuleMemory& memory, std::span<const TTextPart> parts);

// A 24-bit value in three bytes, least significant first (the analog module and its conditions).
void WriteThreeBytes(TModuleMemory& memory, int32_t address, uint32_t value);
uint32_t ReadThreeBytes(const TModuleMemory& memory, int32_t address);

// Bytes of the image that the module keeps for itself: running state that its status frames
// report (a mode, a target, the active program), write-protected, so never sent by a memory write.
// A serialise writes them as the image held them at the last deserialise, so that what the module
// reports never rewrites its image; after factory defaults, as the model writes them.
class TModuleOwnedBytes
{
public:
    // Keeps the image's bytes at the addresses.
    void Read(const TModuleMemory& memory, const std::vector<int32_t>& addresses);
    void Forget() { FBytes.clear(); }
    // Puts the kept bytes over what the model wrote.
    void Write(TModuleMemory& memory) const;

private:
    std::vector<std::pair<int32_t, uint8_t>> FBytes;
};

// ---- The newer generation's run of module-wide data ------------------------------------------

// Layer word first, then the zero word (A); or the zero word first (B).
enum class TTailForm : uint8_t { tfLayerFirst, tfZeroFirst };

// Addresses of the run: bytes written as 0 (none when ZeroTo < ZeroFrom), the program-status
// byte, the two alarms, the solar calendar (54-byte form), the actions block (size address,
// limit, record size) and the programs block (size address, steps), the tail and the caption.
struct TCommonRunLayout
{
    int32_t ZeroFrom;
    int32_t ZeroTo;
    int32_t StatusByte;
    int32_t Alarm1;
    int32_t Alarm2;
    int32_t SolarCalendar;
    int32_t ActionsBlock;
    int ActionsLimit;
    int ActionRecordSize;
    int32_t ProgramsBlock;
    int ProgramSteps;
    TTailForm TailForm;
    int32_t Tail;
    int32_t Caption;
};

// The run of each model that keeps one.
namespace CommonRuns {
using enum TTailForm;
constexpr TCommonRunLayout KMRY_V3{160, 162, 163, 164, 168, 172, 228, 144, 7, 1240, 122, tfLayerFirst, 1976, 1980};
constexpr TCommonRunLayout KMQ36_20{32, 34, 35, 36, 40, 44, 100, 138, 6, 932, 140, tfZeroFirst, 1776, 1780};
constexpr TCommonRunLayout KMQ58_20{128, 130, 131, 132, 136, 140, 196, 90, 6, 740, 72, tfZeroFirst, 1176, 1180};
constexpr TCommonRunLayout KMQ06_20{64, 66, 67, 68, 72, 76, 140, 120, 6, 864, 118, tfZeroFirst, 1576, 1580};
constexpr TCommonRunLayout KMQ04_20{0, -1, 331, 332, 336, 340, 396, 80, 5, 800, 68, tfZeroFirst, 1976, 1980};
constexpr TCommonRunLayout KMQ29_20{64, 66, 67, 68, 72, 76, 132, 154, 6, 1060, 152, tfLayerFirst, 1976, 1980};
constexpr TCommonRunLayout KMQ59_20{165, 166, 167, 168, 172, 176, 232, 68, 5, 576, 62, tfZeroFirst, 952, 956};
constexpr TCommonRunLayout KMQ60_20{164, 166, 167, 168, 172, 176, 1160, 80, 5, 1564, 68, tfZeroFirst, 1976, 1980};
constexpr TCommonRunLayout KMPIR_20{0, -1, 51, 52, 56, 60, 116, 84, 5, 540, 68, tfZeroFirst, 952, 956};
constexpr TCommonRunLayout KMQ35_20{0, -1, 51, 52, 56, 60, 168, 76, 5, 552, 66, tfZeroFirst, 952, 956};
// Glass panel with motion sensor, generation 20.
constexpr TCommonRunLayout KMQ42_20{808, 810, 811, 812, 816, 820, 944, 68, 5, 1288, 68, tfZeroFirst, 1700, 1704};
} // namespace CommonRuns

// The caption the newer generation keeps.
constexpr int NewerCaptionSize = 64;

// The run of one module: its actions and programs blocks, and the run written into and read from
// the module's memory image. The module offers IPrograms and ITime; its channel 0 keeps the
// module's actions.
class TCommonRun
{
public:
    TCommonRun(TModule& module, const TCommonRunLayout& layout);

    const TCommonRunLayout& Layout() const { return FLayout; }
    TMemoryBlock& ActionsBlock() const { return *FActionsBlock; }
    TMemoryBlock& ProgramsBlock() const { return *FProgramsBlock; }

    void Write() const;
    void Read() const;
    // The unused records of the two blocks need not be read; their size regions always are.
    bool CanSkipRead(int32_t address) const;

private:
    TModule& FModule;
    TCommonRunLayout FLayout;
    std::unique_ptr<TMemoryBlock> FActionsBlock;
    std::unique_ptr<TMemoryBlock> FProgramsBlock;
};

// ---- Revision classes ------------------------------------------------------------------------

// A hardware revision of the model TParent that only adds the terminator report: another type
// value, the terminator read from bit 0 of data 7 of the module-type frame and never set by the
// tool. Everything else is the parent's.
template <typename TParent>
class TTerminatorRevision : public TParent
{
public:
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override
    {
        TParent::HandleModuleType(packet);
        if (const auto flags = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20).Flags)
            this->SetTerminator((*flags & TerminatorFlag) != 0);
    }

protected:
    explicit TTerminatorRevision(TModuleType typeId) : TParent(typeId) {}
};

// ---- Push-button and input modules ----

class TLedConnection;

// Models with program steps and a clock: the program collection (alarms, solar calendar, step
// list) and the time collection; data 6 of the module status frame carries the program bits.
class TProgramsAndTime : public IPrograms, public ITime
{
public:
    TProgramCollection& GetProgramCollection() override { return FPrograms; }
    int GetProgramStatusPacketNum() override { return 6; }
    TTimeCollection& GetTimeCollection() override { return FTime; }

protected:
    explicit TProgramsAndTime(int programSteps, bool canStoreDate = true) : FPrograms(programSteps), FTime(canStoreDate) {}

    TProgramCollection FPrograms;
    TTimeCollection FTime;
};

// Models with a long-press delay and a dual-mode long-press time for all their inputs.
class TLongPressSettings : public IDualModeLongPressedTime, public IModuleLongPressedDelay
{
public:
    TLongPressedTime GetDualModeLongPressedTime() override { return FDualModeLongPressedTime; }
    void SetDualModeLongPressedTime(TLongPressedTime value) override { FDualModeLongPressedTime = value; }
    TLongPressedDelay GetLongPressedDelay() override { return FLongPressedDelay; }
    void SetLongPressedDelay(TLongPressedDelay value) override { FLongPressedDelay = value; }

protected:
    TLongPressedTime FDualModeLongPressedTime = TLongPressedTime::lpr1s;
    TLongPressedDelay FLongPressedDelay = TLongPressedDelay::lpd1s;
};

// The LED connection byte of a module's image. A byte that names no type the module allows (0xFF
// of an unprogrammed module) gives common anode and a line in the installation log; the read
// goes on.
void ReadLedConnection(TModule& module, TLedConnection& connection, uint8_t value);

} // namespace Quorix
