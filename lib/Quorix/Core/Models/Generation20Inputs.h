#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/FeedbackIntensity.h"
#include "Quorix/Interfaces/LedConnectionType.h"

#include <memory>
#include <vector>

// The generation-20 input modules: the push-button module TKMQ59_20 with six buttons, two virtual
// ones and a choice of LED wiring, and the 8-input counter module TKMQ60_20 with an alarm per
// input and 24 further counter alarms on three more bus addresses. Both keep the newer
// generation's run of module-wide data and report their terminator.
namespace Quorix {

class TKMQ59_20 : public TModule,
                  public TLongPressSettings,
                  public IBacklightIntensity,
                  public IFeedbackIntensity,
                  public ILedConnectionType,
                  public TProgramsAndTime
{
public:
    static constexpr int ActionLimit = 68;

    TKMQ59_20();

    THub& Hub() const;
    TSubChannels<TPushButton_V2>& PushButtons() const { return *FPushButtons; }
    const TCommonRun& CommonRun() const { return *FCommonRun; }

    uint8_t GetBacklightIntensity() override { return FBacklightIntensity; }
    void SetBacklightIntensity(uint8_t value) override { FBacklightIntensity = value; }
    uint8_t GetBacklightMaxRange() override { return 255; }
    TFeedbackIntensity& GetFeedbackIntensity() override { return FFeedbackIntensity; }
    TLedConnection& GetLedConnection() override { return FLedConnection; }

    int GetMemorySize() const override { return 1024; }
    bool CanSkipRead(int addr) const override;
    std::vector<int32_t> ProgramStatusAddresses() const override { return {CommonRun().Layout().StatusByte}; }
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TPushButton_V2>> FPushButtons;
    std::unique_ptr<TCommonRun> FCommonRun;
    TLedConnection FLedConnection{{TLedConnectionType::lctCommonAnode, TLedConnectionType::lctCommonCathode}};
    TFeedbackIntensity FFeedbackIntensity{0, 255};
    uint8_t FBacklightIntensity = 1;
};

using TExtendedCounterInputs = TSubChannels<TPushButtonWithExtendedCounter>;

class TKMQ60_20 : public TModule, public TLongPressSettings, public IAutoSendInterval, public TProgramsAndTime
{
public:
    static constexpr int ActionLimit = 80;
    static constexpr int InputCount = 8;
    static constexpr int AlarmCount = 24;
    // From this build on an alarm's condition flag has three bits, before it two.
    static constexpr int FirstWideConditionBuild = 0x2603;

    TKMQ60_20();

    THub& Hub() const;
    TExtendedCounterInputs& CounterChannels() const { return *FCounterChannels; }
    // Channels 9 to 32.
    TSubChannels<TCounterAlarm>& AlarmChannels() const { return *FAlarmChannels; }
    const TCommonRun& CommonRun() const { return *FCommonRun; }

    TAutoIntervalOptions GetAutoIntervalOptions() override;
    int GetAutoSendInterval() override { return FAutoSendInterval; }
    void SetAutoSendInterval(int value) override { FAutoSendInterval = uint8_t(value); }
    // 2 for aitReportType; raises Exception for another option.
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) override;
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption, int) override {}
    bool HasAutoSendIntervalValue() override { return FHasAutoSendIntervalValue; }

    int GetMemorySize() const override { return 2048; }
    bool CanSkipRead(int addr) const override;
    std::vector<int32_t> ProgramStatusAddresses() const override { return {CommonRun().Layout().StatusByte}; }
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;
    // The auto-send interval in data 7.
    void HandleModuleStatus(const TPacket& packet) override;

protected:
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    // Channel number - 1 of the input an alarm watches; an alarm that watches none is stored as
    // off.
    void WriteAlarm(TChannel& channel, int32_t address);
    void ReadAlarm(TChannel& channel, int32_t address);

    std::unique_ptr<TExtendedCounterInputs> FCounterChannels;
    std::unique_ptr<TSubChannels<TCounterAlarm>> FAlarmChannels;
    std::unique_ptr<TCommonRun> FCommonRun;
    uint8_t FAutoSendInterval = 0;
    bool FHasAutoSendIntervalValue = false;
};

} // namespace Quorix
