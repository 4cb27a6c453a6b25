#pragma once

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/OpenCollectors.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/FeedbackIntensity.h"
#include "Quorix/Interfaces/LedConnectionType.h"

#include <array>
#include <memory>
#include <vector>

// The newer input modules with eight inputs in one memory layout: the keypad TKMKP, the input
// module TKMIN and the four-button interface TKMQ56 with four open-collector outputs. The keypad's
// access codes live in the keypad alone; the model holds none of them.
namespace Quorix {

using TKeypadInputs = TSubChannels<TPushButton_V2>;

// What the three members share: the hub, eight inputs (the virtual ones from FirstVirtualInput
// on), their 20-byte records, long-press settings, programs and clock, and the module-wide data
// in one layout; the members differ by the table they pass.
class TKeypadInputModule : public TModule, public IModuleLongPressedDelay, public TProgramsAndTime
{
public:
    static constexpr int ActionLimit = 60;
    static constexpr int InputCount = 8;

    struct TLayout
    {
        int StepCount;
        // The first virtual input (1-based).
        int FirstVirtualInput;
        int32_t ModuleActionsAddress;
        int32_t ProgramStepsAddress;
        // Bytes 162 to 164, for the members that keep no LED settings there.
        std::array<uint8_t, 3> LedBytes;
    };

    THub& Hub() const;
    TKeypadInputs& PushButtons() const { return *FPushButtons; }

    TLongPressedDelay GetLongPressedDelay() override { return FLongPressedDelay; }
    void SetLongPressedDelay(TLongPressedDelay value) override { FLongPressedDelay = value; }

    int GetMemorySize() const override { return 1024; }
    bool CanSetTerminator() const override { return false; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void HandleModuleType(const TPacket& packet) override;

protected:
    TKeypadInputModule(TModuleType typeId, const TLayout& layout);

    // Bytes 162 to 164; the members with LED settings keep them there.
    virtual void WriteLedSettings();
    virtual void ReadLedSettings() {}
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

    TLongPressedDelay FLongPressedDelay = TLongPressedDelay::lpd1s;
    TLongPressedTime FDualModeLongPressedTime = TLongPressedTime::lpr2s;

private:
    TLayout FLayout;
    std::unique_ptr<TKeypadInputs> FPushButtons;
};

// The keypad: input 3 is its tamper alarm, which the user cannot make non-inverted and which takes
// no program steps.
class TKMKP : public TKeypadInputModule
{
public:
    static constexpr int TamperInput = 3;

    TKMKP();

    // Inputs 1, 2 and 4 to 8.
    TKeypadInputs& ChannelsWithoutTamper() const { return *FWithoutTamper; }

protected:
    void DoFactoryDefaults() override;

private:
    TChannels FChannelsWithoutTamper{*this, false};
    std::unique_ptr<TKeypadInputs> FWithoutTamper;
};

// The two members whose inputs have a dual mode.
class TKeypadDualModeModule : public TKeypadInputModule, public IDualModeLongPressedTime
{
public:
    TLongPressedTime GetDualModeLongPressedTime() override { return FDualModeLongPressedTime; }
    void SetDualModeLongPressedTime(TLongPressedTime value) override { FDualModeLongPressedTime = value; }
    // The module tells its status: its links hear of it.
    void HandleModuleStatus(const TPacket& packet) override;

protected:
    using TKeypadInputModule::TKeypadInputModule;
};

// The input module: one input and seven virtual ones.
class TKMIN : public TKeypadDualModeModule
{
public:
    TKMIN();
};

using TOpenCollectors = TSubChannels<TOpenCollector>;

// The four-button interface: four buttons with LEDs, four virtual ones and four open-collector
// outputs, which work only with the LED connection "output".
class TKMQ56 : public TKeypadDualModeModule, public ILedConnectionType, public IFeedbackIntensity, public IBacklightIntensity
{
public:
    static constexpr int OutputCount = 4;

    TKMQ56();

    TOpenCollectors& OpenCollectors() const { return *FOpenCollectors; }

    TLedConnection& GetLedConnection() override { return FLedConnection; }
    TFeedbackIntensity& GetFeedbackIntensity() override { return FFeedbackIntensity; }
    uint8_t GetBacklightIntensity() override { return FBacklightIntensity; }
    void SetBacklightIntensity(uint8_t value) override { FBacklightIntensity = value; }
    uint8_t GetBacklightMaxRange() override { return 255; }

    // The outputs' lock, state and program steps (data 3 and 7), then the links.
    void HandleModuleStatus(const TPacket& packet) override;

protected:
    void WriteLedSettings() override;
    void ReadLedSettings() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TOpenCollectors> FOpenCollectors;
    TLedConnection FLedConnection{
        {TLedConnectionType::lctCommonAnode, TLedConnectionType::lctCommonCathode, TLedConnectionType::lctOutput}};
    TFeedbackIntensity FFeedbackIntensity{1, 255};
    uint8_t FBacklightIntensity = 1;
};

} // namespace Quorix
