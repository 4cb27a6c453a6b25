// Benchmarks for the test of the work check: two measure nothing, one measures something.
#include "Work.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EmptyWork(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows);
    QuorixBench::SetWork(state, "rows", rows);
}
BENCHMARK(BM_EmptyWork);

void BM_UnstatedWork(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::ClobberMemory();
}
BENCHMARK(BM_UnstatedWork);

void BM_StatedWork(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = 3);
    QuorixBench::SetWork(state, "rows", rows);
}
BENCHMARK(BM_StatedWork);

} // namespace
