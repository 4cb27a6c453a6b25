#include "forms/main/MainForm.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/Project.h"
#include "app/VerInfo.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Memory.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include "support/LoopWatch.h"
#include "support/SimulatedLoopBus.h"
#include "support/Smoke.h"
#include "support/UiThread.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMutex>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

using namespace Quorix;
using namespace QuorixTest;

struct TBenchModuleType
{
    TModuleType Type;
    int Build;
};

// Relays, dimmers, blinds, inputs, panels and lighting gateways with all their channels.
constexpr TBenchModuleType MixedTypes[] = {
    {TModuleType::KMQ16_20, 0x2501}, {TModuleType::KMQ36_20, 0x2538}, {TModuleType::KMQ29_20, 0x2516},
    {TModuleType::KMQ60_20, 0x2603}, {TModuleType::KMQ38, 0x1640},    {TModuleType::KMQ22, 0x1409},
    {TModuleType::KMDALI_20, 0x2526},
};
// Generation-20 relay modules: 2048-byte images.
constexpr TBenchModuleType LargeImageTypes[] = {{TModuleType::KMQ16_20, 0x2501}};

// An installation of count modules of the types in turn, saved into a temporary folder and opened
// by the main window.
class TMainWindowBenchSetup
{
public:
    static constexpr int ModuleCount = 255;

    explicit TMainWindowBenchSetup(std::span<const TBenchModuleType> types = MixedTypes, int count = ModuleCount,
                                   const TModResource* resources = nullptr)
        : Settings({Dir.filePath("settings.ini"), Dir.filePath("language.ini"), Dir.filePath("credentials")}),
          Version(QCoreApplication::applicationFilePath()), FileName(Dir.filePath("Bench.qzp"))
    {
        qputenv("XDG_DATA_HOME", Dir.path().toUtf8());
        RegisterModelClasses();
        if (!ActionsLoader)
            CreateActionsLoader();
        if (!ProgramStepActionsLoader)
            CreateProgramStepActionsLoader();
        WriteProject(FileName, types, count);
        Form = std::make_unique<TMainForm>(
            TMainFormContext{Settings, Version, nullptr, resources, {"QuorixLink", FileName}});
    }

