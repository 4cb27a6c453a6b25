#pragma once

#include "Quorix/CapParameters.h"
#include "Quorix/Core/Blocks/PanelBlocks.h"
#include "Quorix/Core/Blocks/ThermostatSettings.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>
#include <vector>

// The first-generation glass touch panels (TGlassPanel: TKMQ30, TKMQ31, TKMQ32 with one, two or
// four touch panes) and their second touch-print revisions (TKMQ30_2, TKMQ31_2, TKMQ32_2): the
// second-generation push-button family with a thermostat on a second bus address, key beep and
// a 1024-byte map whose tail follows the target build.
namespace Quorix {

class TGlassPanel : public TKMPB_V2, public ITemperatureSensor
{
public:
    static constexpr int GlassActionLimit = 48;
    static constexpr int GlassThermostatId = 9;
    static constexpr int GlassProgramSteps = 85;
    static constexpr int GlassShortProgramSteps = 74;
    // From this build on the module keeps fewer program steps.
    static constexpr int FirstShortStepsBuild = 0x1415;
    // Above this target build: the second thermostat block, the key beep at 270, the terminator
    // and the tail.
    static constexpr int LastFirstLayoutBuild = 0x1408;

    TTemperatureSensorWithOutputs& Thermostat() const { return *FSensor; }
    int TouchPanes() const { return FTouchPanes; }
    TGlassPanelThermostat& PanelThermostat() { return FPanelThermostat; }
    bool KeyBeep() const { return FKeyBeep; }
    void SetKeyBeep(bool value) { FKeyBeep = value; }

    TChannel* GetTemperatureSensor() override;
    bool GetCanUseForRemoteControl() override { return true; }
    uint8_t GetBacklightMaxRange() override { return 15; }
    bool CanSetTerminator() const override { return true; }

    int GetMemorySize() const override { return 1024; }
    void SetBuild(int value) override;
    std::vector<int32_t> ProgramStatusAddresses() const override;
    // The module's status, then the thermostat's.
    void RequestSensorStatus() override;
    // Selects the program collection's active program on the module.
    void Tx_ActiveProgram();

protected:
    // channelCount buttons, of which those beyond the panes are virtual; the hub at index 0, the
    // thermostat on address index 1 behind the buttons and its eight outputs behind it.
    TGlassPanel(TModuleType typeId, int channelCount, int touchPanes, TChannelMaker makeChannels = &CreateGlassChannels);
    static void CreateGlassChannels(TKMPB_V2& module, int channelCount);
    // The thermostat (id 9, internal id 128) on the given address index behind the channels made
    // so far, its outputs and its program-step type.
    static TTemperatureSensorWithOutputs* AddGlassThermostat(TKMPB_V2& module, int addressIdx, int id = GlassThermostatId);
    // The button records at 0, then from settings on: long-press delay, dual-mode time, backlight
    // and feedback intensity; from programRun on the program-status byte, the two alarms and the
    // solar calendar (by default right behind the settings).
    void WriteButtonsAndSettings(int32_t settings, int32_t programRun);
    void ReadButtonsAndSettings(int32_t settings, int32_t programRun);
    static constexpr int32_t ProgramRunBehindSettings = 4;
    void WriteButtonsAndSettings(int32_t settings) { WriteButtonsAndSettings(settings, settings + ProgramRunBehindSettings); }
    void ReadButtonsAndSettings(int32_t settings) { ReadButtonsAndSettings(settings, settings + ProgramRunBehindSettings); }
    // Every channel gets the module-wide action limit.
    void SetModuleActionLimit(int limit);

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

    TGlassPanelThermostat FPanelThermostat;
    bool FKeyBeep = true;

private:
    TTemperatureSensorWithOutputs* FSensor = nullptr;
    int FTouchPanes;
};

class TKMQ30 : public TGlassPanel
{
public:
    TKMQ30() : TKMQ30(TModuleType::KMQ30) {}

protected:
    explicit TKMQ30(TModuleType typeId);
};

class TKMQ31 : public TGlassPanel, public IPcbRevision
{
public:
    TKMQ31() : TKMQ31(TModuleType::KMQ31) {}
    // An odd build above 0x1318.
    bool IsNewPcb() override;

protected:
    explicit TKMQ31(TModuleType typeId);
};

class TKMQ32 : public TGlassPanel
{
public:
    TKMQ32() : TKMQ32(TModuleType::KMQ32) {}

protected:
    explicit TKMQ32(TModuleType typeId);
};

// A second touch-print revision of a glass panel: a smaller action limit, the ten touch-controller
// registers behind the actions, and the terminator and touch-print revision from the module-type
// frame.
template <class TParent>
class TTouchPrintRevision : public TParent, public ITouchPrintRevision, public ICapParameters
{
public:
    int GetTouchPrintRevision() override { return FTouchPrintRevision; }
    TCapParameters GetCapParameters() override { return FCapParameters; }
    void SetCapParameters(const TCapParameters& value) override { FCapParameters = value; }
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    TTouchPrintRevision(TModuleType typeId, int actionLimit, int32_t capAddress);
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    TCapParameters FCapParameters;
    int FTouchPrintRevision = 0;
    int32_t FCapAddress;
};

class TKMQ30_2 : public TTouchPrintRevision<TKMQ30>
{
public:
    TKMQ30_2();
};

class TKMQ31_2 : public TTouchPrintRevision<TKMQ31>
{
public:
    TKMQ31_2();
};

class TKMQ32_2 : public TTouchPrintRevision<TKMQ32>
{
public:
    TKMQ32_2();
};

template <class TParent>
TTouchPrintRevision<TParent>::TTouchPrintRevision(TModuleType typeId, int actionLimit, int32_t capAddress)
    : TParent(typeId), FCapAddress(capAddress)
{
    this->SetModuleActionLimit(actionLimit);
}

template <class TParent>
void TTouchPrintRevision<TParent>::HandleModuleType(const TPacket& packet)
{
    TParent::HandleModuleType(packet);
    if (const auto flags = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20).Flags) {
        this->SetTerminator((*flags & TerminatorFlag) != 0);
        FTouchPrintRevision = (*flags >> 1) & 0x07;
    }
}

template <class TParent>
void TTouchPrintRevision<TParent>::DoSerialize(int targetBuild)
{
    TParent::DoSerialize(targetBuild);
    WriteCapParameters(this->Memory(), FCapParameters, FCapAddress);
}

template <class TParent>
void TTouchPrintRevision<TParent>::DoDeserialize(int targetBuild)
{
    TParent::DoDeserialize(targetBuild);
    ReadCapParameters(this->Memory(), FCapParameters, FCapAddress);
}

// Offers ICapParameters: the configuration windows show the touch-controller page.
bool SupportsCapParameters(TModule* module);

} // namespace Quorix
