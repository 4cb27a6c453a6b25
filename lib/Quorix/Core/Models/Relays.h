#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The relay channel and the relay modules of three generations: the first generation (TKMRY:
// TKMQ02, TKMQ08) with local buttons, the second (TKMRY_V2: TKMQ16, TKMQ17, TKMQ27, TKMQ39 and
// the revisions TKMQ16_10, TKMQ17_10) and generation 20 (TKMRY_V3: TKMQ16_20, TKMQ17_20) with
// programs and a clock.
namespace Quorix {

enum class TRelayStatus : uint8_t { rsOn = 0, rsOff = 1, rsTimer = 2 };

class TRelay : public TChannel,
               public IChannelState,
               public IInverted,
               public IForceable,
               public IInhibitable,
               public ISimulatableRelay
{
public:
    TRelay(TChannels& owner, uint8_t id);

    TChannelState State() const { return FState; }
    TRelayStatus Status() const { return FStatus; }
    // Switches the relay on for rsOn and off for rsOff; the status follows the module's answer.
    void SetStatus(TRelayStatus value);
    // "Switch relay on" or "Switch relay off" at high priority to the relay's address.
    void Switch(bool active);

    TChannelState GetChannelState() override { return FState; }
    bool GetInverted() override { return FInverted; }
    void SetInverted(bool value) override { FInverted = value; }
    bool GetCanUserSetInverted() override { return FUserCanSetInverted; }
    void SetCanUserSetInverted(bool value) override { FUserCanSetInverted = value; }
    bool GetForceStatus() override { return FState == TChannelState::csForcedOn; }
    bool GetInhibitStatus() override { return FState == TChannelState::csInhibited; }

    bool IsActive() const override { return FStatus != TRelayStatus::rsOff; }
    // Relay status (0xFB), in the form of the module's type.
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;

private:
    // Each true when the frame concerned this relay.
    bool DecodeBitMaskStatus(const TPacket& packet);
    bool DecodeChannelStatus(const TPacket& packet);
    bool DecodeFirstGenerationStatus(const TPacket& packet);

    TChannelState FState = TChannelState::csNormal;
    TRelayStatus FStatus = TRelayStatus::rsOff;
    bool FInverted = false;
    bool FUserCanSetInverted = true;
};

using TRelays = TSubChannels<TRelay>;

// ---- First generation --------------------------------------------------------------------------

// N relays (ids 1, 2, 4, 8) and their N local buttons (ids 16, 32, 64, 128), which take no
// actions. Each relay has a page of the memory image: its action table from the page's start and
// its caption in the page's last 16 bytes.
class TKMRY : public TModule
{
public:
    TRelays& Relays() const { return *FRelays; }
    TSubChannels<TPushButton>& PushButtons() const { return *FPushButtons; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    // How a build keeps a relay's action table: bit-mask pairs in groups of GroupSize bytes, one
    // group per action number, or 6-byte records (GroupSize 0).
    struct TActionTableForm
    {
        int GroupSize;
    };

    // tableArea: the bytes from a page's start that any table form may take.
    TKMRY(TModuleType typeId, int relays, int32_t pageSize, int32_t tableArea);

    // None for the builds whose table layout is not known: their table area stays as the module
    // has it, and the relays take no actions.
    virtual std::optional<TActionTableForm> ActionTableForm(int build) const = 0;
    // Writes what the page holds besides its table and caption, before the table.
    virtual void WritePageHeader(int32_t page);

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    int32_t FPageSize;
    int32_t FTableArea;
    std::unique_ptr<TRelays> FRelays;
    std::unique_ptr<TSubChannels<TPushButton>> FPushButtons;
};

class TKMQ02 : public TKMRY
{
public:
    TKMQ02();

    int GetMemorySize() const override { return 128; }
    void SetBuild(int value) override;

protected:
    std::optional<TActionTableForm> ActionTableForm(int build) const override;
    void WriteProtect() override;
};

class TKMQ08 : public TKMRY
{
public:
    TKMQ08();

