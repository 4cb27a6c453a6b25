#pragma once

#include <cstdint>

namespace QuorixBench {

// The smoke run of the tests builds the benchmarks with QUORIX_BENCH_SMOKE and runs each once, to
// show that it still runs to its end: benchmarks that wait for the bus's pacing or for a fixed
// time, set their own number of runs or take seconds under the sanitizers do a small part of
// their work there.
#ifdef QUORIX_BENCH_SMOKE
inline constexpr bool Smoke = true;
#else
inline constexpr bool Smoke = false;
#endif

// The work of a measurement, or the smaller one of the smoke run.
template <typename T>
constexpr T Workload(T measured, T smoke)
{
    return Smoke ? smoke : measured;
}

// A benchmark's own number of runs: one in the smoke run.
constexpr int64_t Iterations(int64_t measured)
{
    return Workload<int64_t>(measured, 1);
}

// A benchmark's own minimum time: in the smoke run, one iteration always takes longer.
constexpr double MinTime(double measured)
{
    return Workload(measured, 1e-9);
}

} // namespace QuorixBench
