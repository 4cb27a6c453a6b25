#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AutoSendIntervals.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/PirChannels.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <cstdint>
#include <memory>
#include <vector>

// The motion and light sensors: ceiling modules whose outputs ("Dark", "Light", two motion
// outputs, two light-dependent motion outputs and an absence output or an outdoor temperature
// sensor's two alarms) other modules follow through actions. The first generation (TKMPIR:
// TKMQ40, TKMQ41 with its revision TKMQ41_2, TKMQ35, TKMQ35_10) and generation 20 (TKMPIR_20,
// TKMQ35_20).
namespace Quorix {

class THub;

enum class TPirSensitivity : uint8_t { pirLow = 0, pirMedium = 1, pirHigh = 2 };

// The factory values of one parameter array. A threshold below 0 leaves the threshold.
struct TPirArrayDefaults
{
    int Threshold;
    int ReactionTime;
    int Mode;
    int Timeout;
    // Bit 0 cycle protection.
    uint8_t Flags;

    void ApplyTo(TPirParamArray& array) const;
};

// The module-wide data of the 512-byte images of the first generation and the door-bell interface:
// alarm 1 and 2 from alarms on, the solar calendar (narrow form) 8 bytes further, the terminator
// at 171, the layer at 174, the caption at 176, the module's actions at 256 and its program steps
// at 384. The module offers IPrograms.
void WriteMotionModuleRun(TModule& module, int32_t alarms);
void ReadMotionModuleRun(TModule& module, int32_t alarms);

// What both generations share: the motion outputs, the programs and the clock, and the light
// value and its send interval that the module status frame reports.
class TMotionSensor : public TModule, public IPrograms, public ITime, public TReportedAutoSendInterval
{
public:
    TSubChannels<TPirChannel>& PirChannels() const { return *FPirChannels; }
    // In the module's light units.
    uint32_t LightValue() const { return FLightValue; }

    TProgramCollection& GetProgramCollection() override { return FPrograms; }
    // Data 6 of the module status frame.
    int GetProgramStatusPacketNum() override { return 6; }
    TTimeCollection& GetTimeCollection() override { return FTime; }

    // The light value, the motion test mode and the light send interval (0xED).
    void HandleModuleStatus(const TPacket& packet) override;
    // The module sends its light value at this interval from now on.
    void Tx_LightSendInterval(int interval);
    // Selects the program collection's active program on the module.
    void Tx_ActiveProgram();

protected:
    TMotionSensor(TModuleType typeId, int programSteps);

    // The motion outputs from list index 1 on: id 1 shl i, the hub's limit; internal ids from
    // internalIdBase on, or (below 0) equal to the ids.
    void AddPirChannels(int count, int arrays, int actionLimit, int internalIdBase);
    // The view over list indexes 1 .. count.
    void SetPirChannelView(int count);
    void SetLightValue(uint32_t value);

private:
    TProgramCollection FPrograms;
    TTimeCollection FTime{true};
    std::unique_ptr<TSubChannels<TPirChannel>> FPirChannels;
    uint32_t FLightValue = 0;
};

// ---- First generation --------------------------------------------------------------------------

class TKMPIR : public TMotionSensor
{
public:
    static constexpr int MemorySize = 512;
    static constexpr int ActionLimit = 25;
    static constexpr int ProgramSteps = 21;

    // Factory values per output: dark, light, the two motion outputs, and the light and dark
    // arrays of the two light-dependent outputs.
    struct TFactoryValues
    {
        TPirArrayDefaults Dark;
        TPirArrayDefaults Light;
        TPirArrayDefaults Motion;
        TPirArrayDefaults LightDependentLight;
        TPirArrayDefaults LightDependentDark;
    };

    // Types 35 and 44 have the outdoor temperature sensor with its two alarm outputs in place of
    // the absence output.
    bool HasSensor() const { return FHasSensor; }
    // Also the models without the sensor keep one, outside their channels.
    TTemperatureSensor& TemperatureSensor() const { return *FSensor; }
    TPirSensitivity Sensitivity() const { return FSensitivity; }
    void SetSensitivity(TPirSensitivity value) { FSensitivity = value; }
    THub& GetHub() const;
    // The parameters of the output; raises Exception for the absence output of a model with the
    // temperature sensor.
    TPirParams& GetPirSensor(TPirOutput output) const;

