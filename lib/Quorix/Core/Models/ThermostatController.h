#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/BacklightTimer.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/Interfaces/Time.h"

#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <memory>

// The thermostat controller (TKMQ14): a display module with a clock that runs the time programs of
// eight zones and of up to 32 temperature sensor modules (TKMQ12), each a list of up to 31 steps
// that switch a temperature mode.
namespace Quorix {

class TKMQ12;
class TKMQ14;

enum class TTemperatureUnit : uint8_t { tuCelcius = 0, tuFahrenheit = 1 };

// The time program of a zone: zone 0 is all zones, zones 1 to 7 have names.
class TZoneProgram
{
public:
    static constexpr int StepLimit = 31;

    explicit TZoneProgram(TKMQ14& owner);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    // A bus address.
    uint8_t Location() const { return FLocation; }
    void SetLocation(uint8_t value) { FLocation = value; }
    TProgramSteps& ProgramSteps() { return FProgramSteps; }
    const TProgramSteps& ProgramSteps() const { return FProgramSteps; }
    // The location is the controller's main address.
    bool IsLocal() const;

private:
    TKMQ14& FOwner;
    QString FCaption;
    uint8_t FLocation;
    TProgramSteps FProgramSteps;
};

class TZonePrograms
{
public:
    static constexpr int ZoneCount = 8;

    explicit TZonePrograms(TKMQ14& owner);

    int Count() const { return ZoneCount; }
    // Raises ERangeError outside 0 .. 7.
    TZoneProgram& GetProgram(int index) const;
    // Empties every zone's steps; the zones stay.
    void Clear();

private:
    std::array<std::unique_ptr<TZoneProgram>, ZoneCount> FPrograms;
};

// The time program of one temperature sensor module that the controller shows.
class TSensorProgram
{
public:
    TSensorProgram(TKMQ14& owner, TKMQ12* sensor);

    // The controller.
    TKMQ14& GetModule() const { return FOwner; }
    uint8_t Location() const { return FLocation; }
    void SetLocation(uint8_t value) { FLocation = value; }
    // Not owned; the controller drops the program when the sensor module leaves the installation.
    TKMQ12* Sensor() const { return FSensor; }
    void SetSensor(TKMQ12* value) { FSensor = value; }
    TProgramSteps& ProgramSteps() { return FProgramSteps; }
    const TProgramSteps& ProgramSteps() const { return FProgramSteps; }
    // The location is the controller's main address, or none.
    bool IsLocal() const;

private:
    TKMQ14& FOwner;
    uint8_t FLocation;
    TKMQ12* FSensor;
    TProgramSteps FProgramSteps;
};

// The sensor programs of the controller, at most Limit; it owns them.
class TSensorPrograms : public TLimitedList<std::unique_ptr<TSensorProgram>>
{
public:
    static constexpr int Limit = 32;

    explicit TSensorPrograms(TKMQ14& owner);

    // The program of the sensor module, appended when there is none; raises Exception "Exceeded"
    // when the list is full.
    TSensorProgram& GetBySensor(TKMQ12& sensor);
    // The program of the sensor module, or nullptr.
    TSensorProgram* FindBySensor(const TModule& sensor) const;

private:
    TKMQ14& FOwner;
};

class TKMQ14 : public TModule, public ITime
{
public:
    static constexpr int MemorySize = 5376;
    // The stored form of the contrast: this value less the contrast.
    static constexpr int ContrastBase = 74;
    static constexpr int PinCodeLength = 4;
    // Characters of a zone name in memory.
    static constexpr int ZoneNameSize = 16;

    TKMQ14();

    // Up to four decimal digits.
    const QString& PinCode() const { return FPinCode; }
    // Raises Exception, leaving the code, for more than four characters or one that is not 0 to 9.
    void SetPinCode(const QString& value);
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value) { FLanguage = value; }
    bool LowBatteryWarning() const { return FLowBatteryWarning; }
    void SetLowBatteryWarning(bool value) { FLowBatteryWarning = value; }
    // The controller is master clock.
    bool SyncClock() const { return FSyncClock; }
    void SetSyncClock(bool value) { FSyncClock = value; }
    // Alarm 1 enabled.
    bool AlarmsEnabled() const { return FAlarmsEnabled; }
    void SetAlarmsEnabled(bool value) { FAlarmsEnabled = value; }
    TTemperatureUnit TemperatureUnit() const { return FTemperatureUnit; }
    void SetTemperatureUnit(TTemperatureUnit value) { FTemperatureUnit = value; }
    // Member of alarm group 1.
    bool SyncAlarms() const { return FSyncAlarms; }
    void SetSyncAlarms(bool value) { FSyncAlarms = value; }
    const QTime& BedTime() const { return FBedTime; }
    void SetBedTime(const QTime& value) { FBedTime = value; }
    const QTime& WakeupTime() const { return FWakeupTime; }
    void SetWakeupTime(const QTime& value) { FWakeupTime = value; }
    int Contrast() const { return FContrast; }
    void SetContrast(int value) { FContrast = value; }
    TZonePrograms& ZonePrograms() { return FZonePrograms; }
    TSensorPrograms& SensorPrograms() { return FSensorPrograms; }
    TBacklightTimer& DayTimer() { return FDayTimer; }
    TBacklightTimer& NightTimer() { return FNightTimer; }
    TSubChannels<TPushButton>& AlarmButtons() const { return *FAlarmButtons; }

    TTimeCollection& GetTimeCollection() override { return FTimeCollection; }

    int GetMemorySize() const override { return MemorySize; }
    void SetBuild(int value) override;
    // Build alone, or serial and build, in the two frame lengths the module sends.
    void HandleModuleType(const TPacket& packet) override;
    // A sensor module that leaves the installation takes its program with it.
    void RemoveReferencesTo(const TModule& module) override;

protected:
    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    void SetModuleDefaults();
    void ReadSensorPrograms();

    QString FPinCode;
    uint8_t FLanguage = 0;
    bool FLowBatteryWarning = false;
    bool FSyncClock = false;
    bool FAlarmsEnabled = false;
    TTemperatureUnit FTemperatureUnit = TTemperatureUnit::tuCelcius;
    bool FSyncAlarms = false;
    QTime FBedTime;
    QTime FWakeupTime;
    int FContrast = ContrastBase;
    TZonePrograms FZonePrograms;
    TSensorPrograms FSensorPrograms;
    TBacklightTimer FDayTimer;
    TBacklightTimer FNightTimer;
    TTimeCollection FTimeCollection{true};
    std::unique_ptr<TSubChannels<TPushButton>> FAlarmButtons;
};

} // namespace Quorix
