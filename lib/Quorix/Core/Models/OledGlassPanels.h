#pragma once

#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Blocks/ThermostatSettings.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Oled/OledPicture.h"
#include "Quorix/ScreenPageHelper.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The glass panels with an OLED display (TOledGlassPanel, TOledGlassPanel_V2: TKMQ33, TKMQ37,
// TKMQ38 and the touch-print revision TKMQ38_2): 32 touch buttons on 8 display pages of 4, each
// page a 128 x 32 picture in the memory image, a thermostat, energy-counter and remote-sensor
// pages, and from build 0x1351 on a second layout with screensaver, memo texts and remote analog
// sensors.
namespace Quorix {

enum class TStartupPage : uint8_t { spLastPageVisited, spFirstPage, spEnergyCounter, spSensor };

class TOledGlassPanel : public TGlassPanel, public IRemoteAnalogSensors, public IRemoteSensors, public IEnergyCounters
{
public:
    static constexpr int PageCount = 8;
    static constexpr int OledButtons = 32;
    static constexpr int MaxEnergyCounters = 4;
    static constexpr int MaxRemoteSensors = 12;
    static constexpr int MaxRemoteAnalogSensors = 4;
    // The image of the first page picture; page p follows 512 p bytes further.
    static constexpr int32_t PagePictures = 2560;

    // Pages 0 to 7; raises Exception for another index.
    TOledPage& Pages(int index) const;
    TOledPicture& PagePicture(int index) const { return Pages(index).Picture(); }
    bool UseInfrared() const { return FUseInfrared; }
    void SetUseInfrared(bool value) { FUseInfrared = value; }
    bool WakeUpTouch() const { return FWakeUpTouch; }
    void SetWakeUpTouch(bool value) { FWakeUpTouch = value; }
    // 0 to 7.
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value) { FLanguage = value & 0x07; }
    TStartupPage StartupPage() const { return FStartupPage; }
    void SetStartupPage(TStartupPage value) { FStartupPage = value; }
    bool ShowClockPage() const { return FShowClockPage; }
    void SetShowClockPage(bool value) { FShowClockPage = value; }
    bool ShowSensorPages() const { return FShowSensorPages; }
    void SetShowSensorPages(bool value) { FShowSensorPages = value; }
    // The sensor pages show while the panel shows a sensor, its own or one from the bus.
    void DeriveShowSensorPages() { FShowSensorPages = GetLocalSensorIsVisible() || GetRemoteSensors().Count() > 0; }
    bool ShowAnalogSensorPages() const { return FShowAnalogSensorPages; }
    void SetShowAnalogSensorPages(bool value) { FShowAnalogSensorPages = value; }
    bool GroupScroll() const { return FGroupScroll; }
    void SetGroupScroll(bool value) { FGroupScroll = value; }
    TOledIntensity OledIntensity() const { return FOledIntensity; }
    void SetOledIntensity(TOledIntensity value) { FOledIntensity = value; }
    bool ProgramEditor() const { return FProgramEditor; }

    TEnergyCounters& GetEnergyCounters() override { return FEnergyCounters; }
    TRemoteSensors& GetRemoteSensors() override { return FRemoteSensors; }
    TRemoteSensors& GetRemoteAnalogSensors() override { return FRemoteAnalogSensors; }
    TChannel* GetLocalSensor() override { return &Thermostat(); }
    bool GetLocalSensorIsVisible() override { return !FHideLocalSensor; }
    void SetLocalSensorVisibility(bool value) override { FHideLocalSensor = !value; }