    static void WriteProject(const QString& file, std::span<const TBenchModuleType> types, int count)
    {
        TProject project;
        project.SetFileName(file);
        for (int i = 0; i < count; ++i) {
            const TBenchModuleType& type = types[std::size_t(i) % types.size()];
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
    QString FileName;
    std::unique_ptr<TMainForm> Form;
};

// Made before each benchmark and freed after it, while the application object still exists.
std::unique_ptr<TMainWindowBenchSetup> MainWindowSetup;

void MakeMainWindowBench(const benchmark::State&)
{
    MainWindowSetup = std::make_unique<TMainWindowBenchSetup>();
}

void MakeLargeImageBench(const benchmark::State&)
{
    MainWindowSetup = std::make_unique<TMainWindowBenchSetup>(LargeImageTypes);
}

void FreeMainWindowBench(const benchmark::State&)
{
    MainWindowSetup.reset();
}

// The module tree from the installation: every module and channel row, then the filter.
void BM_TreeFillAndFilter(benchmark::State& state)
{
    TMainForm& form = *MainWindowSetup->Form;
    for (auto _ : state) {
        form.RebuildTree();
        form.ApplyTreeFilter();
    }
    const QModelIndex root = form.TreeModel().RootIndex();
    QuorixBench::SetWork(state, "modules", form.TreeModel().rowCount(root));
    int channels = 0;
    for (int row = 0; row < form.TreeModel().rowCount(root); ++row)
        channels += form.TreeModel().rowCount(form.TreeModel().index(row, 0, root));
    QuorixBench::SetWork(state, "channels", channels);
}
BENCHMARK(BM_TreeFillAndFilter)->Setup(MakeMainWindowBench)->Teardown(FreeMainWindowBench)->Unit(benchmark::kMillisecond);

// One enabling pass with a module selected: the state record from the installation, the rules,
// the actions and the caption.
void BM_EnablingPass(benchmark::State& state)
{
    TMainForm& form = *MainWindowSetup->Form;
    form.SelectModuleNode(form.Project().Modules().Item(0));
    for (auto _ : state)
        form.UpdateActionStates();
    QuorixBench::SetWork(state, "selected_modules", double(form.Selection().Modules.size()));
}
BENCHMARK(BM_EnablingPass)
    ->Setup(MakeMainWindowBench)
    ->Teardown(FreeMainWindowBench)
    ->Iterations(QuorixBench::Iterations(1000))
    ->Unit(benchmark::kMicrosecond);

// What the enabling pass would cost without the remembered answer: the installation compared with
// its reference copy.
void BM_ProjectChangeComparison(benchmark::State& state)
{
    const TProject& project = MainWindowSetup->Form->Project();
    for (auto _ : state)
        benchmark::DoNotOptimize(project.HasChanges());
    QuorixBench::SetWork(state, "modules", project.Modules().Count());
}
BENCHMARK(BM_ProjectChangeComparison)
    ->Setup(MakeMainWindowBench)
    ->Teardown(FreeMainWindowBench)
    ->Unit(benchmark::kMicrosecond);

// One enabling pass after the change answer was reset, as after every command or notification:
// the caption compares 255 modules with 2048-byte images with the reference copy.
void BM_EnablingPassAfterChange(benchmark::State& state)
{
    TMainForm& form = *MainWindowSetup->Form;
    form.SelectModuleNode(form.Project().Modules().Item(0));
    for (auto _ : state) {
        form.UpdateCaption();
        form.UpdateActionStates();
    }
    QuorixBench::SetWork(state, "selected_modules", double(form.Selection().Modules.size()));
    QuorixBench::SetWork(state, "image_bytes", form.Project().Modules().Item(0)->Memory().Size());
}
BENCHMARK(BM_EnablingPassAfterChange)
    ->Setup(MakeLargeImageBench)
    ->Teardown(FreeMainWindowBench)
    ->Unit(benchmark::kMicrosecond);

// The bus's pacing: one frame per 30 ms, as over TCP and the gateway (1 ms in the smoke run).
constexpr int ScanSendDelay = QuorixBench::Workload(30, 1);

// The frames a simulated bus of 255 modules (every main address but the broadcast) is sent, with
// the time each went out.
class TTimedBus
{
public:
    explicit TTimedBus(TProject& project) : FProject(project)
    {
        auto bus = std::make_unique<TSimulatedLoopBus>();
        for (int address = 1; address <= 255; ++address) {
            const TBenchModuleType& type = MixedTypes[std::size_t(address) % std::size(MixedTypes)];
            bus->Add({type.Type, uint8_t(address), uint16_t(0x2000 + address), uint16_t(type.Build), 0, {}});
        }
        auto answer = bus->OnWrite;
        bus->OnWrite = [this, answer](TPacket& request) {
            {
                QMutexLocker lock(&FMutex);
                FTimes.push_back(FClock.nsecsElapsed());
            }
            answer(request);
        };
        bus->SetSendDelay(ScanSendDelay);
        FClock.start();
        project.BusWrapper().Open(std::move(bus));
    }
    ~TTimedBus() { FProject.BusWrapper().Close(); }

    std::vector<qint64> Times() const
    {
        QMutexLocker lock(&FMutex);
        return FTimes;
    }
    void Forget()
    {
        QMutexLocker lock(&FMutex);
        FTimes.clear();
    }
    // Waits until no frame went out for a second: the queue is empty.
    void WaitUntilQuiet()
    {
        std::size_t count = Times().size();
        for (;;) {
            RunEventLoop(1000);
            const std::size_t now = Times().size();
            if (now == count)
                return;
            count = now;
        }
    }

private:
    TProject& FProject;
    QElapsedTimer FClock;
    mutable QMutex FMutex;
    std::vector<qint64> FTimes;
};

void MakeEmptyProjectBench(const benchmark::State&)
{
    MainWindowSetup = std::make_unique<TMainWindowBenchSetup>(MixedTypes, 0);
    MainWindowSetup->Form->show();
    // The module on address 255 is warned about after the scan.
    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Ok; });
}

void FreeEmptyProjectBench(const benchmark::State& state)
{
    SetMessageBoxAnswerer({});
    FreeMainWindowBench(state);
}

