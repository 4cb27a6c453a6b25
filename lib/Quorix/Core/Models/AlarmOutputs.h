#pragma once

#include "Quorix/Core/Blocks/MeteoAlarmLimit.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>
#include <memory>
#include <vector>

// Alarm outputs: virtual channels that switch on when the conditions attached to them are met and
// that initiate actions like push buttons. The analog module and the weather station keep
// condition lists on their outputs; this unit gives the outputs, the two condition records with
// their memory forms, the range-checked limits of the weather station and the reaction-time code.
namespace Quorix {

class TAnalogInChannel;
class TModule;
class TModuleMemory;
class TPacket;

// How a condition combines with the other conditions of its output.
enum class TLogicalOperator : uint8_t { mloOr = 0, mloAnd = 1 };
// The sense of a condition's test; only the first two are stored (in between as greater or equal).
enum class TAlarmComperator : uint8_t { mcGreaterOrEqual = 0, mcLessThan = 1, mcInBetween = 2 };

// The delay of a condition: one byte, 0 to 212.
constexpr int ReactionTimeCodeCount = 213;
// 0-119: seconds; 120-131: 2 min + 15 s steps; 132-181: 5 min + 30 s steps; 182-211: 30 min + 1 min
// steps; 212: one hour. Codes above 212 count as 212.
int ReactionTimeCodeToSeconds(uint8_t code);

// The alarm-output channel: its state as the module reports it, its lock and whether program
// steps act on it.
class TAlarmOutput : public TChannel, public IPushButtonStatus, public IChannelProgramSteps, public ILockable
{
public:
    TAlarmOutput(TChannels& owner, uint8_t id);

    // 0 off, 1 on, 2 long pressed.
    uint8_t Status() const { return FStatus; }
    // A different value is stored and the status change notified.
    void SetStatus(uint8_t value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    bool ProgramsEnabled() const { return FProgramsEnabled; }
    void SetProgramsEnabled(bool value) { FProgramsEnabled = value; }

    TPushButtonStatus GetPushButtonStatus() override { return TPushButtonStatus(FStatus); }
    bool GetLockStatus() override { return FLocked; }
    bool GetProgramStepsStatus() override { return FProgramsEnabled; }
    bool HasChannelProgramSteps() override { return true; }
    bool IsActive() const override { return FStatus != 0; }
    // Button status (0x00) and module status (0xED) from the output's own address.
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;
    // The first of data bytes 1, 2, 3 with the output's bit sets pressed, released or long pressed.
    void HandleButtonStatus(const TPacket& packet);
    // Status from data 1, lock from data 2, program steps from data 3.
    virtual void HandleStatusFrame(const TPacket& packet);

    uint8_t FStatus = 0;
    bool FLocked = false;
    bool FProgramsEnabled = true;
};

// A condition of the analog module: a level of one analog input.
struct TAnalogAlarmCondition
{
    TAnalogInChannel* Sensor = nullptr;
    TLogicalOperator LogicalOperator = TLogicalOperator::mloOr;
    TAlarmComperator Comperator = TAlarmComperator::mcGreaterOrEqual;
    // 0 absolute, 1 to 4 relative to the threshold of that sensor mode, 15 to the active mode's.
    uint8_t ActivationMode = 0;
    uint8_t DeActivationMode = 0;
    // Signed 24-bit raw values or offsets.
    int32_t ActivationLevel = 0;
    uint8_t ActivationTime = 0;
    int32_t DeActivationLevel = 0;
    uint8_t DeActivationTime = 0;
};

using TAnalogAlarmConditions = std::vector<std::unique_ptr<TAnalogAlarmCondition>>;

class TAnalogAlarmOutput : public TAlarmOutput
{
public:
    using TCondition = TAnalogAlarmCondition;
    using TAlarmOutput::TAlarmOutput;

