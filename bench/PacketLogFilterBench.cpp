#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"

#include "support/TestModel.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace Quorix;

namespace {

constexpr int Events = 1000000;

// A busy bus over a day: frames of 0 to 8 data bytes to random addresses, both directions.
TPacketLog MakeFilterLog()
{
    std::mt19937 rng(7);
    TPacketLog log;
    const int64_t start = TTimestamp::FromDateAndTime(QDate(2024, 6, 1), QTime(0, 0)).MSecs();
    for (int i = 0; i < Events; ++i) {
        TPacket p;
        p.SetPriority(TPriority(rng() % 4));
        p.SetAddress(uint8_t(rng()));
        p.SetDataSize(uint8_t(rng() % 9));
        for (int d = 0; d < p.DataSize(); ++d)
            p.SetData(d, uint8_t(rng()));
        p.Finalize();
        log.Add(TTimestamp::FromMSecs(start + int64_t(i) * 86), rng() % 2 ? TPacketDirection::pOut : TPacketDirection::pIn, p);
    }
    return log;
}

// An installation of 120 modules on the addresses 0x10 to 0x87, of the types the table knows.
void AddFilterModules(TModules& modules)
{
    for (int i = 0; i < 120; ++i) {
        const auto type = TModuleType(1 + i % 24);
        modules.Add(TModule::CreateNew<QuorixTest::TTestModel>(type))->SetMainAddress(uint8_t(0x10 + i));
    }
}

// Evaluates the filter over the whole log as the packet log window refills its list.
void RunFilter(benchmark::State& state, const char* filter)
{
    static const TPacketLog log = MakeFilterLog();
    TModules modules;
    AddFilterModules(modules);
    const auto tree = TLexer::CreateExpressionTree(QString::fromLatin1(filter));
    if (!tree->IsValid()) {
        state.SkipWithError("the filter does not parse");
        return;
    }
    TFilterContext context;
    context.SetModules(&modules);
    int64_t shown = 0;
    for (auto _ : state) {
        shown = 0;
        for (const TPacketLogEvent& event : log) {
            context.SetEvent(&event);
            if (!tree->IsActive() || tree->Evaluate(context))
                ++shown;
        }
        benchmark::DoNotOptimize(shown);
    }
    state.counters["events/s"] = benchmark::Counter(double(Events) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["shown"] = double(shown);
}

// Ten comparisons of every kind, as a user writes them: most events are decided after a few.
void BM_FilterTenTerms(benchmark::State& state)
{
    RunFilter(state, "(packet.direction == in & packet.addr <> [$01, $02, $03] & packet.command == [$FB, $ED, $0A])"
                     " | (module.type == [KMQ16, KMQ08] & packet.byte >= [5, $80])"
                     " | (packet.timestamp >= [hi, 1230] & packet.timestamp < [ymd, 20240602])"
                     " | !(packet.addr == $21 | packet.command <> $00) & packet.byte == [1, $F8]");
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
