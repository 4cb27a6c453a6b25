#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/PirChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <cstdint>
#include <memory>

// The door-bell and motion interface module (TKMQ47): two motion detectors, two bell inputs, two
// door inputs and two virtual buttons, with module-level actions, program steps, two alarms and a
// solar calendar.
namespace Quorix {

class TPacket;

// A bell, door or virtual button: reports pressed, released and long pressed like a push button.
class TQ47GenericChannel : public TChannel,
                           public IPushButtonStatus,
                           public ISimulatableInput,
                           public IChannelProgramSteps,
                           public ILockable
{
public:
    // A virtual button with this reaction time is switched off.
    static constexpr uint8_t DisabledReactionTime = 255;

    TQ47GenericChannel(TChannels& owner, uint8_t id);

    TPushButtonStatus ButtonStatus() const { return FButtonStatus; }
    // 0 reacts at once.
    uint8_t ReactionTime() const { return FReactionTime; }
    void SetReactionTime(uint8_t value) { FReactionTime = value; }

    TPushButtonStatus GetPushButtonStatus() override { return FButtonStatus; }
    bool GetLockStatus() override { return FLocked; }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }

    // Also a virtual button switched off.
    bool GetDisabled() const override;
    bool IsActive() const override { return FButtonStatus != TPushButtonStatus::bsReleased; }
    // Button status (0x00) and input status (0xED); both notify, also when nothing changed.
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;

private:
    TPushButtonStatus FButtonStatus = TPushButtonStatus::bsReleased;
    bool FLocked = false;
    bool FProgramStepsEnabled = true;
    uint8_t FReactionTime = 0;
};

// A motion detector of the module: its input status keeps lock and program steps in other bytes.
class TQ47PirChannel : public TPirChannel
{
public:
    TQ47PirChannel(TChannels& owner, uint8_t id) : TPirChannel(owner, id, 1) {}

protected:
    void HandleButtonStatusV2(const TPacket& packet) override;
};

class TKMQ47 : public TModule, public ITime, public IPrograms
{
public:
    static constexpr int MemorySize = 512;
    static constexpr int ActionLimit = 25;
    static constexpr int ProgramSteps = 21;

    TKMQ47();

    TSubChannels<TQ47PirChannel>& PirChannels() const { return *FPirChannels; }
    TSubChannels<TQ47GenericChannel>& BellChannels() const { return *FBellChannels; }
    TSubChannels<TQ47GenericChannel>& DoorChannels() const { return *FDoorChannels; }
    TSubChannels<TQ47GenericChannel>& VirtualChannels() const { return *FVirtualChannels; }
    TSubChannels<TChannel>& BellDoorChannels() const { return *FBellDoorChannels; }

    TTimeCollection& GetTimeCollection() override { return FTime; }
    TProgramCollection& GetProgramCollection() override { return FPrograms; }
    // Data 4 of the module status frame.
    int GetProgramStatusPacketNum() override { return 4; }

    int GetMemorySize() const override { return MemorySize; }
    // Serial and build at any frame length.
    void HandleModuleType(const TPacket& packet) override;
    // The program state with the alarms' global flags, and the motion test mode (0xED).
    void DoTranslatePacket(const TPacket& packet) override;

protected:
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;
    // The switches of the alarms and the sun calendar: the image has no place for them.
    bool HasUnsentSettings() const override;
    void SettingsSent() override;

private:
    void SetFactoryCaptions();

    TTimeCollection FTime{true};
    TProgramCollection FPrograms{ProgramSteps};
    std::unique_ptr<TSubChannels<TQ47PirChannel>> FPirChannels;
    std::unique_ptr<TSubChannels<TQ47GenericChannel>> FBellChannels;
    std::unique_ptr<TSubChannels<TQ47GenericChannel>> FDoorChannels;
    std::unique_ptr<TSubChannels<TQ47GenericChannel>> FVirtualChannels;
    std::unique_ptr<TSubChannels<TChannel>> FBellDoorChannels;
};

} // namespace Quorix
