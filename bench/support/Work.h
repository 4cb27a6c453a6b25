#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace QuorixBench {

// States the work a benchmark did, read from what the work left behind (the rows a pane holds, the
// frames a parser gave, the modules a window selected), never from the figures that set it up.
// Every benchmark states its work, here or with SetItemsProcessed or SetBytesProcessed: the
// benchmark programs fail a run that states none, or whose work reads 0, for it measured nothing
// (WorkCheck.h).
void SetWork(benchmark::State& state, const std::string& name, double amount);

} // namespace QuorixBench
