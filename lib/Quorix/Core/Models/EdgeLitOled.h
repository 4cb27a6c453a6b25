#pragma once

#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Blocks/ThermostatSettings.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOledFactoryPictures.h"
#include "Quorix/Core/Models/ScreenPages.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/ScreenPageHelper.h"

#include <cstdint>
#include <vector>

// The edge-lit panels with an OLED display: 32 touch buttons on 8 display pages of 4 buttons, each
// page a 128 x 128 picture stored encoded in the module, edge colours per page, energy-counter,
// remote-sensor, analog-sensor and clock pages, a menu and a screensaver. TKMQ51, TKMQ51_20 and
// TKMQ33_20 (which adds a backlight). Two memory layouts, split at build 0x2310.
namespace Quorix {

// Where a layout keeps the colours of the pages and the three lists.
struct TEdgeLitOledPlaces
{
    int32_t PageOptions;
    int32_t Counters;
    int32_t RemoteSensors;
    int32_t AnalogSensors;
};

enum class TScreensaverScrollEffect : uint8_t { seBlank = 0, seVertical = 1, seSquare = 2, seSlats = 3 };

class TEdgeLitOled : public TEdgeLit,
                     public IRemoteAnalogSensors,
                     public IEnergyCounters,
                     public IRemoteSensors,
                     public IButtonPageVisibility,
                     public IEdgeLitOledThermostat
{
public:
    static constexpr int MemorySize = 20480;
    static constexpr int PageCount = 8;
    static constexpr int ButtonCount = 32;
    static constexpr int MaxRemoteSensors = 12;
    static constexpr int MaxRemoteAnalogSensors = 4;

    TEdgeLitOledPages& Pages() { return FPages; }
    TEdgeLitOledPage& Page(int p) const { return *FPages.at(std::size_t(p)); }
    const TMemoryBlocks& BitmapBlocks() const { return FBitmapBlocks; }

    bool WakeUpTouch() const { return FWakeUpTouch; }
    void SetWakeUpTouch(bool value) { FWakeUpTouch = value; }
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value) { FLanguage = value; }
    bool ShowClockPage() const { return FShowClockPage; }
    void SetShowClockPage(bool value) { FShowClockPage = value; }
    TScreenPage ScreensaverPage() const { return FScreensaverPage; }
    void SetScreensaverPage(TScreenPage value) { FScreensaverPage = value; }
    TScreenPage StartupPage() const { return FStartupPage; }
    void SetStartupPage(TScreenPage value) { FStartupPage = value; }
    TScreensaverScrollEffect ScrollEffect() const { return FScrollEffect; }
    void SetScrollEffect(TScreensaverScrollEffect value) { FScrollEffect = value; }
    bool EdgeLitDuringScreensaver() const { return FEdgeLitDuringScreensaver; }
    void SetEdgeLitDuringScreensaver(bool value) { FEdgeLitDuringScreensaver = value; }
    uint8_t ScreensaverTime() const { return FScreensaverTime; }
    void SetScreensaverTime(uint8_t value) { FScreensaverTime = value; }
    TOledIntensity OledIntensity() const { return FOledIntensity; }
    void SetOledIntensity(TOledIntensity value) { FOledIntensity = value; }
    bool OnlyGroupNavigation() const { return FOnlyGroupNavigation; }
    void SetOnlyGroupNavigation(bool value) { FOnlyGroupNavigation = value; }
    bool AllowShowMenu() const { return FAllowShowMenu; }
    void SetAllowShowMenu(bool value) { FAllowShowMenu = value; }
    bool EdgeLitDuringActionLowPrio() const { return FEdgeLitDuringActionLowPrio; }
    void SetEdgeLitDuringActionLowPrio(bool value) { FEdgeLitDuringActionLowPrio = value; }
    bool EdgeLitDuringActionMidPrio() const { return FEdgeLitDuringActionMidPrio; }
    void SetEdgeLitDuringActionMidPrio(bool value) { FEdgeLitDuringActionMidPrio = value; }
    bool EdgeLitDuringActionHighPrio() const { return FEdgeLitDuringActionHighPrio; }
    void SetEdgeLitDuringActionHighPrio(bool value) { FEdgeLitDuringActionHighPrio = value; }
    bool ShowMemoTextOnSpecificScreens() const { return FShowMemoTextOnSpecificScreens; }
    void SetShowMemoTextOnSpecificScreens(bool value) { FShowMemoTextOnSpecificScreens = value; }

