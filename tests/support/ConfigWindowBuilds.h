#pragma once

#include "forms/config/factory/WindowFactory.h"

#include "Quorix/Enums.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace QuorixTest {

using Quorix::TModuleType;

// Builds at which a window shows other controls, beyond the build rules of the factory table and
// the first builds of the windows' rows (each window tells those itself: TConfigForm::RowGates).
// Every other gate a window's code asks (TConfigForm::CheckedGates) belongs here: the smoke test
// fails on one that is in neither, unless the type's known firmware lies wholly above it.
inline constexpr std::pair<TModuleType, int> WindowBuildGates[] = {
    {TModuleType::KMQ18, 0x1219},
    {TModuleType::KMQ18, 0x1509},
    {TModuleType::KMQ18, 0x1915},
    {TModuleType::VIZ21, 0x1410},
    {TModuleType::VIZ21, 0x1514},
    {TModuleType::VIZ21, 0x1915},
    {TModuleType::KMQ44, 0x1915},
    {TModuleType::KMDALI, 0x2227},
    {TModuleType::KMDALI_20, 0x2227},
    {TModuleType::KMQ29_20, 0x1933},
    {TModuleType::KMQ34, 0x1324},
    {TModuleType::KMQ60_20, 0x2603},
    {TModuleType::KMQ32, 0x1409},
    {TModuleType::KMQ31_2, 0x1409},
    {TModuleType::KMQ30, 0x1409},
    {TModuleType::KMQ31, 0x1409},
    // The edge-lit panels keep their actions and program steps in counted blocks from this build on.
    {TModuleType::KMQ48, 0x2310},
    {TModuleType::KMQ49, 0x2310},
    {TModuleType::KMQ50, 0x2310},
    {TModuleType::KMQ52, 0x2310},
    {TModuleType::KMQ48_20, 0x2310},
    {TModuleType::KMQ49_20, 0x2310},
    {TModuleType::KMQ50_20, 0x2310},
    {TModuleType::KMQ61_20, 0x2310},
    {TModuleType::KMQ30_20, 0x2310},
    {TModuleType::KMQ31_20, 0x2310},
    {TModuleType::KMQ32_20, 0x2310},
    {TModuleType::KMQ51, 0x2310},
    // The generation-20 OLED panels open from the newer layout (the model reads the screen pages
    // of their factory image in the older one as an analog-sensor page).
    {TModuleType::KMQ51_20, 0x2311},
    {TModuleType::KMQ33_20, 0x2311},
    // The LED dimmer's colour modes.
    {TModuleType::KMQ06_20, 0x2527},
    // The edge-lit OLED panels: the local sensor's control, lighting actions during the screensaver,
    // memo pages.
    {TModuleType::KMQ51, 0x1928},
    {TModuleType::KMQ51, 0x1950},
    {TModuleType::KMQ51, 0x2113},
    // Models of build 0 write no image: the single-input and six-input windows also save a real one.
    {TModuleType::KMQ13, 0x1409},
    {TModuleType::KMQ05, 0x1409},
};

// The hand list has the gate for the type.
inline bool IsListedGate(TModuleType type, int gate)
{
    return std::find(std::begin(WindowBuildGates), std::end(WindowBuildGates), std::pair{type, gate}) !=
           std::end(WindowBuildGates);
}

// Models that know where their memory areas lie only from a firmware build on: at build 0 they
// refuse their own image, so their windows open from the builds of the gates above.
inline constexpr TModuleType ModelsWithoutBuildZeroImage[] = {
    TModuleType::KMQ48,    TModuleType::KMQ49,    TModuleType::KMQ50,    TModuleType::KMQ52,
    TModuleType::KMQ48_20, TModuleType::KMQ49_20, TModuleType::KMQ50_20, TModuleType::KMQ61_20,
    TModuleType::KMQ30_20, TModuleType::KMQ31_20, TModuleType::KMQ32_20, TModuleType::KMQ51,
    TModuleType::KMQ51_20, TModuleType::KMQ33_20,
};

// The builds at which the type's window is opened from its factory image in the tests: the model's
// own build (unless its model refuses an image of build 0) and each side of the table's build rule
// and of every gate above, those of them with a window that is built.
inline std::set<int> ConfigWindowBuilds(const Quorix::TConfigWindowRow& row, int modelBuild)
{
    std::set<int> builds;
    if (modelBuild != 0
        || std::find(std::begin(ModelsWithoutBuildZeroImage), std::end(ModelsWithoutBuildZeroImage), row.Type)
               == std::end(ModelsWithoutBuildZeroImage))
        builds.insert(modelBuild);
    if (row.FromBuild > 0)
        builds.insert({row.FromBuild - 1, row.FromBuild});
    for (const auto& [type, gate] : WindowBuildGates)
        if (type == row.Type)
            builds.insert({gate - 1, gate});
    std::erase_if(builds, [&row](int build) {
        const Quorix::TConfigWindowClass* window = Quorix::ConfigWindowClassOf(row.Type, build);
        return !window || !window->Make;
    });
    return builds;
}

} // namespace QuorixTest
