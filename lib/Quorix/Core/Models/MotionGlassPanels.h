#pragma once

#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AutoSendIntervals.h"
#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/OpenCollectors.h"
#include "Quorix/Core/Models/PirChannels.h"

#include <memory>
#include <vector>

// The glass panel with motion and light sensor (TKMQ42), its second touch-print revision
// (TKMQ42_2) and its generation-20 successor (TKMQ42_20): four touch panes, four motion outputs,
// the light level and the thermostat on a second address; one layout for every build.
namespace Quorix {

enum class TPirMode : uint8_t { pirDark = 0, pirLight = 1 };

class TKMQ42 : public TGlassPanel, public TReportedAutoSendInterval
{
public:
    static constexpr int MotionButtons = 4;
    // The layer and caption are written after the steps: 74 steps end at 955 at every build.
    static constexpr int MotionProgramSteps = 74;

    TKMQ42() : TKMQ42(TModuleType::KMQ42) {}
    ~TKMQ42() override;

    // "Dark/Light", "Motion", "Motion (LD)" and "Absence".
    TSubChannels<TPirChannel>& PirSensors() const { return *FPirSensors; }
    // In the module's light units, from the module status frame.
    int LightValue() const { return FLightValue; }
    TPirSensitivity Sensitivity() const { return FSensitivity; }
    void SetSensitivity(TPirSensitivity value) { FSensitivity = value; }
    TPirMode PirMode() const { return FPirMode; }
    void SetPirMode(TPirMode value) { FPirMode = value; }
    bool OneButtonMode() const { return FOneButtonMode; }
    void SetOneButtonMode(bool value) { FOneButtonMode = value; }

    void SetBuild(int value) override;
    std::vector<int32_t> ProgramStatusAddresses() const override;
    // Test mode (bit 7 of data 2), the light level (bits 4 and 5 of data 2, data 3) and the light
    // send interval (data 7).
    void HandleModuleStatus(const TPacket& packet) override;

protected:
    explicit TKMQ42(TModuleType typeId);
    // The hub, four buttons, the four motion outputs, the thermostat (id 1) and its outputs.
    static void CreateMotionPanelChannels(TKMPB_V2& module, int channelCount);
    TPirParamArray& PirArray(int sensor, TPirParamsE which) const;
    void SetLightValue(int value);
    // The motion test mode the module reports.
    void SetTestModeEnabled(bool value);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TPirChannel>> FPirSensors;
    int FLightValue = 0;
    TPirSensitivity FSensitivity = TPirSensitivity::pirMedium;
    TPirMode FPirMode = TPirMode::pirDark;
    bool FOneButtonMode = false;
};

class TKMQ42_2 : public TTouchPrintRevision<TKMQ42>
{
public:
    TKMQ42_2();
};

// The channels of TKMQ42 and an open-collector output; a 1772-byte map with the 28 advanced
// touch registers, and the module's actions and program steps in blocks. The terminator comes
// from the module-type frame.
class TKMQ42_20 : public TTerminatorRevision<TKMQ42>, public IAdvancedCapParameters
{
public:
    static constexpr int ActionLimit = 68;
    static constexpr int ProgramSteps = 68;

    TKMQ42_20();
    ~TKMQ42_20() override;

    TOpenCollector& Output() const { return *FOpenCollector; }
    const TCommonRun& CommonRun() const { return *FCommonRun; }

    TAdvancedCapParameters GetCapParameters() override { return FTouchSettings; }
    void SetCapParameters(const TAdvancedCapParameters& value) override { FTouchSettings = value; }

    int GetMemorySize() const override { return 1772; }
    bool CanSkipRead(int addr) const override;
    std::vector<int32_t> ProgramStatusAddresses() const override { return {CommonRun().Layout().StatusByte}; }
    void SetBuild(int value) override;
    // The light level (0xA9).
    void DoTranslatePacket(const TPacket& packet) override;
    // Test mode (bit 7 of data 2); from data 3 the thermostat's program steps (bit 4 set: not
    // active) and the output's program steps (bit 5 set: disabled), lock (bit 6) and state
    // (bit 7); the light send interval (data 7).
    void HandleModuleStatus(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    TAdvancedCapParameters FTouchSettings;
    TOpenCollector* FOpenCollector = nullptr;
    std::unique_ptr<TCommonRun> FCommonRun;
};

} // namespace Quorix
