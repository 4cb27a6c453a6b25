/*
 * Times saving and opening a project file of 32 to 255 modules. Both benchmarks fill a project in
 * the same way and use one file in a temporary folder that lasts until the program ends. They ask
 * for that folder before they create modules, because the first request also registers the model
 * classes and creates the loaders.
 */
#include "app/QxProj/Project.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Generation-20 relay modules: 2048-byte images.
constexpr int ProjectBenchBuild = 0x2501;

// The project file and the packet-log folder in a temporary folder of their own.
struct TProjectBenchFolder
{
    TProjectBenchFolder()
    {
        // The variable holds for the whole process, so user data looked up through it lands in the
        // temporary folder and not in the user's own.
        qputenv("XDG_DATA_HOME", Dir.path().toUtf8());
        Quorix::RegisterModelClasses();
        if (!Quorix::ActionsLoader)
            Quorix::CreateActionsLoader();
        if (!Quorix::ProgramStepActionsLoader)
            Quorix::CreateProgramStepActionsLoader();
    }
    QString FileName() const { return Dir.filePath(QStringLiteral("Bench.qzp")); }

    QTemporaryDir Dir;
};

TProjectBenchFolder& BenchFolder()
{
    static TProjectBenchFolder folder;
    return folder;
}

// count modules whose work, snapshot and verification texts are all full.
void FillBenchProject(Quorix::TProject& project, int count)
{
    // The count may be 255 at most: a 256th module would get address 256, which wraps to 0 in a
    // byte.
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Quorix::TModule> module = Quorix::TModuleFactory::CreateModule(Quorix::TModuleType::KMQ16_20);
        module->Addresses().SetMainAddress(uint8_t(i + 1));
        module->SetSerial(0x1000 + i);
        module->SetBuild(ProjectBenchBuild);
        module->FactoryDefaults();
        // The pointer was moved into the project, so the module is reached through the returned
        // one from here on.
        Quorix::TModule* added = project.Modules().Add(std::move(module));
        added->Serialize();
        Quorix::TModuleMemory& memory = added->Memory();
        // The pattern differs from module to module: address 100 of module index 2 gets 702, cut
        // to the byte 190.
        for (int addr = 0; addr < memory.Size(); ++addr)
            memory.SetSnapshotData(addr, uint8_t(addr * 7 + i));
    }
}

void BM_ProjectSave(benchmark::State& state)
{
    Quorix::TProject project;
    project.SetFileName(BenchFolder().FileName());
    FillBenchProject(project, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(project.Save(false));
    QuorixBench::SetWork(state, "file_bytes", double(QFileInfo(project.FileName()).size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProjectSave)->Arg(32)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ProjectOpen(benchmark::State& state)
{
    {
        // The inner block destroys the writing project before the clock starts, so the timed
        // project gets its modules from the file alone.
        Quorix::TProject written;
        written.SetFileName(BenchFolder().FileName());
        FillBenchProject(written, int(state.range(0)));
        written.Save(false);
    }
    Quorix::TProject project;
    project.SetFileName(BenchFolder().FileName());
    for (auto _ : state)
        benchmark::DoNotOptimize(project.Open());
    QuorixBench::SetWork(state, "modules", project.Modules().Count());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProjectOpen)->Arg(32)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
