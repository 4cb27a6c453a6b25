#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"

#include "support/BusyPacketLog.h"
#include "support/Smoke.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

using namespace Quorix;

namespace {

constexpr int Events = QuorixBench::Workload(1000000, 100000);

// Evaluates the filter over the whole log as the packet log window refills its list.
void RunFilter(benchmark::State& state, const char* filter)
{
    static const TPacketLog log = QuorixBench::MakeBusyPacketLog(Events);
    TModules modules;
    QuorixBench::AddBusyModules(modules);
    const auto tree = TLexer::CreateExpressionTree(QString::fromLatin1(filter));
    if (!tree->IsValid()) {
        state.SkipWithError("the filter does not parse");
        return;
    }
    TFilterContext context;
    context.SetModules(&modules);
    int64_t shown = 0;
    int64_t evaluated = 0;
    for (auto _ : state) {
        shown = 0;
        evaluated = 0;
        for (const TPacketLogEvent& event : log) {
            context.SetEvent(&event);
            if (!tree->IsActive() || tree->Evaluate(context))
                ++shown;
            ++evaluated;
        }
        benchmark::DoNotOptimize(shown);
    }
    QuorixBench::SetWork(state, "events", double(evaluated));
    state.counters["events/s"] = benchmark::Counter(double(Events) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["shown"] = double(shown);
}

// Ten comparisons of every kind, as a user writes them: most events are decided after a few.
void BM_FilterTenTerms(benchmark::State& state)
{
    RunFilter(state, QuorixBench::TenTermFilter);
}

// Ten comparisons joined by "&" that are true for almost every event, so that each one is evaluated.
void BM_FilterTenTermsAllEvaluated(benchmark::State& state)
{
    RunFilter(state, "packet.addr <> $00 & packet.command <> $55 & module.type <> KMQ55 & packet.timestamp >= [y, 2024]"
                     " & packet.timestamp <> [ymd, 20240602] & packet.byte == [0, $0F] & packet.byte == [0, $04, true]"
                     " & packet.byte <> [1, $00] & packet.timestamp >= [his, 000000] & module.type <> [KMQ53, KMQ54]");
}

} // namespace

BENCHMARK(BM_FilterTenTerms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterTenTermsAllEvaluated)->Unit(benchmark::kMillisecond);
