#pragma once

#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/OpenCollectors.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/FeedbackIntensity.h"
#include "Quorix/Memory/Block.h"

#include <cstdint>
#include <memory>
#include <vector>

// The edge-lit touch panels: touch buttons (the rest of their eight, or 32, virtual), an edge light
// in colours of a 32-entry palette, a thermostat on a second bus address, an open-collector
// output, module-level actions, program steps, alarms, a solar calendar, a clock and the 28
// registers of their touch controller. TEdgeLit is the family base of the button panels (TKMQ75
// and its members, here), the OLED panels (EdgeLitOled) and the panels with a motion sensor
// (EdgeLitPir). The action and program areas get a count from build 0x2310 on.
namespace Quorix {

// The first build whose action and program areas are counted blocks.
constexpr int EdgeLitBlocksBuild = 0x2310;

// Where a panel keeps its module-level actions and program steps for one build range.
struct TEdgeLitAreas
{
    // The count of a counted area, else the first record.
    int32_t Actions;
    int ActionLimit;
    int32_t Programs;
    int ProgramSteps;
};

// The areas below EdgeLitBlocksBuild (no counts) and from it on (counted blocks).
struct TEdgeLitLayout
{
    TEdgeLitAreas Older;
    TEdgeLitAreas Newer;
};

using TEdgeLitButtons = TSubChannels<TPushButton_V2>;

// Where a family keeps the parts every edge-lit panel has, besides the touch registers at 0
// and the button records at 28.
struct TEdgeLitPlaces
{
    // Long-press delay, dual-mode time, key-beep byte.
    int32_t ButtonSettings;
    int32_t ColorTime;
    int32_t Palettes;
    int32_t Ambient;
    // Three bytes 0, the program-status byte, the two alarms and the solar calendar with its gap.
    int32_t ProgramsRun;
    int32_t Thermostat;
    int32_t OutputCaption;
    // Zero word, layer, module caption.
    int32_t Tail;
};

class TEdgeLit : public TModule,
                 public IAdvancedCapParameters,
                 public IAmbientLighting,
                 public IColorPalettes,
                 public ITemperatureSensor,
                 public TLongPressSettings,
                 public TProgramsAndTime
{
public:
    static constexpr int PaletteCount = 32;

    THub& Hub() const;
    TEdgeLitButtons& PushButtons() const { return *FPushButtons; }
    TTemperatureSensorWithOutputs& Sensor() const { return *FSensor; }
    TOpenCollector& OpenCollector() const { return *FOpenCollector; }
    bool KeyBeep() const { return FKeyBeep; }
    void SetKeyBeep(bool value) { FKeyBeep = value; }
    uint32_t ColorTime() const { return FColorTime; }
    void SetColorTime(uint32_t value) { FColorTime = value; }
    // Reported in the module status frame.
    bool ColorInhibited() const { return FColorInhibited; }
    void SetTouchSettings(const TAdvancedCapParameters& value) { FTouchSettings = value; }

    // The colours of the edges at rest.
    TColorEdgeOption& GetAmbientLightingParams() override { return FAmbientLightingParams; }
    TAdvancedCapParameters GetCapParameters() override { return FTouchSettings; }
    void SetCapParameters(const TAdvancedCapParameters& value) override { FTouchSettings = value; }
    TColorPalettes& GetColorPalettes() override { return FColorPalettes; }
    TChannel* GetTemperatureSensor() override { return FSensor; }
    bool GetCanUseForRemoteControl() override { return true; }

    // The limits and the places of the two areas; nothing more for build 0.
    void SetBuild(int value) override;
    bool CanSetTerminator() const override { return false; }
    // Beyond the used part of a counted area.
    bool CanSkipRead(int addr) const override;
    // Serial, build and terminator.
    void HandleModuleType(const TPacket& packet) override;
    // Colour inhibit, the thermostat's program steps and the output's state (data 3), then the links.
    void HandleModuleStatus(const TPacket& packet) override;
    void RequestSensorStatus() override;

protected:
    // The thermostat's frames from the main address go to the thermostat.
    void DoTranslatePacket(const TPacket& packet) override;

    TEdgeLit(TModuleType typeId, int programSteps, const TEdgeLitLayout& layout);

    // Channel set-up, in channel-index order. Buttons 1 .. count from list index 1: id 1 shl (i
    // mod 8) on address slot i div 8; the first `physical` ones have an LED, the others are
    // virtual and numbered from 1.
    void AddPushButtons(int count, int physical);
    // The thermostat at the channel index on the address slot, its eight outputs behind it and the
    // open-collector output behind them (ids and internal ids equal to the channel indexes).
    void AddThermostatAndOutput(int thermostatIdx, int addressIdx);
    // buttonSlots address slots "Pushbuttons 1-8", "Pushbuttons 9-16", ... (slot 0 the main
    // address), then the thermostat's slot; a dynamic address.
    void SetUpAddresses(int buttonSlots);

    // The action and program areas for the target build, the touch registers, the buttons, the
    // parts at their places; flags are the family's further bits of the key-beep byte.
    void WritePanel(const TEdgeLitPlaces& at, int targetBuild, uint8_t flags);
    // Returns the key-beep byte.
    uint8_t ReadPanel(const TEdgeLitPlaces& at, int targetBuild);
    // The program-status byte of the panel's places.
    static std::vector<int32_t> ProgramStatusAt(const TEdgeLitPlaces& at);

    void DoFactoryDefaults() override;

    TAdvancedCapParameters FTouchSettings;
    TColorPalettes FColorPalettes{PaletteCount};
    TColorEdgeOption FAmbientLightingParams;
    TFeedbackIntensity FFeedbackIntensity{0, 15};

private:
    TEdgeLitLayout FLayout;
    std::unique_ptr<TEdgeLitButtons> FPushButtons;
    TTemperatureSensorWithOutputs* FSensor = nullptr;
    TOpenCollector* FOpenCollector = nullptr;
    bool FKeyBeep = true;
    uint32_t FColorTime = 60;
    bool FColorInhibited = false;
    std::unique_ptr<TMemoryBlock> FActionsRegion;
    std::unique_ptr<TMemoryBlock> FProgramStepsRegion;
};

// The button panels: one, two or four touch buttons and three feedback colour options.
class TKMQ75 : public TEdgeLit
{
public:
    static constexpr int ButtonCount = 8;
    static constexpr int MemorySize = 1796;