    int GetMemorySize() const override { return 1024; }
    void SetBuild(int value) override;

protected:
    std::optional<TActionTableForm> ActionTableForm(int build) const override;
    // Action numbers change their meaning across build 0x1025.
    void BeforeSetBuild(int value) override;
    void WritePageHeader(int32_t page) override;
};

// ---- Second generation -------------------------------------------------------------------------

// Five relays (ids 1 to 16) in five 256-byte pages of actions, settings and captions.
class TKMRY_V2 : public TModule
{
public:
    static constexpr int PageSize = 256;
    static constexpr int Pages = 5;

    // A text split over the pages: a part of length characters at offset in each page.
    static constexpr std::array<TTextPart, Pages> PageTextParts(int32_t offset, int length)
    {
        std::array<TTextPart, Pages> parts{};
        for (int page = 0; page < Pages; ++page)
            parts[std::size_t(page)] = {page * PageSize + offset, length};
        return parts;
    }

    TRelays& Relays() const { return *FRelays; }
    int GetMemorySize() const override { return 1280; }
    void SetBuild(int value) override;
    void HandleModuleType(const TPacket& packet) override;

protected:
    TKMRY_V2(TModuleType typeId, int relays);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TRelays> FRelays;
};

class TKMQ16 : public TKMRY_V2
{
public:
    TKMQ16() : TKMQ16(TModuleType::KMQ16) {}

protected:
    explicit TKMQ16(TModuleType typeId) : TKMRY_V2(typeId, 5) {}
};

class TKMQ17 : public TKMRY_V2
{
public:
    TKMQ17() : TKMQ17(TModuleType::KMQ17) {}

protected:
    explicit TKMQ17(TModuleType typeId) : TKMRY_V2(typeId, 5) {}
};

// One real relay and four virtual ones.
class TKMQ27 : public TKMRY_V2
{
public:
    TKMQ27() : TKMQ27(TModuleType::KMQ27) {}

protected:
    explicit TKMQ27(TModuleType typeId);
    void DoFactoryDefaults() override;
};

class TKMQ39 : public TKMQ27
{
public:
    TKMQ39() : TKMQ27(TModuleType::KMQ39) {}
};

class TKMQ16_10 : public TTerminatorRevision<TKMQ16>
{
public:
    TKMQ16_10() : TTerminatorRevision(TModuleType::KMQ16_10) {}
};

class TKMQ17_10 : public TTerminatorRevision<TKMQ17>
{
public:
    TKMQ17_10() : TTerminatorRevision(TModuleType::KMQ17_10) {}
};

// ---- Generation 20 -----------------------------------------------------------------------------

// Four relays and four virtual ones (ids 1 to 128) after the module-actions hub, with programs and
// a clock; the module's actions and program steps in blocks of the common run.
class TKMRY_V3 : public TModule, public IPrograms, public ITime, public IChannelProgramSteps
{
public:
    static constexpr int ProgramSteps = 122;
    static constexpr int ActionLimit = 144;

    TRelays& Relays() const { return *FRelays; }
    const TCommonRun& CommonRun() const { return *FCommonRun; }
    bool ProgramStepsEnabled() const { return FProgramStepsEnabled; }
    void SetProgramStepsEnabled(bool value) { FProgramStepsEnabled = value; }

    TProgramCollection& GetProgramCollection() override { return FPrograms; }
    // Data 6 of the module status frame.
    int GetProgramStatusPacketNum() override { return 6; }
    TTimeCollection& GetTimeCollection() override { return FTime; }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }

    int GetMemorySize() const override { return 2048; }
    bool CanSkipRead(int addr) const override;
    std::vector<int32_t> ProgramStatusAddresses() const override { return {CommonRun().Layout().StatusByte}; }
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;
    // The program bits of relay status frames from the main address (data 7).
    void DoTranslatePacket(const TPacket& packet) override;

protected:
    explicit TKMRY_V3(TModuleType typeId);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TRelays> FRelays;
    TProgramCollection FPrograms{ProgramSteps};
    TTimeCollection FTime{true};
    std::unique_ptr<TCommonRun> FCommonRun;
    bool FProgramStepsEnabled = true;
};

class TKMQ16_20 : public TKMRY_V3
{
public:
    TKMQ16_20() : TKMRY_V3(TModuleType::KMQ16_20) {}
};

class TKMQ17_20 : public TKMRY_V3
{
public:
    TKMQ17_20() : TKMRY_V3(TModuleType::KMQ17_20) {}
};

} // namespace Quorix
