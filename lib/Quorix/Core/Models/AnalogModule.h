#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AlarmOutputs.h"
#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <memory>
#include <vector>

// The four-input analog module (TKMQ46): four analog inputs, eight alarm outputs that switch on
// conditions over the inputs and four analog outputs that exist only as named channels, with
// programs and a clock.
namespace Quorix {

class TKMQ46 : public TModule, public IPrograms, public ITime
{
public:
    static constexpr int ProgramSteps = 85;
    static constexpr int ActionLimit = 88;

    TKMQ46();

    TSubChannels<TAnalogAlarmOutput>& AlarmOutputs() const { return *FAlarmOutputs; }
    TAnalogInChannels& AnalogInputs() const { return *FAnalogInputs; }
    TSubChannels<TAnalogOutChannel>& AnalogOutputs() const { return *FAnalogOutputs; }
    int AlarmConditionsLimit() const { return AnalogAlarmConditionLimit; }
    int AlarmConditionsCount() const { return Quorix::AlarmConditionsCount(*FAlarmOutputs); }
    // An empty condition on the output; raises Exception beyond the module's limit.
    TAnalogAlarmCondition& AddConditionToOutput(TAnalogAlarmOutput& output);

    // Asks every input for its calibration values; sends back those of the inputs whose values
    // have all been received; all four inputs have received theirs.
    void GetCalibrationData();
    void SendCalibrationData();
    bool HasReceivedCalibrationData() const;

    TProgramCollection& GetProgramCollection() override { return FPrograms; }
    int GetProgramStatusPacketNum() override { return 4; }
    TTimeCollection& GetTimeCollection() override { return FTime; }

    int GetMemorySize() const override { return 2880; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    void HandleModuleType(const TPacket& packet) override;
    // The alarms' global flags and test mode 0 from the module status (0xED).
    void HandleModuleStatus(const TPacket& packet) override;
    // The sensor readout of every input.
    void RequestSensorStatus() override;

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    std::unique_ptr<TSubChannels<TAnalogAlarmOutput>> FAlarmOutputs;
    std::unique_ptr<TAnalogInChannels> FAnalogInputs;
    std::unique_ptr<TSubChannels<TAnalogOutChannel>> FAnalogOutputs;
    TProgramCollection FPrograms{ProgramSteps};
    TTimeCollection FTime{false};
};

} // namespace Quorix
