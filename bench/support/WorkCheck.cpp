#include "WorkCheck.h"

#include "Work.h"

#include <iostream>
#include <set>

namespace QuorixBench {

namespace {

// The names of the counters that state work: those set through SetWork, and the library's own.
std::set<std::string>& WorkNames()
{
    static std::set<std::string> names{"items_per_second", "bytes_per_second"};
    return names;
}

} // namespace

void SetWork(benchmark::State& state, const std::string& name, double amount)
{
    WorkNames().insert(name);
    state.counters[name] = amount;
}

TWorkCheck::TWorkCheck() : FDisplay(benchmark::CreateDefaultDisplayReporter()) {}

TWorkCheck::~TWorkCheck() = default;

bool TWorkCheck::ReportContext(const Context& context)
{
    return FDisplay->ReportContext(context);
}

void TWorkCheck::ReportRuns(const std::vector<Run>& runs)
{
    FDisplay->ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates (means, complexity) state nothing of their own; a run with an error fails already.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        const std::string name = run.benchmark_name();
        bool stated = false;
        for (const auto& [counter, value] : run.counters) {
            if (!WorkNames().contains(counter))
                continue;
            stated = true;
            if (value.value == 0)
                FEmpty.push_back(name + ": its work \"" + counter + "\" reads 0, so it measured nothing");
        }
        if (!stated)
            FEmpty.push_back(name + ": states no work in its counters");
    }
}

void TWorkCheck::Finalize()
{
    FDisplay->Finalize();
    for (const std::string& line : FEmpty)
        std::cerr << "EMPTY WORK " << line << '\n';
}

} // namespace QuorixBench