    int GetMemorySize() const override { return 6660; }
    int GetTruncatedMemorySize() const override { return GetMemorySize() - 4; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void SetBuild(int value) override;

protected:
    TOledGlassPanel(TModuleType typeId, bool programEditor);

    // The pages of an empty address slot take no part in memory transfers.
    void DoAddressesChanged() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

    // Byte 752: the startup page, the flags and, in bit 7, what the layout puts there.
    uint8_t StartupFlags(bool bit7) const;
    void ReadStartupFlags(uint8_t value);
    // Byte 756: the energy counters present, the page flags and bit 7.
    uint8_t PageFlags(bool bit7) const;
    void ReadPageFlags(uint8_t value);
    void WritePages();
    void ReadPages();
    // The action and step limits of the layout.
    virtual void SetLayoutLimits(int build);
    // Layout A (and every build of this class).
    void SerializeLayoutA();
    void DeserializeLayoutA();

private:
    static void CreateOledChannels(TKMPB_V2& module, int channelCount);
    bool PageTransfers(int page) const;

    std::array<std::unique_ptr<TOledPage>, PageCount> FPages;
    bool FUseInfrared = false;
    bool FWakeUpTouch = true;
    uint8_t FLanguage = 0;
    TStartupPage FStartupPage = TStartupPage::spFirstPage;
    TEnergyCounters FEnergyCounters;
    bool FShowClockPage = false;
    bool FShowSensorPages = false;
    bool FShowAnalogSensorPages = false;
    bool FGroupScroll = false;
    TOledIntensity FOledIntensity = TOledIntensity::olLevel3;
    TRemoteSensors FRemoteSensors;
    TRemoteSensors FRemoteAnalogSensors;
    bool FHideLocalSensor = false;
    bool FProgramEditor;
};

class TOledGlassPanel_V2 : public TOledGlassPanel
{
public:
    // The module keeps the screensaver time in 7 bits.
    static constexpr uint8_t MinScreensaverTime = 15;
    static constexpr uint8_t MaxScreensaverTime = 127;
    // Above this build the module uses layout B.
    static constexpr int LastLayoutABuild = 0x1350;
    // Above this target build the image keeps the screensaver time and page.
    static constexpr int LastPlainScreensaverBuild = 0x163F;

    TThermostat& OledThermostat() { return FThermostat; }
    bool Screensaver() const { return FScreensaver; }
    void SetScreensaver(bool value) { FScreensaver = value; }
    uint8_t ScreensaverTime() const { return FScreensaverTime; }
    // Values below 15 are ignored, values above 127 keep 127.
    void SetScreensaverTime(int value);
    TScreenPage ScreensaverPage() const { return FScreensaverPage; }
    void SetScreensaverPage(TScreenPage value) { FScreensaverPage = value; }
    bool IsV2() const;

protected:
    TOledGlassPanel_V2(TModuleType typeId, bool programEditor);

    void SetLayoutLimits(int build) override;
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    bool UsesLayoutB() const { return Build() > LastLayoutABuild; }

    TThermostat FThermostat;
    bool FScreensaver = true;
    uint8_t FScreensaverTime = MinScreensaverTime;
    TScreenPage FScreensaverPage = TScreenPage::spCurrentPage;
};

class TKMQ33 : public TOledGlassPanel_V2
{
public:
    TKMQ33() : TOledGlassPanel_V2(TModuleType::KMQ33, false) {}
};

class TKMQ37 : public TOledGlassPanel_V2
{
public:
    TKMQ37() : TOledGlassPanel_V2(TModuleType::KMQ37, true) {}
};

class TKMQ38 : public TOledGlassPanel_V2
{
public:
    TKMQ38() : TKMQ38(TModuleType::KMQ38) {}

protected:
    explicit TKMQ38(TModuleType typeId);
    void SetLayoutLimits(int build) override;
};

class TKMQ38_2 : public TTouchPrintRevision<TKMQ38>
{
public:
    TKMQ38_2();

protected:
    void SetLayoutLimits(int build) override;
};

// The page bytes of the factory picture of page index 0 to 7: our own artwork, a frame with a
// label box in each corner and the page number as dots in the middle.
std::array<uint8_t, OledPageBytes> DefaultOledPageBytes(int index);

} // namespace Quorix
