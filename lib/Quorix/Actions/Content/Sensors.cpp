#include "Quorix/Actions/Content/Content.h"
#include "Quorix/Actions/Content/SharedRows.h"

namespace Quorix::ActionContent {

namespace {

using enum TChannelType;

// KMQ12 temperature sensor; the last two came with build 0949 and take no parameters.
constexpr TActionRow TemperatureSensor[] = {
    {0, 136, {31, 31}}, // Comfort/III mode (continuous at long press, temporarily at short press)
    {1, 137, {31, 31}}, // Day/II mode (continuous at long press, temporarily at short press)
    {2, 138, {31, 31}}, // Night/I mode (continuous at long press, temporarily at short press)
    {3, 139, {31, 31}}, // Safe/standby mode (continuous at long press, temporarily at short press)
    {4, 121, {31, 31}}, // Heating mode
    {5, 122, {31, 31}}, // Cooling mode
    {6, 128, {31, 31}}, // Lock local control
    {7, 129, {31, 31}}, // Unlock local control
    {8, 130, {}},       // Disable while initiator is closed
    {9, 131, {}},       // Disable while initiator is open
};

// The thresholds of the analog inputs; the second byte selects the input.
constexpr TActionRow AnalogThresholds[] = {
    {0, 140, {31, 32}}, // Set to mode 1
    {1, 141, {31, 32}}, // Set to mode 2
    {2, 142, {31, 32}}, // Set to mode 3
    {3, 143, {31, 32}}, // Set to mode 4
};

// AbsenceTimer of KMPIR-20, with its "while initiator is open" twin.
constexpr TActionRow DualAbsenceTimer[] = {
    {0, 134, {31, 31}},   // Reset absence timer while initiator is closed
    {128, 147, {31, 31}}, // Reset absence timer while initiator is open
};

// KMQ12 temperature sensor.
constexpr TActionSection KMQ12Sections[] = {
    {chSensor, AllBuilds, std::span(TemperatureSensor).first(8)},
    {chSensor, {0x949, 0x9999}, std::span(TemperatureSensor).subspan(8)},
};

// KMQ35 motion sensor.
constexpr TActionSection KMQ35Sections[] = {
    {chPirSensor, AllBuilds, LockAndProgramSteps, 73},
    {chHub, AllBuilds, ModuleHub, 11},
};

// KMQ40 motion sensor.
constexpr TActionSection KMQ40Sections[] = {
    {chPirSensor, AllBuilds, LockAndProgramSteps, 73},
    {chHub, AllBuilds, ModuleHub, 11},
    {chHub, AllBuilds, AbsenceTimer, 69},
};

// Weather station.
constexpr TActionSection kmMETEOSections[] = {
    {chAlarmOutput, AllBuilds, LockAndProgramSteps, 84},
    {chHub, AllBuilds, ModuleHub, 11},
};

// KMQ46 analog module.
constexpr TActionSection KMQ46Sections[] = {
    {chAlarmOutput, AllBuilds, LockAndProgramSteps, 84},
    {chAnalogIn, AllBuilds, AnalogThresholds, 94},
    {chAnalogIn, AllBuilds, LockAndProgramSteps, 98},
    {chHub, AllBuilds, ModuleHub, 11},
};

// KMQ47 motion interface.
constexpr TActionSection KMQ47Sections[] = {
    {chPirSensor, AllBuilds, LockAndProgramSteps, 73},
    {chQ47Generic, AllBuilds, LockAndProgramSteps, 108},
    {chHub, AllBuilds, ModuleHub, 11},
};

// KMPIR-20 motion sensor.
constexpr TActionSection KMPIR_20Sections[] = {
    {chPirSensor, AllBuilds, DualLockAndProgramSteps},
    {chHub, AllBuilds, DualModuleHub, 8},
    {chHub, AllBuilds, DualAbsenceTimer, 35},
};

// KMQ35-20 motion sensor.
constexpr TActionSection KMQ35_20Sections[] = {
    {chPirSensor, AllBuilds, DualLockAndProgramSteps},
    {chHub, AllBuilds, DualModuleHub, 8},
};

constexpr TModuleActions SensorsTable[] = {
    {TModuleType::KMQ12, KMQ12Sections},
    {TModuleType::KMQ35, KMQ35Sections},
    {TModuleType::KMQ40, KMQ40Sections},
    {TModuleType::kmMETEO, kmMETEOSections},
    {TModuleType::KMQ46, KMQ46Sections},
    {TModuleType::KMQ47, KMQ47Sections},
    {TModuleType::KMPIR_20, KMPIR_20Sections},
    {TModuleType::KMQ35_20, KMQ35_20Sections},
};

} // namespace

std::span<const TModuleActions> SensorModules()
{
    return SensorsTable;
}

} // namespace Quorix::ActionContent
