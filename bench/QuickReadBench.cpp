// A Quick Read of a whole bus of modules: through the memory transfer window, and through the
// library's transfers alone, against the simulated bus with the send delay at 0.
#include "forms/tasks/MemoryTransferDialog.h"

#include "support/SimulatedInstallation.h"
#include "support/Smoke.h"
#include "support/TestModel.h"
#include "support/UiThread.h"
#include "support/Work.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Memory.h"

#include <benchmark/benchmark.h>

#include <QEvent>
#include <QObject>
#include <QProgressBar>
#include <QTimer>

#include <memory>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Every usable main address: 0 is the broadcast and 255 marks a module without an address.
constexpr int BusModules = 254;
constexpr int QuickReadImageSize = 256;

// The simulated bus full of modules, each a twin of a module of the installation.
struct TFullBus
{
    TFullBus() : Bus(TSimulatedTransport::stLoop)
    {
        for (int address = 1; address <= BusModules; ++address) {
            std::vector<uint8_t> image(QuickReadImageSize);
            for (int i = 0; i < QuickReadImageSize; ++i)
                image[std::size_t(i)] = uint8_t(address + i);
            Bus.Simulated.Add({TModuleType::KMQ08, uint8_t(address), uint16_t(address), 0x0736, 0, image});
            auto model = TModule::CreateNew<TTestModel>(TModuleType::KMQ08, QuickReadImageSize);
            model->KeepImage();
            model->Addresses().SetMainAddress(uint8_t(address));
            model->SetBuild(0x0736);
            model->SetSerial(address);
            Modules.push_back(Bus.Installation.Modules().Add(std::move(model)));
        }
        // The installation takes memory replies from detected modules only.
        Connected = Bus.Connect(0) && Bus.Detect(1, BusModules, BusModules, 60000);
        // The status requests that follow detection go out before the clock starts.
        RunEventLoop(1000);
    }

    // The modules whose last byte came from the bus.
    int ReadCount() const
    {
        int read = 0;
        for (const TModule* module : Modules)
            if (module->Memory().Data(QuickReadImageSize - 1) == uint8_t(module->MainAddress() + QuickReadImageSize - 1))
                ++read;
        return read;
    }
    bool AllRead() const { return ReadCount() == int(Modules.size()); }
    void Forget()
    {
        for (TModule* module : Modules)
            module->Memory().SetData(QuickReadImageSize - 1, 0);
    }

    // Detection makes its candidates with the factory: the test model here too.
    TRegisteredModelClass ModelClass{TModuleType::KMQ08, ImageKeepingModelClass(TModuleType::KMQ08, QuickReadImageSize)};
    TSimulatedInstallation Bus;
    std::vector<TModule*> Modules;
    bool Connected = false;
};

// Counts the paints of the progress bars.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

// The library alone: one module after the other, the next started once the last has completed.
void BM_QuickReadLibraryOnly(benchmark::State& state)
{
    TFullBus bus;
    if (!bus.Connected) {
        state.SkipWithError("the simulated bus did not answer or its modules were not detected");
        return;
    }
    std::size_t index = 0;
    bool failed = false;
    QObject guard; // no posted start outlives the benchmark
    TModuleLink link;
    std::function<void()> start = [&] {
        if (index >= bus.Modules.size())
            return;
        bus.Modules[index]->ModuleLinks().Add(&link);
        bus.Modules[index]->ReadMemory();
    };
    auto next = [&](TModule* module) {
        module->ModuleLinks().Remove(&link);
        if (index >= bus.Modules.size() || module != bus.Modules[index])
            return;
        ++index;
        QTimer::singleShot(0, &guard, start);
    };
    link.OnTransferComplete = [&](TModuleLinks*, TModule* module) { next(module); };
    link.OnTransferTimeout = [&](TModuleLinks*, TModule* module) {
        failed = true;
        next(module);
    };
    for (auto _ : state) {
        bus.Forget();
        index = 0;
        start();
        WaitUntil([&] { return index >= bus.Modules.size(); }, 120000);
        if (failed || !bus.AllRead()) {
            state.SkipWithError(failed ? "a module timed out" : "the modules were not read");
            break;
        }
    }
    QuorixBench::SetWork(state, "modules", bus.ReadCount());
}

// The same read behind the transfer window; its paints of the bars are counted.
void BM_QuickReadThroughTheDialog(benchmark::State& state)
{
    TFullBus bus;
    if (!bus.Connected) {
        state.SkipWithError("the simulated bus did not answer or its modules were not detected");
        return;
    }
    int progressEvents = 0;
    TModuleLink counter;
    counter.OnTransfer = [&](TModule*, TTransferMode, int) { ++progressEvents; };
    for (TModule* module : bus.Modules)
        module->ModuleLinks().Add(&counter);
    TPaintCounter paints;
    int runs = 0;
    for (auto _ : state) {
        bus.Forget();
        TMemoryTransferDialog dialog(nullptr);
        dialog.SetModules(bus.Modules);
        for (QProgressBar* bar : dialog.findChildren<QProgressBar*>())
            bar->installEventFilter(&paints);
        dialog.show();
        WaitUntil([&] { return !dialog.isVisible(); }, 120000);
        ++runs;
        if (dialog.result() != QDialog::Accepted || !bus.AllRead()) {
            state.SkipWithError("the modules were not read");
            break;
        }
    }
    for (TModule* module : bus.Modules)
        module->ModuleLinks().Remove(&counter);
    QuorixBench::SetWork(state, "modules", bus.ReadCount());
    if (runs > 0) {
        state.counters["progress_events"] = double(progressEvents) / runs;
        state.counters["bar_paints"] = double(paints.Paints) / runs;
    }
}

} // namespace

BENCHMARK(BM_QuickReadLibraryOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(QuorixBench::MinTime(2));
BENCHMARK(BM_QuickReadThroughTheDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(QuorixBench::MinTime(2));
