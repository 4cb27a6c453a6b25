#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Models/Generation20.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <memory>
#include <optional>
#include <vector>

// The blind modules of three generations: the first generation (TKMBL: TKMQ03, TKMQ09), the
// second (TKMQ76: TKMQ28, TKMQ43, TKMQ29 and the revision TKMQ29_10) with alarms and a solar
// calendar, and generation 20 (TKMQ76_V2: TKMQ29_20) with programs.
namespace Quorix {

// ---- First generation --------------------------------------------------------------------------

// One or two blinds (ids 0x03, 0x0C), each with a page of the memory image: its links in groups
// of address/bit-mask pairs, one group per action number, and its caption.
class TKMBL : public TModule
{
public:
    TSubChannels<TBlind>& Blinds() const { return *FBlinds; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    // How a build keeps each blind's page; offsets are from the page's start.
    struct TBlindPageForm
    {
        int GroupSize;
        int Groups;
        int32_t PageSize;
        int32_t Caption;
        // Bytes written as 5.
        std::vector<int32_t> Fixed;
    };

    TKMBL(TModuleType typeId, int blinds);

    // None for the builds whose layout is not known: the image stays as the module has it, and
    // the blinds take no actions.
    virtual std::optional<TBlindPageForm> PageForm(int build) const = 0;

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TBlind>> FBlinds;
};

class TKMQ03 : public TKMBL
{
public:
    TKMQ03();

    int GetMemorySize() const override { return 128; }
    void SetBuild(int value) override;

protected:
    std::optional<TBlindPageForm> PageForm(int build) const override;
};

class TKMQ09 : public TKMBL
{
public:
    TKMQ09();

    int GetMemorySize() const override;
    void SetBuild(int value) override;

protected:
    std::optional<TBlindPageForm> PageForm(int build) const override;
};

// ---- Second generation -------------------------------------------------------------------------

// The module-actions hub and one or two blinds (ids 1, 2), whose action lists share one limit;
// alarms, a solar calendar and a clock; per blind a copy of the module-wide settings and an area
// of action records that holds the blind's links and then the hub's.
class TKMQ76 : public TModule, public IAlarms, public ISolarCalendar, public ITime
{
public:
    static constexpr int ActionLimit = 25;

    ~TKMQ76() override;

    THub& Hub() const;
    TSubChannels<TBlind_V2>& Blinds() const { return *FBlinds; }
    // Minutes, -128 to 127.
    int SunriseOffset() const { return FSunriseOffset; }
    void SetSunriseOffset(int value) { FSunriseOffset = value; }
    int SunsetOffset() const { return FSunsetOffset; }
    void SetSunsetOffset(int value) { FSunsetOffset = value; }
    bool LedFeedback() const { return FLedFeedback; }
    void SetLedFeedback(bool value) { FLedFeedback = value; }

    TAlarm& GetAlarm1() override { return FAlarm1; }
    TAlarm& GetAlarm2() override { return FAlarm2; }
    TSolarCalendar& GetSolarCalendar() override { return FSolarCalendar; }
    TTimeCollection& GetTimeCollection() override { return FTime; }

    // A copy per blind.
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void HandleModuleType(const TPacket& packet) override;
    // The alarm and sun bits of the first blind's status frame (data 7).
    void DoTranslatePacket(const TPacket& packet) override;

protected:
    TKMQ76(TModuleType typeId, int blinds);

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    void WriteActionArea(TBlind_V2& blind, int32_t area);
    void ReadActionArea(TBlind_V2& blind, int32_t area);
    // Older builds allowed blind delays that the module does not take: 120 at most.
    void LimitBlindDelays(TBlind_V2& blind);

    std::unique_ptr<TSubChannels<TBlind_V2>> FBlinds;
    TSolarCalendar FSolarCalendar;
    TAlarm FAlarm1;
    TAlarm FAlarm2;
    TTimeCollection FTime{true};
    int FSunriseOffset = 0;
    int FSunsetOffset = 0;
    bool FLedFeedback = true;
    // The blinds' modes.
    TModuleOwnedBytes FOwnBytes;
};

class TKMQ28 : public TKMQ76
{
public:
    TKMQ28() : TKMQ28(TModuleType::KMQ28) {}

    int GetMemorySize() const override { return 384; }

protected:
    explicit TKMQ28(TModuleType typeId) : TKMQ76(typeId, 1) {}
};

class TKMQ43 : public TKMQ28
{
public:
    TKMQ43() : TKMQ28(TModuleType::KMQ43) {}
};

class TKMQ29 : public TKMQ76
{
public:
    TKMQ29() : TKMQ29(TModuleType::KMQ29) {}

    int GetMemorySize() const override { return 512; }

protected:
    explicit TKMQ29(TModuleType typeId) : TKMQ76(typeId, 2) {}
};

class TKMQ29_10 : public TTerminatorRevision<TKMQ29>
{
public:
    TKMQ29_10() : TTerminatorRevision(TModuleType::KMQ29_10) {}
};

// ---- Generation 20 -----------------------------------------------------------------------------

// The module-actions hub and blinds (ids 1, 2) that share the module's action limit, with programs
// and a clock: a record per blind, then the common run.
class TKMQ76_V2 : public TGeneration20Model, public IChannelProgramSteps
{
public:
    THub& Hub() const;
    TSubChannels<TBlind_V3>& Blinds() const { return *FBlinds; }
    bool LedFeedback() const { return FLedFeedback; }
    void SetLedFeedback(bool value) { FLedFeedback = value; }
    bool ProgramStepsEnabled() const { return FProgramStepsEnabled; }
    void SetProgramStepsEnabled(bool value) { FProgramStepsEnabled = value; }

    // A data byte that module status frames do not carry: their program bits are not read.
    int GetProgramStatusPacketNum() override { return 8; }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }

    int GetMemorySize() const override { return 2048; }
    // The terminator is the tool's setting.
    bool CanSetTerminator() const override { return TModule::CanSetTerminator(); }
    // Serial and build.
    void HandleModuleType(const TPacket& packet) override;
    // The program bits of every blind status frame (data 7).
    void DoTranslatePacket(const TPacket& packet) override;

protected:
    TKMQ76_V2(TModuleType typeId, int blinds, const TCommonRunLayout& layout);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TBlind_V3>> FBlinds;
    bool FLedFeedback = true;
    bool FProgramStepsEnabled = true;
};

class TKMQ29_20 : public TKMQ76_V2
{
public:
    TKMQ29_20() : TKMQ76_V2(TModuleType::KMQ29_20, 2, CommonRuns::KMQ29_20) {}
};

} // namespace Quorix
