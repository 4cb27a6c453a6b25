#include "Quorix/ProgramStepActions/Loader.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

using namespace Quorix;

namespace {

// Building the program-step catalogue, as every start of the program does, and the heap it holds.
void BM_BuildProgramStepActionsLoader(benchmark::State& state)
{
    int maps = 0;
    for (auto _ : state) {
        TProgramStepActionsLoader loader;
        benchmark::DoNotOptimize(maps = int(loader.ProgramStepActionMaps().size()));
    }
    QuorixBench::SetWork(state, "step_action_maps", maps);
    const std::size_t before = mallinfo2().uordblks;
    const auto loader = std::make_unique<TProgramStepActionsLoader>();
    state.counters["heap_bytes"] = double(mallinfo2().uordblks - before);
}

} // namespace

BENCHMARK(BM_BuildProgramStepActionsLoader)->Unit(benchmark::kMicrosecond);