    TAnalogAlarmConditions& AlarmConditions() { return FAlarmConditions; }
    const TAnalogAlarmConditions& AlarmConditions() const { return FAlarmConditions; }

protected:
    void DoFactoryDefaults() override;

private:
    TAnalogAlarmConditions FAlarmConditions;
};

class TMeteoAlarmCondition;
using TMeteoAlarmConditions = std::vector<std::unique_ptr<TMeteoAlarmCondition>>;

// A condition of the weather station: a level of one of its sensors.
class TMeteoAlarmCondition
{
public:
    TMeteoAlarmCondition() = default;

    TLogicalOperator LogicalOperator = TLogicalOperator::mloOr;
    TAlarmComperator Comperator = TAlarmComperator::mcGreaterOrEqual;
    uint8_t ActivationTime = 0;
    uint8_t DeActivationTime = 0;
    // The condition list of the output that holds the condition.
    TMeteoAlarmConditions* Parent = nullptr;

    TMeteoAlarmType AlarmType() const { return FActivationLevel.AlarmType(); }
    // Another type gives both limits that type's class, at 0.
    void SetAlarmType(TMeteoAlarmType value);
    TMeteoAlarmLimit& ActivationLevel() { return FActivationLevel; }
    const TMeteoAlarmLimit& ActivationLevel() const { return FActivationLevel; }
    TMeteoAlarmLimit& DeActivationLevel() { return FDeActivationLevel; }
    const TMeteoAlarmLimit& DeActivationLevel() const { return FDeActivationLevel; }

private:
    TMeteoAlarmLimit FActivationLevel{TMeteoAlarmType::matTemperature};
    TMeteoAlarmLimit FDeActivationLevel{TMeteoAlarmType::matTemperature};
};

class TMeteoAlarmOutput : public TAlarmOutput
{
public:
    using TCondition = TMeteoAlarmCondition;
    using TAlarmOutput::TAlarmOutput;

    TMeteoAlarmConditions& AlarmConditions() { return FAlarmConditions; }
    const TMeteoAlarmConditions& AlarmConditions() const { return FAlarmConditions; }

private:
    TMeteoAlarmConditions FAlarmConditions;
};

// The conditions of a module count together against its limit.
constexpr int AnalogAlarmConditionLimit = 38;
constexpr int MeteoAlarmConditionLimit = 24;
constexpr int AnalogAlarmConditionSize = 10;
constexpr int MeteoAlarmConditionSize = 7;

template <typename TOutput>
int AlarmConditionsCount(const TSubChannels<TOutput>& outputs)
{
    int count = 0;
    for (int i = 0; i < outputs.Count(); ++i)
        count += int(outputs.GetChannelBySubIdx(i)->AlarmConditions().size());
    return count;
}

// An empty condition appended to the output's list; raises Exception "Maximum amount of alarm
// conditions exceeded" when the outputs already hold limit conditions.
TAnalogAlarmCondition& AddConditionToOutput(const TSubChannels<TAnalogAlarmOutput>& outputs,
                                            TAnalogAlarmOutput& output, int limit);
TMeteoAlarmCondition& AddConditionToOutput(const TSubChannels<TMeteoAlarmOutput>& outputs,
                                           TMeteoAlarmOutput& output, int limit);

// The condition records from the address: analog conditions name their input by its place in
// the view of the inputs. Reading empties every output's list first and stops at a record with bit 7 of its first
// byte set or after limit records. Nothing read raises: a record that names an output or input the
// model does not have is logged and left out, and a limit word out of its range is logged and read
// as the nearest end of the range.
void WriteAnalogAlarmConditions(TModuleMemory& memory, const TSubChannels<TAnalogAlarmOutput>& outputs,
                                const TSubChannels<TAnalogInChannel>& inputs, int32_t address, int limit);
void ReadAnalogAlarmConditions(TModule& module, const TSubChannels<TAnalogAlarmOutput>& outputs,
                               const TSubChannels<TAnalogInChannel>& inputs, int32_t address, int limit);
void WriteMeteoAlarmConditions(TModuleMemory& memory, const TSubChannels<TMeteoAlarmOutput>& outputs,
                               int32_t address, int limit);
void ReadMeteoAlarmConditions(TModule& module, const TSubChannels<TMeteoAlarmOutput>& outputs, int32_t address,
                              int limit);

} // namespace Quorix
