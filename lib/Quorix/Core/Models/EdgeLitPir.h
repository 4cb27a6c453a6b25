#pragma once

#include "Quorix/Core/Models/AutoSendIntervals.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/PirChannels.h"

#include <cstdint>
#include <memory>
#include <vector>

// The edge-lit panels with one touch button, a motion and light sensor with six motion outputs,
// a thermostat and an open-collector output: TKMQ52 and TKMQ61_20.
namespace Quorix {

// The motion outputs by their place in the panel's view of them.
enum class TEdgeLitPirOutput : uint8_t {
    elpirDarkOutput = 0,
    elpirLightOutput = 1,
    elpirMotionOutput = 2,
    elpirLightMotionOutput1 = 3,
    elpirLightMotionOutput2 = 4,
    elpirAbsence = 5,
};

class TEdgeLitPIR : public TEdgeLit, public TReportedAutoSendInterval
{
public:
    static constexpr int MemorySize = 1724;
    static constexpr int PirOutputCount = 6;

    TSubChannels<TPirChannel>& PirSensors() const { return *FPirSensors; }
    TPirChannel& PirSensor(TEdgeLitPirOutput output) const;
    // The parameters of the motion output (the configuration pages use them).
    TPirParams& GetPirChannel(TEdgeLitPirOutput output) const { return PirSensor(output).PirParams(); }
    TColorEdgeOption& DarkAmbientLightParams() { return FDarkAmbientLightParams; }
    TColorEdgeOption& ContinuousFeedbackParams() { return FContinuousFeedbackParams; }
    TColorEdgeOption& SlowFeedbackParams() { return FSlowFeedbackParams; }
    TColorEdgeOption& FastFeedbackParams() { return FFastFeedbackParams; }
    // The light level the module last reported (0xA9).
    uint32_t LightValue() const { return FLightValue; }

    int GetMemorySize() const override { return MemorySize; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    // The family's handling, then the motion test mode (data 2) and the send interval (data 7).
    void HandleModuleStatus(const TPacket& packet) override;

protected:
    explicit TEdgeLitPIR(TModuleType typeId);

    // The family's thermostat frames, then the light level.
    void DoTranslatePacket(const TPacket& packet) override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;
    // What TKMQ52 and TKMQ61_20 set after the family's defaults: brighter thresholds, edges 31.
    void SetMemberDefaults();

private:
    void WriteMotionParameters();
    void ReadMotionParameters();

    std::unique_ptr<TSubChannels<TPirChannel>> FPirSensors;
    TColorEdgeOption FDarkAmbientLightParams;
    TColorEdgeOption FContinuousFeedbackParams;
    TColorEdgeOption FSlowFeedbackParams;
    TColorEdgeOption FFastFeedbackParams;
    uint32_t FLightValue = 0;
};

class TKMQ52 : public TEdgeLitPIR
{
public:
    TKMQ52() : TEdgeLitPIR(TModuleType::KMQ52) {}

protected:
    void DoFactoryDefaults() override;
};

// Writes 0x30 at 71.
class TKMQ61_20 : public TEdgeLitPIR
{
public:
    TKMQ61_20() : TEdgeLitPIR(TModuleType::KMQ61_20) {}

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
};

} // namespace Quorix
