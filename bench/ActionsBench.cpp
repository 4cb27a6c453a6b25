#include "Quorix/Actions/Loader.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <tuple>

// This program counts what goes through operator new: the bytes live at any moment and the number
// of allocations. Qt's texts and containers allocate with malloc directly, so the heap figure
// (mallinfo2) is the full amount held.
namespace {

std::atomic<long long> NewBytes{0};
std::atomic<long long> NewCalls{0};

} // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    NewBytes += static_cast<long long>(malloc_usable_size(p));
    ++NewCalls;
    return p;
}

void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    NewBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

using namespace Quorix;

namespace {

struct THeld
{
    long long heapBytes;
    long long newBytes;
    long long newCalls;
};

// What building T leaves allocated while it lives.
template <typename... T>
THeld Held()
{
    const std::size_t heapBefore = mallinfo2().uordblks;
    const long long newBefore = NewBytes;
    const long long callsBefore = NewCalls;
    const auto catalogues = std::make_tuple(std::make_unique<T>()...);
    return {static_cast<long long>(mallinfo2().uordblks - heapBefore), NewBytes - newBefore, NewCalls - callsBefore};
}

void Report(benchmark::State& state, const THeld& held)
{
    state.counters["heap_bytes"] = double(held.heapBytes);
    state.counters["new_bytes"] = double(held.newBytes);
    state.counters["new_calls"] = double(held.newCalls);
}

// Building the action catalogue, as every start of the program does.
void BM_BuildActionsLoader(benchmark::State& state)
{
    int maps = 0;
    for (auto _ : state) {
        TQuorixActionsLoader loader;
        benchmark::DoNotOptimize(maps = loader.ActionMaps().Count());
    }
    QuorixBench::SetWork(state, "action_maps", maps);
    Report(state, Held<TQuorixActionsLoader>());
}

// Start-up builds both catalogues, the action catalogue first.
void BM_BuildBothCatalogues(benchmark::State& state)
{
    int maps = 0;
    int stepMaps = 0;
    for (auto _ : state) {
        TQuorixActionsLoader actions;
        TProgramStepActionsLoader programSteps;
        benchmark::DoNotOptimize(maps = actions.ActionMaps().Count());
        benchmark::DoNotOptimize(stepMaps = int(programSteps.ProgramStepActionMaps().size()));
    }
    QuorixBench::SetWork(state, "action_maps", maps);
    QuorixBench::SetWork(state, "step_action_maps", stepMaps);
    Report(state, Held<TQuorixActionsLoader, TProgramStepActionsLoader>());
}

} // namespace

BENCHMARK(BM_BuildActionsLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBothCatalogues)->Unit(benchmark::kMillisecond);