// A scan of 0-255 through the main window's command while 255 modules answer, timed from the
// first to the last frame, with the status requests that the detections queue; the bound is the
// pacing of that many frames. "late_ms" is how much later than the send delay a frame left after
// the previous one, on average, and "median_late_ms" the same in the middle frame: a shared
// machine that stalls the program now and then shows in the average, hardly in the median.
// Compare runs on a machine that is equally busy (a few spinning loops beside it) and note its
// load average.
void BM_ScanThroughMainWindow(benchmark::State& state)
{
    TMainForm& form = *MainWindowSetup->Form;
    TProject& project = form.Project();
    std::size_t frames = 0;
    std::vector<double> lateMs;
    double elapsed = 0;
    for (auto _ : state) {
        project.Close();
        project.SetFileName(MainWindowSetup->FileName);
        project.Open();
        TTimedBus bus(project);
        if (!WaitUntil([&] { return form.Action(TCommandId::actScan)->isEnabled(); }, 10000)) {
            state.SkipWithError("the main window did not go online");
            return;
        }
        bus.WaitUntilQuiet();
        bus.Forget();
        form.Action(TCommandId::actScan)->trigger();
        bus.WaitUntilQuiet();
        const std::vector<qint64> times = bus.Times();
        if (times.size() < 256 || project.Modules().Count() != 255) {
            state.SkipWithError("the scan did not detect every module");
            return;
        }
        const double seconds = double(times.back() - times.front()) / 1e9;
        state.SetIterationTime(seconds);
        frames += times.size();
        for (std::size_t i = 1; i < times.size(); ++i)
            lateMs.push_back(double(times[i] - times[i - 1]) / 1e6 - ScanSendDelay);
        elapsed += seconds;
    }
    const double runs = double(state.iterations());
    const double bound = double(frames) / runs * ScanSendDelay / 1000.0;
    QuorixBench::SetWork(state, "frames", double(frames) / runs);
    QuorixBench::SetWork(state, "detected", project.Modules().Count());
    state.counters["bound_s"] = bound;
    state.counters["ratio"] = elapsed / runs / bound;
    // The lateness is that of the gaps between frames: without two frames there is none to tell.
    if (lateMs.empty())
        return;
    state.counters["late_ms"] = elapsed * 1000.0 / double(lateMs.size()) - ScanSendDelay;
    const auto middle = lateMs.begin() + std::ptrdiff_t(lateMs.size() / 2);
    std::ranges::nth_element(lateMs, middle);
    state.counters["median_late_ms"] = *middle;
}
BENCHMARK(BM_ScanThroughMainWindow)
    ->Setup(MakeEmptyProjectBench)
    ->Teardown(FreeEmptyProjectBench)
    ->UseManualTime()
    ->Iterations(QuorixBench::Iterations(2))
    ->Unit(benchmark::kMillisecond);

// How long the idle window is watched: 10 s (a moment in the smoke run).
constexpr int IdleWatchMs = QuorixBench::Workload(10000, 200);

// What the UI thread of the shown main window does over 10 s while nothing happens: its project of
// 255 modules open, the system's USB ports watched and, when the argument is 1, connected to a
// quiet simulated bus since 2 s. Goal: no stretch of work over 5 ms, in the median of the runs.
// The figure (the time, "work_ms") is the thread's own CPU time between two returns to its event
// loop. The wall-clock gap between the ticks of a 1 ms timer ("gap_ms") also counts the time the
// machine gave to other threads and guests: on a shared virtual machine an empty event loop alone
// shows gaps of 3 to 35 ms, so the gap tells more about the machine than about the window. The
// gap stays beside the work, with what an empty event loop on a thread of its own shows over the
// same 10 s ("empty_"), to tell them apart; a wait of the UI thread (a lock, the disk) shows only
// in the gap. Even the CPU time takes in a stall of the whole machine now and then, so each run
// opens the window anew (each sees the same first seconds online) and the median of the runs
// counts.
void BM_IdleMainWindow(benchmark::State& state)
{
    TModResource resources;
    const TMainWindowBenchSetup setup(MixedTypes, TMainWindowBenchSetup::ModuleCount, &resources);
    TMainForm& form = *setup.Form;
    form.show();
    std::unique_ptr<TTimedBus> bus;
    if (state.range(0) == 1) {
        bus = std::make_unique<TTimedBus>(form.Project());
        if (!WaitUntil([&] { return form.Project().Online(); }, 10000)) {
            state.SkipWithError("the main window did not go online");
            return;
        }
    }
    RunEventLoop(QuorixBench::Workload(2000, 200));
    QuorixBench::TLoopFigures window;
    QuorixBench::TLoopFigures empty;
    for (auto _ : state) {
        const std::unique_ptr<QThread> emptyLoop(
            QThread::create([&] { empty = QuorixBench::WatchEventLoop(IdleWatchMs); }));
        emptyLoop->start();
        window = QuorixBench::WatchEventLoop(IdleWatchMs);
        emptyLoop->wait();
        state.SetIterationTime(double(window.LongestWorkNs) / 1e9);
    }
    state.counters["work_ms"] = double(window.LongestWorkNs) / 1e6;
    state.counters["gap_ms"] = double(window.LargestGapNs) / 1e6;
    state.counters["empty_work_ms"] = double(empty.LongestWorkNs) / 1e6;
    state.counters["empty_gap_ms"] = double(empty.LargestGapNs) / 1e6;
    QuorixBench::SetWork(state, "returns", window.Returns);
    QuorixBench::SetWork(state, "ticks", window.Ticks);
    QuorixBench::SetWork(state, "empty_ticks", empty.Ticks);
    QuorixBench::SetWork(state, "modules", form.Project().Modules().Count());
}
BENCHMARK(BM_IdleMainWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(QuorixBench::Iterations(5))
    ->ComputeStatistics("max", [](const std::vector<double>& runs) { return *std::ranges::max_element(runs); })
    ->Unit(benchmark::kMillisecond);

} // namespace
