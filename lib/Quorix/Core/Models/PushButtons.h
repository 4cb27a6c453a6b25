#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/BacklightTimer.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "Quorix/Interfaces/Time.h"

#include <QTime>

#include <array>
#include <memory>

// The first-generation push-button and input modules (TKMPB: TKMQ01, TKMQ05) and the push-button
// module with display (TKMQ11). Their buttons only start actions in other modules; the display
// module adds LCD text lines, backlight timers, the master-clock flag and timer steps that press
// buttons at set times.
namespace Quorix {

using TPushButtons = TSubChannels<TPushButton>;

// N buttons (ids 1, 2, 4 ...), each with a 15-character caption and a response-time code in a
// 16-byte record from address 16 i.
class TKMPB : public TModule
{
public:
    static constexpr int ButtonCaptionSize = 15;

    TPushButtons& PushButtons() const { return *FPushButtons; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    TKMPB(TModuleType typeId, int channelCount);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TPushButtons> FPushButtons;
};

// The 8-channel push-button interface.
class TKMQ01 : public TKMPB
{
public:
    TKMQ01() : TKMPB(TModuleType::KMQ01, 8) {}
    int GetMemorySize() const override { return 128; }
};

// The 6-input module.
class TKMQ05 : public TKMPB
{
public:
    TKMQ05() : TKMPB(TModuleType::KMQ05, 6) {}
    int GetMemorySize() const override { return 96; }
};

// When a timer step runs: one weekday, the weekend, working days, Monday to Saturday, every day,
// or never.
enum class TTimerStepRecurrence : uint8_t {
    tsMonday = 0,
    tsTuesday = 1,
    tsWednesday = 2,
    tsThursday = 3,
    tsFriday = 4,
    tsSaturday = 5,
    tsSunday = 6,
    tsWeekend = 7,
    tsWeekday = 8,
    tsMondayToSaturday = 9,
    tsEveryday = 10,
    tsNever = 11,
};

// A time at which the display module presses some of its buttons.
class TTimerStep
{
public:
    TTimerStepRecurrence Recurrence() const { return FRecurrence; }
    void SetRecurrence(TTimerStepRecurrence value) { FRecurrence = value; }
    // Bit i: button i + 1.
    uint8_t Buttons() const { return FButtons; }
    void SetButtons(uint8_t value) { FButtons = value; }
    // Hour and minute.
    const QTime& Time() const { return FTime; }
    void SetTime(const QTime& value) { FTime = value; }
    // 00:00, no buttons, never.
    void Reset() { *this = TTimerStep(); }

private:
    TTimerStepRecurrence FRecurrence = TTimerStepRecurrence::tsNever;
    uint8_t FButtons = 0;
    QTime FTime{0, 0};
};

// The push-button module with a 4-line display: eight buttons, and from address 128 the display
// lines, 20 timer steps, two backlight timers and the display settings.
class TKMQ11 : public TKMPB, public IMasterClock, public ITime
{
public:
    static constexpr int TimerStepCount = 20;
    static constexpr int LcdLineCount = 4;
    static constexpr int LcdLineSize = 16;

    TKMQ11();

    int GetMemorySize() const override { return 256; }
    TMasterClock& GetMasterClock() override { return FMasterClock; }
    TTimeCollection& GetTimeCollection() override { return FTime; }
    // The configuration's packets, then the display and button backlight levels.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

    TTimerStep& TimerStep(int idx) { return FTimerSteps.at(std::size_t(idx)); }
    TSimpleBacklightTimer& DayTimer() { return FDayTimer; }
    TSimpleBacklightTimer& NightTimer() { return FNightTimer; }
    bool ShowLabels() const { return FShowLabels; }
    void SetShowLabels(bool value) { FShowLabels = value; }
    // Button backlight, 0 to 3.
    uint8_t Backlight() const { return FBacklight; }
    void SetBacklight(uint8_t value) { FBacklight = value; }
    TBacklight LcdBacklight() const { return FLcdBacklight; }
    void SetLcdBacklight(TBacklight value) { FLcdBacklight = value; }
    // 0 to 15.
    int LcdContrast() const { return FLcdContrast; }
    void SetLcdContrast(int value) { FLcdContrast = value; }
    bool LcdBacklightTimersEnabled() const { return FLcdBacklightTimersEnabled; }
    void SetLcdBacklightTimersEnabled(bool value) { FLcdBacklightTimersEnabled = value; }
    // 16 characters each.
    QString& LcdLine(int idx) { return FLcdLines.at(std::size_t(idx)); }
    // The timer flag of button idx + 1.
    bool Timer(int idx) const { return FTimers.at(std::size_t(idx)); }
    void SetTimer(int idx, bool value) { FTimers.at(std::size_t(idx)) = value; }

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    TMasterClock FMasterClock{false};
    TTimeCollection FTime{false};
    std::array<TTimerStep, TimerStepCount> FTimerSteps;
    TSimpleBacklightTimer FDayTimer;
    TSimpleBacklightTimer FNightTimer;
    bool FShowLabels = false;
    uint8_t FBacklight = 1;
    TBacklight FLcdBacklight = TBacklight::blMaximum;
    int FLcdContrast = 0;
    bool FLcdBacklightTimersEnabled = false;
    std::array<QString, LcdLineCount> FLcdLines;
    std::array<bool, 8> FTimers{};
};

} // namespace Quorix
