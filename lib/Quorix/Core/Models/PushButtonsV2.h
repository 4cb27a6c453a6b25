#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/FeedbackIntensity.h"
#include "Quorix/Interfaces/Time.h"

#include <memory>
#include <optional>
#include <vector>

// The second-generation push-button modules (TKMPB_V2: TKMQ22, TKMQ23, TKMQ24) and the 7-input
// module with pulse counters (TKMQ34): module-level actions, program steps, alarms, a solar
// calendar, LED feedback and backlight, in the compact push-button layout. The glass panels derive
// from this family.
namespace Quorix {

class TMemoryListener;

using TPushButtons_V2 = TSubChannels<TPushButton_V2>;

// What the compact layout (module types 22 to 24, 34 and 48) keeps behind its push-button block:
// the program-status byte (147), the two alarms (148, 152), the dual-mode long-press time (174)
// and the long-press delay (175), the solar calendar (176), the module-level actions (256) and the
// program steps (512). The module offers IPrograms, IDualModeLongPressedTime and
// IModuleLongPressedDelay.
constexpr int32_t CompactRunProgramStatus = 147;
void WriteCompactModuleRun(TModule& module);
void ReadCompactModuleRun(TModule& module);
// The layer and the 64-character caption 4 bytes behind the tail's address: behind a zero word, or
// the layer at the address itself. captionDefault: a caption that starts with 0x00 reads as the
// present caption, else as the type's name.
void WriteCompactTail(TModule& module, int32_t tail, bool zeroWord);
void ReadCompactTail(TModule& module, int32_t tail, bool zeroWord, bool captionDefault);

class TKMPB_V2 : public TModule,
                 public IFeedbackIntensity,
                 public IBacklightIntensity,
                 public TLongPressSettings,
                 public TProgramsAndTime
{
public:
    static constexpr int ActionLimit = 51;
    static constexpr int ProgramSteps = 85;
    // From build 0x1409 on the module keeps fewer program steps and a tail.
    static constexpr int ShortProgramSteps = 74;

    THub& Hub() const;
    TPushButtons_V2& PushButtons() const { return *FPushButtons; }

    TFeedbackIntensity& GetFeedbackIntensity() override { return FFeedbackIntensity; }
    uint8_t GetBacklightIntensity() override { return FLedBacklightIntensity; }
    void SetBacklightIntensity(uint8_t value) override { FLedBacklightIntensity = value; }
    uint8_t GetBacklightMaxRange() override { return 255; }

    int GetMemorySize() const override { return 1024; }
    std::vector<int32_t> ProgramStatusAddresses() const override { return {CompactRunProgramStatus}; }
    void SetBuild(int value) override;
    void HandleModuleType(const TPacket& packet) override;
    // Switches every LED of the module off.
    void Tx_ClearLeds();

protected:
    // Makes the module's channels (the hub at index 0, then the buttons) and their program-step
    // types. A member that has other channels passes its own; it may use only what the module
    // offers to anyone, as the member's own part does not exist yet.
    using TChannelMaker = void (*)(TKMPB_V2& module, int channelCount);
    // Where a member keeps its terminator (248), layer and caption, from which target build on.
    struct TTailLayout
    {
        int FirstBuild;
        // A zero word at 956 and the layer at 958, or the layer at 956.
        bool ZeroWord;
        // A caption that starts with 0x00 reads as the present caption, else as the type's name.
        bool CaptionDefault;
    };

    // The view PushButtons covers channels 1 to channelCount.
    TKMPB_V2(TModuleType typeId, int channelCount, TChannelMaker makeChannels = &CreateChannels);
    // The hub and channelCount second-generation buttons with LED, and one program-step type over
    // them: CreateHub, AddButton for each and AddInputStepType.
    static void CreateChannels(TKMPB_V2& module, int channelCount);
    // Channel 0, which keeps the module-level actions.
    static void CreateHub(TKMPB_V2& module);
    // Button i + 1 (id 1 shl i), named "Push button %d".
    template <typename T>
    static T* AddButton(TKMPB_V2& module, int i)
    {
        T* button = AddChannel<T>(module, {.Id = ChannelBit(i), .ChannelIdx = i + 1,
                                           .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        InitNumberedCaption(*button, PushButtonCaptionFormat(), i + 1);
        return button;
    }
    // The input steps over channels 1 to channelCount.
    static void AddInputStepType(TKMPB_V2& module, int channelCount);
    // Buttons from number first on are virtual: no LED, named "Virtual button %d" from 1, and off
    // (rtDisabled) after factory defaults.
    void SetVirtualButtons(int first);
    virtual std::optional<TTailLayout> TailLayout() const { return std::nullopt; }

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

    TFeedbackIntensity FFeedbackIntensity{1, 64};
    uint8_t FLedBacklightIntensity = 1;

private:
    // Also off (rtDisabled) at factory defaults.
    void InitVirtualButtons(bool factoryDefaults);

    std::unique_ptr<TPushButtons_V2> FPushButtons;
    // 0: none.
    int FFirstVirtualButton = 0;
};

class TKMQ22 : public TKMPB_V2
{
public:
    TKMQ22() : TKMPB_V2(TModuleType::KMQ22, 8) {}

protected:
    std::optional<TTailLayout> TailLayout() const override;
};

// Buttons 7 and 8 are virtual.
class TKMQ23 : public TKMPB_V2
{
public:
    TKMQ23();

protected:
    std::optional<TTailLayout> TailLayout() const override;
};

// Buttons 3 to 8 are virtual.
class TKMQ24 : public TKMPB_V2
{
public:
    TKMQ24();

protected:
    std::optional<TTailLayout> TailLayout() const override;
};

using TCounterInputs = TSubChannels<TPushButtonWithCounter>;

// The 7-input module: inputs 1 to 4 count meter pulses, input 8 is virtual. From build 0x1324 on
// it keeps each counter's factor, unit and alarm, and reports its auto-send interval at 248.
class TKMQ34 : public TKMPB_V2, public IAutoSendInterval
{
public:
    static constexpr int32_t AutoSendIntervalAddress = 248;

    TKMQ34();
    ~TKMQ34() override;

    TCounterInputs& CounterChannels() const { return *FCounterChannels; }

    TAutoIntervalOptions GetAutoIntervalOptions() override;
    int GetAutoSendInterval() override { return FSendInterval; }
    void SetAutoSendInterval(int value) override { FSendInterval = uint8_t(value); }
    // 248 for aitMemoryMapValue, 2 for aitReportType; raises Exception for another option.
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) override;
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption, int) override {}
    bool HasAutoSendIntervalValue() override { return FHasAutoSendIntervalValue; }

    void SetBuild(int value) override;
    // The module status, then the readings of every counter.
    void RequestStatus() override;

protected:
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    static void CreateKMQ34Channels(TKMPB_V2& module, int channelCount);
    void AutoSendIntervalChanged(const TModuleMemory& memory, uint8_t value);

    std::unique_ptr<TCounterInputs> FCounterChannels;
    uint8_t FSendInterval = 0;
    bool FHasAutoSendIntervalValue = false;
    TMemoryListener* FAutoSendMemoryListener = nullptr;
};

} // namespace Quorix
