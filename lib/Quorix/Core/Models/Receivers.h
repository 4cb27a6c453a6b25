#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The RF receivers: the 4-channel receiver TKMQ26, which learns up to ten transmitters and keeps
// their codes, and the 8-channel receiver TKMQ45, whose transmitters are taught through a learn
// mode on the module.
namespace Quorix {

// A channel of the 4-channel receiver: it reports the presses of its transmitter buttons and takes
// actions.
class TRFReceiver : public TChannel,
                    public IPushButtonStatus,
                    public IResponseTime,
                    public IButtonFeedback,
                    public ISimulatableInput,
                    public IChannelProgramSteps,
                    public ILockable
{
public:
    TRFReceiver(TChannels& owner, uint8_t id);

    TPushButtonStatus Status() const { return FStatus; }
    // A different value is stored and the status change notified.
    void SetStatus(TPushButtonStatus value);
    bool ProgramStepsEnabled() const { return FProgramStepsEnabled; }
    void SetProgramStepsEnabled(bool value) { FProgramStepsEnabled = value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    void SetHasFeedback(bool value) { FHasFeedback = value; }

    TPushButtonStatus GetPushButtonStatus() override { return FStatus; }
    TResponseTime GetResponseTime() override { return FResponseTime; }
    void SetResponseTime(TResponseTime value) override { FResponseTime = value; }
    bool GetHasFeedback() override { return FHasFeedback; }
    TFeedbackMode GetFeedbackMode() override { return FFeedbackMode; }
    void SetFeedbackMode(TFeedbackMode value) override { FFeedbackMode = value; }
    TFeedbackTypes GetFeedbackTypes() override { return FFeedback; }
    void SetFeedbackTypes(TFeedbackTypes value) override { FFeedback = value; }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }
    bool GetLockStatus() override { return FLocked; }

    bool IsActive() const override { return FStatus != TPushButtonStatus::bsReleased; }
    // Button status (0x00): pressed, else released, else long pressed, by the first data byte
    // with the receiver's bit. Receiver status (0xB4): lock and program steps.
    void TranslatePacket(const TPacket& packet) override;

private:
    TPushButtonStatus FStatus = TPushButtonStatus::bsReleased;
    TResponseTime FResponseTime = TResponseTime::rt65ms;
    bool FProgramStepsEnabled = true;
    bool FLocked = false;
    TFeedbackTypes FFeedback;
    TFeedbackMode FFeedbackMode = TFeedbackMode::pfNormal;
    bool FHasFeedback = false;
};

using TRFReceivers = TSubChannels<TRFReceiver>;

// The code a transmitter sends, as the receiver reported it.
class TRFTransmitterCode
{
public:
    explicit TRFTransmitterCode(int size) : FData(std::size_t(size), 0) {}

    int Count() const { return int(FData.size()); }
    // Raises ERangeError outside the code.
    uint8_t Data(int idx) const;
    void SetData(int idx, uint8_t value);
    // Same length and bytes.
    bool Equals(const TRFTransmitterCode& code) const { return FData == code.FData; }
    // "01,A2,FF,00".
    QString ToString() const;

private:
    std::vector<uint8_t> FData;
};

// A transmitter the 4-channel receiver has learned.
class TRFTransmitter
{
public:
    static constexpr int CodeSize = 4;
    // Characters of the name in memory.
    static constexpr int NameSize = 11;

    // A 4-byte code, named "Noname".
    TRFTransmitter();

    TRFTransmitterCode& Code() { return FCode; }
    const TRFTransmitterCode& Code() const { return FCode; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    uint8_t Info() const { return FInfo; }
    void SetInfo(uint8_t value) { FInfo = value; }
    // Same info byte and code.
    bool Equals(const TRFTransmitter& transmitter) const;

private:
    TRFTransmitterCode FCode{CodeSize};
    QString FName;
    uint8_t FInfo = 0;
};

class TRFTransmitters : public TLimitedList<std::unique_ptr<TRFTransmitter>>
{
};

class TKMQ26 : public TModule, public TProgramsAndTime
{
public:
    static constexpr int ActionLimit = 40;
    static constexpr int ProgramSteps = 42;
    // From build 0x1409 on.
    static constexpr int ShortProgramSteps = 32;
    static constexpr int MaxTransmitters = 10;

    TKMQ26();

    TRFReceivers& Receivers() const { return *FReceivers; }
    THub& Hub() const;
    // At most MaxTransmitters.
    TRFTransmitters& Transmitters() { return FTransmitters; }
    // A transmitter was learned and added from the module's report.
    std::function<void(TKMQ26* sender)> OnTransmitterDetected;

    int GetMemorySize() const override { return 768; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void SetBuild(int value) override;
    void HandleModuleType(const TPacket& packet) override;
    // Receiver status (0xB4): the program bits; a learned transmitter (0xB6).
    void DoTranslatePacket(const TPacket& packet) override;
    // The module learns the next transmitter it hears.
    void Tx_LearnMode();

protected:
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    void HandleTransmitterLearned(const TPacket& packet);

    std::unique_ptr<TRFReceivers> FReceivers;
    TRFTransmitters FTransmitters;
};

// What the 8-channel receiver reports of its learn mode.
enum class TLearnMode : uint8_t { lmNormal = 0, lmLearning = 1, lmExiting = 2, lmErasing = 3 };

class TKMQ45 : public TModule, public TLongPressSettings, public TProgramsAndTime
{
public:
    static constexpr int ActionLimit = 51;
    static constexpr int ProgramSteps = 74;

    TKMQ45();

    TSubChannels<TPushButton_V2>& PushButtons() const { return *FPushButtons; }
    THub& Hub() const;
    TLearnMode LearnMode() const { return FLearnMode; }
    // The button position (0-based) the module is learning.
    int LearnIdx() const { return FLearnIdx; }
    // Each tells the listeners of OnLearnModeChanged when the value changes.
    void SetLearnMode(TLearnMode value);
    void SetLearnIdx(int value);
    // The window and its learn wizard both follow the learn state, so the event has listeners.
    using TEvents = TMulticastNotifyEventListeners<TKMQ45>;
    TEvents& OnLearnModeChanged() { return FOnLearnModeChanged; }

    int GetMemorySize() const override { return 1024; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void HandleModuleType(const TPacket& packet) override;
    // The learn mode in data 7.
    void HandleModuleStatus(const TPacket& packet) override;
    // The module learns a transmitter for the learn index (sent as it is).
    void Tx_EnterLearnMode(int learnIdx);
    void Tx_ExitLearnMode();
    // The module forgets every transmitter.
    void Tx_EraseTransmitters();

protected:
    void WriteProtect() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    void SendLearnCommand(uint8_t value);

    std::unique_ptr<TSubChannels<TPushButton_V2>> FPushButtons;
    TLearnMode FLearnMode = TLearnMode::lmNormal;
    int FLearnIdx = 0;
    TEvents FOnLearnModeChanged;
};

} // namespace Quorix