    // 1, 2 or 4; raises Exception "Invalid module type passed!" for a type outside the family.
    static int PhysicalButtons(TModuleType typeId);

    TColorEdgeOption& ContinuousFeedbackParams() { return FContinuousFeedbackParams; }
    TColorEdgeOption& SlowFeedbackParams() { return FSlowFeedbackParams; }
    TColorEdgeOption& FastFeedbackParams() { return FFastFeedbackParams; }

    int GetMemorySize() const override { return MemorySize; }
    std::vector<int32_t> ProgramStatusAddresses() const override;

protected:
    explicit TKMQ75(TModuleType typeId);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    TColorEdgeOption FContinuousFeedbackParams;
    TColorEdgeOption FSlowFeedbackParams;
    TColorEdgeOption FFastFeedbackParams;
};

// The generation-20 glass panels: edge-lit panels with a backlight; both intensities share byte 191.
class TKMQ74_20 : public TKMQ75, public IBacklightIntensity, public IFeedbackIntensity
{
public:
    uint8_t GetBacklightIntensity() override { return FBacklightIntensity; }
    void SetBacklightIntensity(uint8_t value) override { FBacklightIntensity = value; }
    uint8_t GetBacklightMaxRange() override { return 15; }
    TFeedbackIntensity& GetFeedbackIntensity() override { return FFeedbackIntensity; }

protected:
    using TKMQ75::TKMQ75;

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    uint8_t FBacklightIntensity = 3;
};

class TKMQ48 : public TKMQ75
{
public:
    TKMQ48() : TKMQ75(TModuleType::KMQ48) {}
};

class TKMQ49 : public TKMQ75
{
public:
    TKMQ49() : TKMQ75(TModuleType::KMQ49) {}
};

class TKMQ50 : public TKMQ75
{
public:
    TKMQ50() : TKMQ75(TModuleType::KMQ50) {}
};

class TKMQ48_20 : public TKMQ75
{
public:
    TKMQ48_20() : TKMQ75(TModuleType::KMQ48_20) {}
};

class TKMQ49_20 : public TKMQ75
{
public:
    TKMQ49_20() : TKMQ75(TModuleType::KMQ49_20) {}
};

class TKMQ50_20 : public TKMQ75
{
public:
    TKMQ50_20() : TKMQ75(TModuleType::KMQ50_20) {}
};

class TKMQ30_20 : public TKMQ74_20
{
public:
    TKMQ30_20() : TKMQ74_20(TModuleType::KMQ30_20) {}
};

class TKMQ31_20 : public TKMQ74_20
{
public:
    TKMQ31_20() : TKMQ74_20(TModuleType::KMQ31_20) {}
};

class TKMQ32_20 : public TKMQ74_20
{
public:
    TKMQ32_20() : TKMQ74_20(TModuleType::KMQ32_20) {}
};

} // namespace Quorix
