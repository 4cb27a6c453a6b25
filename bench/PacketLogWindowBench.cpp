#include "forms/models/PacketLogModel.h"
#include "forms/packetlog/LoggingForm.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/ProjectLinks.h"

#include "support/BusyPacketLog.h"
#include "support/Smoke.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace Quorix;

namespace {

constexpr int WindowEvents = QuorixBench::Workload(1000000, 100000);

const TPacketLog& WindowBenchLog()
{
    static const TPacketLog log = QuorixBench::MakeBusyPacketLog(WindowEvents);
    return log;
}

// The list of the packet log window over a million events, without a filter.
void BM_FillRows(benchmark::State& state)
{
    TModules modules;
    QuorixBench::AddBusyModules(modules);
    TPacketLogModel model(WindowBenchLog(), &modules);
    for (auto _ : state)
        model.Rebuild();
    QuorixBench::SetWork(state, "rows", double(model.rowCount()));
    // The rows and their index: one 32-bit index per shown event.
    state.counters["bytes/event"] = double(model.RowMemory() + sizeof(model)) / WindowEvents;
}

// A filter of ten comparisons applied to the million events.
void BM_FilterRows(benchmark::State& state)
{
    TModules modules;
    QuorixBench::AddBusyModules(modules);
    TPacketLogModel model(WindowBenchLog(), &modules);
    model.SetFilter(QString::fromLatin1(QuorixBench::TenTermFilter));
    for (auto _ : state)
        model.Rebuild();
    QuorixBench::SetWork(state, "shown", double(model.rowCount()));
    state.counters["bytes/event"] = double(model.RowMemory() + sizeof(model)) / WindowEvents;
}

// Scrolling: the texts of 50 visible rows, every column, at 1000 positions of the filtered list.
void BM_ScreenOfTexts(benchmark::State& state)
{
    TModules modules;
    QuorixBench::AddBusyModules(modules);
    TPacketLogModel model(WindowBenchLog(), &modules);
    model.SetFilter(QString::fromLatin1(QuorixBench::TenTermFilter));
    model.Rebuild();
    const int rows = model.rowCount();
    constexpr int Positions = 1000;
    constexpr int Screen = 50;
    int64_t texts = 0;
    for (auto _ : state) {
        texts = 0;
        for (int position = 0; position < Positions; ++position) {
            const int first = int(int64_t(position) * (rows - Screen) / Positions);
            for (int row = first; row < first + Screen; ++row)
                for (int column = 0; column < LogColumnCount; ++column) {
                    const QVariant text = model.data(model.index(row, column));
                    benchmark::DoNotOptimize(text);
                    texts += text.isValid() ? 1 : 0;
                }
        }
    }
    QuorixBench::SetWork(state, "texts", double(texts));
    // One screen of texts.
    state.counters["screen"] = benchmark::Counter(double(state.iterations()) * Positions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 10 000 frames logged one by one while the window is shown: the rows follow in batches.
void BM_AppendWhileShown(benchmark::State& state)
{
    QTemporaryDir folder;
    TApplicationSettings settings({folder.filePath("settings.ini"), folder.filePath("language.ini"), folder.filePath("credentials")});
    TProject project;
    TLoggingForm window(project, settings);
    window.resize(900, 600);
    window.show();
    QCoreApplication::processEvents();
    const TPacketLog& source = WindowBenchLog();
    constexpr int Appended = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        project.PacketLog().Clear();
        window.FlushLog();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        auto event = source.begin();
        for (int i = 0; i < Appended; ++i, ++event) {
            project.PacketLog().Add(*event);
            project.Links().CallLogUpdated();
            // The bus delivers frames between other events: let the window see them as they come.
            if (i % 100 == 99)
                QCoreApplication::processEvents();
        }
        // The last batch, without waiting for the window's batching timer.
        window.FlushLog();
        QCoreApplication::processEvents();
        if (window.Model().rowCount() != Appended)
            state.SkipWithError("rows missing");
    }
    QuorixBench::SetWork(state, "rows", window.Model().rowCount());
}

} // namespace

BENCHMARK(BM_FillRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenOfTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendWhileShown)->Unit(benchmark::kMillisecond);
