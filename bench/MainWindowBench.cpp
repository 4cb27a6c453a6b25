#include "forms/main/MainForm.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/Project.h"
#include "app/VerInfo.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace Quorix;

// A full installation of 255 modules (relays, dimmers, blinds, inputs, panels and lighting
// gateways with all their channels) saved into a temporary folder and opened by the main window.
class TMainWindowBenchSetup
{
public:
    static constexpr int ModuleCount = 255;

    TMainWindowBenchSetup()
        : Settings({Dir.filePath("settings.ini"), Dir.filePath("language.ini"), Dir.filePath("credentials")}),
          Version(QCoreApplication::applicationFilePath())
    {
        qputenv("XDG_DATA_HOME", Dir.path().toUtf8());
        RegisterModelClasses();
        if (!ActionsLoader)
            CreateActionsLoader();
        if (!ProgramStepActionsLoader)
            CreateProgramStepActionsLoader();
        const QString file = Dir.filePath("Bench.qzp");
        WriteProject(file);
        Form = std::make_unique<TMainForm>(TMainFormContext{Settings, Version, nullptr, nullptr, {"QuorixLink", file}});
    }

    static void WriteProject(const QString& file)
    {
        const struct
        {
            TModuleType Type;
            int Build;
        } types[] = {
            {TModuleType::KMQ16_20, 0x2501}, {TModuleType::KMQ36_20, 0x2538}, {TModuleType::KMQ29_20, 0x2516},
            {TModuleType::KMQ60_20, 0x2603}, {TModuleType::KMQ38, 0x1640},    {TModuleType::KMQ22, 0x1409},
            {TModuleType::KMDALI_20, 0x2526},
        };
        TProject project;
        project.SetFileName(file);
        for (int i = 0; i < ModuleCount; ++i) {
            const auto& type = types[i % std::size(types)];
            std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type.Type);
            module->Addresses().SetMainAddress(uint8_t(i + 1));
            module->SetBuild(type.Build);
            module->SetSerial(0x1000 + i);
            module->FactoryDefaults();
            project.Modules().Add(std::move(module))->Serialize();
        }
        project.Save(false);
    }

    QTemporaryDir Dir;
    TApplicationSettings Settings;
    TVersionInfo Version;
    std::unique_ptr<TMainForm> Form;
};

// Made before each benchmark and freed after it, while the application object still exists.
std::unique_ptr<TMainWindowBenchSetup> BenchSetup;

void MakeMainWindowBench(const benchmark::State&)
{
    BenchSetup = std::make_unique<TMainWindowBenchSetup>();
}

void FreeMainWindowBench(const benchmark::State&)
{
    BenchSetup.reset();
}

// The module tree from the installation: every module and channel row, then the filter.
void BM_TreeFillAndFilter(benchmark::State& state)
{
    TMainForm& form = *BenchSetup->Form;
    for (auto _ : state) {
        form.RebuildTree();
        form.ApplyTreeFilter();
    }
    const QModelIndex root = form.TreeModel().RootIndex();
    state.counters["modules"] = form.TreeModel().rowCount(root);
    int channels = 0;
    for (int row = 0; row < form.TreeModel().rowCount(root); ++row)
        channels += form.TreeModel().rowCount(form.TreeModel().index(row, 0, root));
    state.counters["channels"] = channels;
}
BENCHMARK(BM_TreeFillAndFilter)->Setup(MakeMainWindowBench)->Teardown(FreeMainWindowBench)->Unit(benchmark::kMillisecond);

// One enabling pass with a module selected: the state record from the installation, the rules,
// the actions and the caption.
void BM_EnablingPass(benchmark::State& state)
{
    TMainForm& form = *BenchSetup->Form;
    form.SelectModuleNode(form.Project().Modules().Item(0));
    for (auto _ : state)
        form.UpdateActionStates();
}
BENCHMARK(BM_EnablingPass)
    ->Setup(MakeMainWindowBench)
    ->Teardown(FreeMainWindowBench)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

// What the enabling pass would cost without the remembered answer: the installation compared with
// its reference copy.
void BM_ProjectChangeComparison(benchmark::State& state)
{
    const TProject& project = BenchSetup->Form->Project();
    for (auto _ : state)
        benchmark::DoNotOptimize(project.HasChanges());
}
BENCHMARK(BM_ProjectChangeComparison)
    ->Setup(MakeMainWindowBench)
    ->Teardown(FreeMainWindowBench)
    ->Unit(benchmark::kMicrosecond);

} // namespace
