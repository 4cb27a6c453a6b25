#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Format.h"
#include "support/TestModel.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr int ChannelsPerModule = 30;
constexpr int ModuleMemorySize = 2048;

// A module as the factory makes one: its channels named, main address and serial number set.
std::unique_ptr<TModule> MakeModule(int n)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ08, ModuleMemorySize);
    module->AddChannels(ChannelsPerModule);
    for (TChannel* channel : module->Channels())
        channel->InitCaption(QStringLiteral("Channel %1").arg(channel->ChannelIdx()));
    module->Addresses().SetMainAddress(uint8_t(n));
    module->SetSerial(0x1000 + n);
    module->SetBuild(0x1000);
    return module;
}

void Fill(TQuorix& quorix, int modules)
{
    for (int n = 1; n <= modules; ++n)
        quorix.Modules().Add(MakeModule(n));
}

// Building an installation of 255 modules with 30 channels each, and tearing it down.
void BM_BuildAndFree(benchmark::State& state)
{
    int built = 0;
    for (auto _ : state) {
        TQuorix quorix;
        Fill(quorix, int(state.range(0)));
        benchmark::DoNotOptimize(built = quorix.Modules().Count());
    }
    QuorixBench::SetWork(state, "modules", built);
}
BENCHMARK(BM_BuildAndFree)->Arg(255)->Unit(benchmark::kMillisecond);

// Tearing down alone: every module leaves the installation (observers told, references cleared).
void BM_Free(benchmark::State& state)
{
    int freed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto quorix = std::make_unique<TQuorix>();
        Fill(*quorix, int(state.range(0)));
        freed = quorix->Modules().Count();
        state.ResumeTiming();
        quorix.reset();
    }
    QuorixBench::SetWork(state, "modules", freed);
}
BENCHMARK(BM_Free)->Arg(255)->Unit(benchmark::kMillisecond);

// One look-up per module of the installation, by address and by address and serial number; the
// time per look-up must not grow with the number of modules.
void BM_GetByAddress(benchmark::State& state)
{
    const int modules = int(state.range(0));
    TQuorix quorix;
    Fill(quorix, modules);
    for (auto _ : state)
        for (int n = 1; n <= modules; ++n)
            benchmark::DoNotOptimize(quorix.Modules().GetByAddress(uint8_t(n)));
    state.SetItemsProcessed(state.iterations() * modules);
}
BENCHMARK(BM_GetByAddress)->Arg(16)->Arg(64)->Arg(255);

void BM_GetByAddressAndSerial(benchmark::State& state)
{
    const int modules = int(state.range(0));
    TQuorix quorix;
    Fill(quorix, modules);
    for (auto _ : state)
        for (int n = 1; n <= modules; ++n)
            benchmark::DoNotOptimize(quorix.Modules().GetByAddress(uint8_t(n), 0x1000 + n));
    state.SetItemsProcessed(state.iterations() * modules);
}
BENCHMARK(BM_GetByAddressAndSerial)->Arg(16)->Arg(64)->Arg(255);

// Address changes in an installation whose modules each have three empty sub-address slots: every
// module moves to another address and back, once through a change event and once by reading its
// stored addresses. The time per change must not grow with the number of modules.
void BM_ChangeAddresses(benchmark::State& state)
{
    const int modules = int(state.range(0));
    TQuorix quorix;
    Fill(quorix, modules);
    for (TModule* module : quorix.Modules())
        module->Addresses().SetCount(4);
    for (auto _ : state)
        for (TModule* module : quorix.Modules()) {
            const uint8_t address = module->MainAddress();
            module->Addresses().SetMainAddress(uint8_t(address ^ 0x80));
            module->Addresses().Deserialize(Format(QStringLiteral("%.2x,FF,FF,FF"), {address}));
        }
    state.SetItemsProcessed(state.iterations() * modules * 2);
}
BENCHMARK(BM_ChangeAddresses)->Arg(16)->Arg(64)->Arg(255);

} // namespace