    int GetMemorySize() const override { return MemorySize; }
    std::vector<int32_t> ProgramStatusAddresses() const override;
    // Serial and build at any frame length.
    void HandleModuleType(const TPacket& packet) override;
    // The temperature sensor's auto-send interval (0xE8).
    void DoTranslatePacket(const TPacket& packet) override;
    // The light value, and the temperature sensor's status.
    void RequestSensorStatus() override;

protected:
    TKMPIR(TModuleType typeId, const TFactoryValues& factoryValues);

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    const TFactoryValues& FFactoryValues;
    bool FHasSensor;
    TPirSensitivity FSensitivity = TPirSensitivity::pirMedium;
    TTemperatureSensor* FSensor = nullptr;
    // The sensor of the models that do not list it.
    std::unique_ptr<TTemperatureSensor> FUnlistedSensor;
};

class TKMQ40 : public TKMPIR
{
public:
    TKMQ40();
};

class TKMQ41 : public TKMPIR
{
public:
    TKMQ41() : TKMQ41(TModuleType::KMQ41) {}

protected:
    explicit TKMQ41(TModuleType typeId);
};

class TKMQ41_2 : public TTerminatorRevision<TKMQ41>
{
public:
    TKMQ41_2() : TTerminatorRevision(TModuleType::KMQ41_2) {}
};

class TKMQ35 : public TKMPIR, public ITemperatureSensor
{
public:
    TKMQ35() : TKMQ35(TModuleType::KMQ35) {}

    TChannel* GetTemperatureSensor() override { return &TemperatureSensor(); }
    bool GetCanUseForRemoteControl() override { return false; }

protected:
    explicit TKMQ35(TModuleType typeId);
};

class TKMQ35_10 : public TKMQ35
{
public:
    TKMQ35_10() : TKMQ35(TModuleType::KMQ35_10) {}
};

// ---- Generation 20 -----------------------------------------------------------------------------

// The outputs, the module's actions and program steps in the blocks of the common run.
class TMotionSensor20 : public TMotionSensor
{
public:
    static constexpr int MemorySize = 1024;

    const TCommonRun& CommonRun() const { return *FCommonRun; }
    // The first parameter array of the output.
    TPirParamArray& GetPirParameter(TPirOutput output) const;

    int GetMemorySize() const override { return MemorySize; }
    bool CanSkipRead(int addr) const override;
    std::vector<int32_t> ProgramStatusAddresses() const override { return {CommonRun().Layout().StatusByte}; }
    bool CanSetTerminator() const override { return false; }
    // Serial, build and terminator.
    void HandleModuleType(const TPacket& packet) override;
    // The light value (0xA9).
    void DoTranslatePacket(const TPacket& packet) override;

protected:
    // outputs: motion outputs in the list; stepOutputs: those that program steps act on.
    TMotionSensor20(TModuleType typeId, const TCommonRunLayout& run, int outputs, int stepOutputs);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;
    // The outputs' bytes of the model (absence output or fixed bytes; the temperature sensor).
    virtual void WriteModelBytes() = 0;
    virtual void ReadModelBytes() = 0;
    // The flags of the light-dependent outputs after factory defaults.
    virtual uint8_t LightDependentFactoryFlags() const = 0;

private:
    std::unique_ptr<TCommonRun> FCommonRun;
};

// Seven outputs, the last the absence output.
class TKMPIR_20 : public TMotionSensor20
{
public:
    TKMPIR_20();

protected:
    void DoFactoryDefaults() override;
    void WriteModelBytes() override;
    void ReadModelBytes() override;
    uint8_t LightDependentFactoryFlags() const override { return 0; }
};

// Eight outputs, the last two the alarms of the outdoor temperature sensor.
class TKMQ35_20 : public TMotionSensor20, public ITemperatureSensor
{
public:
    TKMQ35_20();

    TTemperatureSensor& TemperatureSensor() const { return *FSensor; }
    TChannel* GetTemperatureSensor() override { return FSensor; }
    bool GetCanUseForRemoteControl() override { return false; }
    void RequestSensorStatus() override;

protected:
    void DoFactoryDefaults() override;
    void WriteModelBytes() override;
    void ReadModelBytes() override;
    uint8_t LightDependentFactoryFlags() const override { return 1; }

private:
    TTemperatureSensor* FSensor = nullptr;
};

} // namespace Quorix
