#pragma once

#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/PushButtonSettings.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/BacklightTimer.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/MasterClock.h"

#include <memory>
#include <vector>

// The push-button panel with LCD (TKMQ19): 32 buttons on four bus addresses, shown four at a time
// on eight display pages of two 16-character lines, up to four energy counters of 7-input modules,
// day and night backlight timers, the master clock, module-level actions and program steps.
namespace Quorix {

// The text without leading and trailing blanks and control characters, left-aligned in exactly
// width characters.
QString PadLcdText(const QString& text, int width);
// width blanks with left at the start and right ending at the last place.
QString JoinLcdLine(const QString& left, const QString& right, int width);

class TKMQ19 : public TModule, public IMasterClock, public IEnergyCounters, public TProgramsAndTime
{
public:
    static constexpr int ActionLimit = 96;
    static constexpr int ProgramSteps = 170;
    static constexpr int ButtonCount = 32;
    static constexpr int PageCount = 8;
    static constexpr int MaxEnergyCounters = 4;

    TKMQ19();

    THub& Hub() const;
    // Buttons 8 a + 1 to 8 a + 8 answer on address slot a; page p shows buttons 4 p + 1 to 4 p + 4.
    TSubChannels<TPushButton_V2>& PushButtons() const { return *FPushButtons; }
    // Display language code.
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value) { FLanguage = value; }
    TLcdPages& LcdPages() { return FLcdPages; }
    TBacklightTimer& DayTimer() { return FDayTimer; }
    TBacklightTimer& NightTimer() { return FNightTimer; }
    // The display warns when the clock battery is low.
    bool BatteryWarning() const { return FBatteryWarning; }
    void SetBatteryWarning(bool value) { FBatteryWarning = value; }
    uint8_t LedIntensity() const { return FLedIntensity; }
    void SetLedIntensity(uint8_t value) { FLedIntensity = value; }
    uint8_t LedBacklightIntensity() const { return FLedBacklightIntensity; }
    void SetLedBacklightIntensity(uint8_t value) { FLedBacklightIntensity = value; }
    TLongPressedDelay LongPressedDelay() const { return FLongPressedDelay; }
    void SetLongPressedDelay(TLongPressedDelay value) { FLongPressedDelay = value; }
    // Shows one more counter; raises Exception for a channel without power readings and, past
    // MaxEnergyCounters, the list's "Exceeded".
    void AddEnergyCounter(TChannel* channel);

    TMasterClock& GetMasterClock() override { return FMasterClock; }
    TEnergyCounters& GetEnergyCounters() override { return FEnergyCounters; }

    int GetMemorySize() const override { return 2560; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void HandleModuleType(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TPushButton_V2>> FPushButtons;
    TEnergyCounters FEnergyCounters;
    uint8_t FLanguage = 0;
    TLcdPages FLcdPages = TLcdPages(PageCount);
    TBacklightTimer FDayTimer;
    TBacklightTimer FNightTimer;
    TMasterClock FMasterClock{false};
    bool FBatteryWarning = false;
    uint8_t FLedIntensity = 58;
    uint8_t FLedBacklightIntensity = 1;
    TLongPressedDelay FLongPressedDelay = TLongPressedDelay::lpd1s;
};

} // namespace Quorix
