#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AutoSendIntervals.h"
#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/PirChannels.h"

#include <memory>

// The glass panel with motion and light sensor (TKMQ42) and its second touch-print revision
// (TKMQ42_2): four touch panes, four motion outputs, the light level, the thermostat on a second
// address and one 1024-byte layout for every build.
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

} // namespace Quorix
