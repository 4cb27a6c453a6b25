#include "Quorix/Actions/Content/Content.h"
#include "Quorix/Actions/Content/SharedRows.h"

namespace Quorix::ActionContent {

namespace {

using enum TChannelType;

// Module-level actions of the KMQ22 family: program selection, and the program steps of a clock alarm,
// sunrise or sunset chosen by the second byte.
constexpr TActionRow KMQ22Hub[] = {
    {11, 906, {31, 31}}, // Select no program
    {12, 907, {31, 31}}, // Select program 1
    {13, 908, {31, 31}}, // Select program 2
    {14, 909, {31, 31}}, // Select program 3
    {19, 913, {31, 15}}, // Enable alarm/sunrise/sunset
    {15, 914, {31, 15}}, // Enable alarm/sunrise/sunset while initiator is closed
    {16, 915, {31, 15}}, // Enable alarm/sunrise/sunset while initiator is open
    {21, 916, {31, 15}}, // Disable alarm/sunrise/sunset
    {17, 917, {31, 15}}, // Disable alarm/sunrise/sunset while initiator is closed
    {18, 918, {31, 15}}, // Disable alarm/sunrise/sunset while initiator is open
    {20, 919, {31, 15}}, // Toggle alarm/sunrise/sunset
};

// KMQ19 push-button module.
constexpr TActionSection KMQ19Sections[] = {
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chHub, AllBuilds, std::span(ModuleHub).first(32), 11},
};

// KMQ22 push-button module.
constexpr TActionSection KMQ22Sections[] = {
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chHub, AllBuilds, KMQ22Hub},
};

// KMQ26 receiver module.
constexpr TActionSection KMQ26Sections[] = {
    {chReceiver, AllBuilds, MonitorStatus},
    {chReceiver, AllBuilds, LockAndProgramSteps, 1},
    {chHub, AllBuilds, KMQ22Hub},
};

// KMQ34 push-button module.
constexpr TActionSection KMQ34Sections[] = {
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chHub, AllBuilds, KMQ22Hub},
};

// KMKP keypad.
constexpr TActionSection KMKPSections[] = {
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chHub, AllBuilds, ModuleHub, 11},
};

// KMQ56 and KMQ59-20: push buttons and open-collector outputs.
constexpr TActionSection KMQ56Sections[] = {
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chOpenCollector, AllBuilds, OpenCollector, 118},
    {chHub, AllBuilds, ModuleHub, 11},
};

// KMQ60-20 push-button module with alarm outputs.
constexpr TActionSection KMQ60_20Sections[] = {
    {chPushButton, AllBuilds, DualLockAndProgramSteps},
    {chAlarmOutput, AllBuilds, DualLockAndProgramSteps, 8},
    {chHub, AllBuilds, DualModuleHub, 16},
};

constexpr TModuleActions InputsTable[] = {
    {TModuleType::KMQ19, KMQ19Sections},
    {TModuleType::KMQ22, KMQ22Sections},
    {TModuleType::KMQ26, KMQ26Sections},
    {TModuleType::KMQ34, KMQ34Sections},
    {TModuleType::KMKP, KMKPSections},
    {TModuleType::KMQ56, KMQ56Sections},
    {TModuleType::KMQ59_20, KMQ56Sections},
    {TModuleType::KMQ60_20, KMQ60_20Sections},
};

} // namespace

std::span<const TModuleActions> InputModules()
{
    return InputsTable;
}

} // namespace Quorix::ActionContent