    TEnergyCounters& GetEnergyCounters() override { return FEnergyCounters; }
    TRemoteSensors& GetRemoteSensors() override { return FRemoteSensors; }
    TRemoteSensors& GetRemoteAnalogSensors() override { return FRemoteAnalogSensors; }
    TChannel* GetLocalSensor() override { return &Sensor(); }
    bool GetLocalSensorIsVisible() override { return FShowLocalSensor; }
    void SetLocalSensorVisibility(bool value) override { FShowLocalSensor = value; }
    // Display page n (1 to 8) is visible.
    bool IsButtonPageVisible(int n) override { return Page(n - 1).Visible(); }
    TThermostat& GetThermostat() override { return FThermostat; }
    bool GetHideLocalControl() override { return FHideLocalControl; }
    void SetHideLocalControl(bool value) override { FHideLocalControl = value; }

    int GetMemorySize() const override { return MemorySize; }
    // The bytes a read takes and a write compares: 20372 below build 0x2310, else 20472.
    int GetTruncatedMemorySize() const override;
    // The blocks of the build; the energy-counter limit.
    void SetBuild(int value) override;
    // Also beyond the bytes a picture uses.
    bool CanSkipRead(int addr) const override;
    std::vector<int32_t> ProgramStatusAddresses() const override;

protected:
    TEdgeLitOled(TModuleType typeId, TEdgeLitFactoryPictureSet pictures);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    void WriteLayoutA(int targetBuild);
    void ReadLayoutA(int targetBuild);
    void WriteLayoutB(int targetBuild);
    void ReadLayoutB(int targetBuild);
    // The page colours, the lists and the pictures.
    void WriteOwnParts(const TEdgeLitOledPlaces& at);
    void ReadOwnParts(const TEdgeLitOledPlaces& at);
    // The code of a page in the module's table; a page the table lacks is written as the current
    // page, with a log line. The short form keeps the five bits of layout A.
    uint8_t PageCode(TScreenPage page, int targetBuild, const QString& what);
    uint8_t ShortPageCode(TScreenPage page, int targetBuild, const QString& what);
    // The page of a stored code; a code the table lacks reads as the current page, with a log line.
    TScreenPage CodePage(uint8_t code, int targetBuild, const QString& what);
    // The flags both layouts keep beside the key beep.
    uint8_t Flags() const;
    void SetFlags(uint8_t flags, bool priorityBits, bool memoScreensBit);
    // Bit p for page p + 1.
    uint8_t PageBits(bool (TEdgeLitOledPage::*get)() const) const;
    void SetPageBits(void (TEdgeLitOledPage::*set)(bool), uint8_t bits);

    TEdgeLitFactoryPictureSet FPictureSet;
    TEdgeLitOledPages FPages;
    TMemoryBlocks FBitmapBlocks;
    bool FWakeUpTouch = true;
    uint8_t FLanguage = 0;
    bool FShowClockPage = false;
    TScreenPage FScreensaverPage = TScreenPage::spCurrentPage;
    TScreenPage FStartupPage = TScreenPage::spCurrentPage;
    TScreensaverScrollEffect FScrollEffect = TScreensaverScrollEffect::seVertical;
    bool FEdgeLitDuringScreensaver = true;
    uint8_t FScreensaverTime = 15;
    TRemoteSensors FRemoteSensors;
    bool FShowLocalSensor = false;
    TEnergyCounters FEnergyCounters;
    TRemoteSensors FRemoteAnalogSensors;
    TOledIntensity FOledIntensity = TOledIntensity::olLevel3;
    bool FOnlyGroupNavigation = false;
    bool FAllowShowMenu = true;
    TThermostat FThermostat;
    bool FHideLocalControl = false;
    bool FEdgeLitDuringActionLowPrio = false;
    bool FEdgeLitDuringActionMidPrio = false;
    bool FEdgeLitDuringActionHighPrio = false;
    bool FShowMemoTextOnSpecificScreens = false;
};

class TKMQ51 : public TEdgeLitOled
{
public:
    TKMQ51() : TEdgeLitOled(TModuleType::KMQ51, TEdgeLitFactoryPictureSet::fpsA) {}
};

class TKMQ51_20 : public TEdgeLitOled
{
public:
    TKMQ51_20() : TEdgeLitOled(TModuleType::KMQ51_20, TEdgeLitFactoryPictureSet::fpsA) {}
};

// The generation-20 OLED glass panel: a backlight; its intensities share byte 681 of layout B.
class TKMQ33_20 : public TEdgeLitOled, public IBacklightIntensity, public IFeedbackIntensity
{
public:
    TKMQ33_20() : TEdgeLitOled(TModuleType::KMQ33_20, TEdgeLitFactoryPictureSet::fpsB) {}

    uint8_t GetBacklightIntensity() override { return FBacklightIntensity; }
    void SetBacklightIntensity(uint8_t value) override { FBacklightIntensity = value; }
    uint8_t GetBacklightMaxRange() override { return 15; }
    TFeedbackIntensity& GetFeedbackIntensity() override { return FFeedbackIntensity; }

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    uint8_t FBacklightIntensity = 3;
};

} // namespace Quorix
