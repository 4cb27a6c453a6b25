// The macro wizard over a full installation: the capacity check when it leaves the channel page,
// and the tree of every action map the project's modules accept.
#include "forms/actions/ActionDialogsHelper.h"
#include "forms/actions/MacroCapacity.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/Project.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/SharedSetup.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QStandardItemModel>
#include <QTreeView>

#include <memory>
#include <utility>

namespace {

using namespace Quorix;

// 255 modules, push-button and relay modules in turn; 100 buttons and 100 relays take part.
class TMacroWizardBenchSetup
{
public:
    // Addresses run from 1 to this count and are cast to uint8_t, so 255 is the most that fits:
    // 256 would wrap to 0.
    static constexpr int ModuleCount = 255;
    // The limit for each side separately, not for both together.
    static constexpr std::size_t Chosen = 100;

    TMacroWizardBenchSetup()
        : Settings({QDir::temp().filePath("bench-settings.ini"), QDir::temp().filePath("bench-language.ini"),
                    QDir::temp().filePath("bench-credentials")})
    {
        // The loader is global and may already exist in this process. It must be there before the
        // action map is looked up below.
        if (!ActionsLoader)
            CreateActionsLoader();
        RegisterModelClasses();
        for (int address = 1; address <= ModuleCount; ++address) {
            // Odd addresses get buttons and even ones relays: 128 and 127 modules.
            const bool buttons = address % 2 == 1;
            auto module = TModuleFactory::CreateModule(buttons ? TModuleType::KMQ01 : TModuleType::KMQ16);
            module->Addresses().SetMainAddress(uint8_t(address));
            module->SetBuild(buttons ? 0x0819 : 0x1409);
            module->FactoryDefaults();
            // The move empties module, so the code goes on with the pointer that Add returns.
            TModule* added = Project.Modules().Add(std::move(module));
            for (TChannel* channel : added->Channels()) {
                TChannelArray& side = buttons ? Initiators : Subjects;
                const TActionType type = buttons ? TActionType::atInitiator : TActionType::atSubject;
                // Hubs are left out. Once a side holds 100 channels, later modules still join the
                // project but add none to it, so the chosen channels come from the lowest
                // addresses.
                if (channel->IsType(type) && channel->GetChannelType() != TChannelType::chHub && side.size() < Chosen)
                    side.push_back(channel);
            }
        }
        // Looked up once here, so the capacity benchmark times the counting without the search for
        // the map.
        Map = ActionsLoader->ActionMaps().Items(101);
        Helper = std::make_unique<TActionDialogsHelper>(ActionTree, ParameterTree, true, Settings, nullptr);
    }

    TApplicationSettings Settings;
    TProject Project;
    TChannelArray Initiators;
    TChannelArray Subjects;
    const TQuorixActionMap* Map = nullptr;
    QTreeView ActionTree;
    QTreeView ParameterTree;
    // Declared last and so destroyed first, while the trees and settings passed to its constructor
    // still exist.
    std::unique_ptr<TActionDialogsHelper> Helper;
};

// Goal: under 200 ms.
void BM_MacroCapacityCheck(benchmark::State& state)
{
    // Fetched before the loop, so creating the 255 modules is not part of the measured time.
    TMacroWizardBenchSetup& setup = QuorixBench::SharedSetup<TMacroWizardBenchSetup>();
    TMacroCapacity capacity;
    for (auto _ : state)
        capacity = CountMacroLinks(setup.Project, setup.Initiators, setup.Subjects, setup.Map);
    // Each pass overwrites capacity, so both counters show the result of the last pass and not a
    // sum.
    QuorixBench::SetWork(state, "needed", capacity.Needed);
    state.counters["possible"] = capacity.Possible;
}
BENCHMARK(BM_MacroCapacityCheck)->Unit(benchmark::kMillisecond);

// Goal: under 50 ms.
void BM_MacroWizardLoadAllActions(benchmark::State& state)
{
    TMacroWizardBenchSetup& setup = QuorixBench::SharedSetup<TMacroWizardBenchSetup>();
    // Each pass loads into the same helper, so passes after the first start from a tree that has
    // been loaded before.
    for (auto _ : state)
        setup.Helper->LoadAllActions(setup.Project.Modules());
    // Without a parent index rowCount counts the top-level rows only, not the rows below them.
    QuorixBench::SetWork(state, "nodes", setup.Helper->ActionModel().rowCount());
}
BENCHMARK(BM_MacroWizardLoadAllActions)->Unit(benchmark::kMillisecond);

} // namespace
