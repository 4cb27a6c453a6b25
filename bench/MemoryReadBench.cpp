#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "support/SimulatedInstallation.h"
#include "support/Smoke.h"
#include "support/TestModel.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t ModuleAddress = 0x20;

// How the engine asks for the image: one dump (bulk speed, the whole image), 4-byte blocks (bulk
// speed, a range short of the whole image) or single bytes (a build below bulk speed).
enum TReadMode : int { rmDump, rmBlocks, rmBytes };

// Reads a memory image of range(0) bytes from a module on the simulated bus, through the real
// TCP bus whose send delay is range(1) ms, in the mode range(2). The sender thread paces the
// requests, so a read cannot take less than the requests it needs times the send delay; the
// counter "over_bound_%" tells how far above that bound the read took.
void BM_ReadMemoryImage(benchmark::State& state)
{
    const int size = int(state.range(0));
    const int delay = int(state.range(1));
    const auto mode = TReadMode(state.range(2));
    const int memorySize = mode == rmBlocks ? size + 4 : size;
    TRegisteredModelClass modelClass{TModuleType::KMQ08, ImageKeepingModelClass(TModuleType::KMQ08, memorySize)};
    TSimulatedInstallation bus;
    std::vector<uint8_t> image;
    for (int i = 0; i < memorySize; ++i)
        image.push_back(uint8_t(i * 7 + 3));
    bus.Simulated.Add({TModuleType::KMQ08, ModuleAddress, 0x0102, uint16_t(mode == rmBytes ? 0x0735 : 0x0736), 0, image});
    if (!bus.Connect(delay) || !bus.Detect(ModuleAddress, ModuleAddress, 1, 5000)) {
        state.SkipWithError("the simulated bus did not answer");
        return;
    }
    TModule* module = bus.Installation.Modules().Item(0);
    bool done = false;
    bool failed = false;
    TModuleLink link;
    link.OnTransferComplete = [&](TModuleLinks*, TModule*) { done = true; };
    link.OnTransferTimeout = [&](TModuleLinks*, TModule*) { done = failed = true; };
    module->ModuleLinks().Add(&link);

    const int frames = mode == rmDump ? 1 : mode == rmBlocks ? size / 4 : size;
    qint64 elapsedMs = 0;
    int read = 0;
    for (auto _ : state) {
        done = false;
        QElapsedTimer clock;
        clock.start();
        module->ReadMemory(0, size - 1);
        WaitUntil([&] { return done; }, 600000);
        elapsedMs += clock.elapsed();
        if (failed || module->Memory().ReadArray(0, size) != TRawMemory(image.begin(), image.begin() + size)) {
            state.SkipWithError("the image was not read");
            break;
        }
        read = size;
    }
    module->ModuleLinks().Remove(&link);
    QuorixBench::SetWork(state, "bytes_read", read);
    const double bound = double(frames) * delay;
    state.counters["requests"] = frames;
    state.counters["bound_ms"] = bound;
    if (bound > 0 && state.iterations() > 0)
        state.counters["over_bound_%"] = (double(elapsedMs) / double(state.iterations()) / bound - 1) * 100;
}

// The sizes of the images read; smaller ones in the smoke run.
constexpr int SmallImage = QuorixBench::Workload(2048, 256);
constexpr int LargeImage = QuorixBench::Workload(8192, 1024);

void ReadArguments(benchmark::internal::Benchmark* b)
{
    for (int size : {SmallImage, LargeImage})
        for (int mode : {rmDump, rmBlocks, rmBytes})
            b->Args({size, 0, mode});
}

// With the default send delay (1 ms in the smoke run) a read takes seconds to minutes: one run
// each, and the single bytes of the larger image (over four minutes) are left out.
void PacedArguments(benchmark::internal::Benchmark* b)
{
    constexpr int delay = QuorixBench::Workload(TTcpBus::DefaultSendDelay, 1);
    for (int size : {SmallImage, LargeImage})
        for (int mode : {rmDump, rmBlocks, rmBytes})
            if (size == SmallImage || mode != rmBytes)
                b->Args({size, delay, mode});
}

} // namespace

BENCHMARK(BM_ReadMemoryImage)->Apply(ReadArguments)->ArgNames({"bytes", "delay", "mode"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadMemoryImage)
    ->Apply(PacedArguments)
    ->ArgNames({"bytes", "delay", "mode"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
