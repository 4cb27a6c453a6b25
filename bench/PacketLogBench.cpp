/*
 * Times a packet log being filled in memory, written to a text file and loaded back. The
 * benchmarks share the reproducible frames of MakeFrames, and Fill puts them into a log with
 * made-up time stamps, except where the cost of reading the clock is itself measured. Rates are
 * worked out from the constant Frames, while the reported work comes from the log or the file.
 */
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/PacketLog/PacketLogFile.h"
#include "support/Smoke.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <random>
#include <vector>

using namespace Quorix;

namespace {

constexpr int Frames = QuorixBench::Workload(1000000, 100000);

// A mix of frames of 0 to 8 data bytes as a busy bus carries them.
std::vector<TPacket> MakeFrames(int count)
{
    // The fixed seed gives the same frames in every run, which keeps results comparable.
    std::mt19937 rng(42);
    std::vector<TPacket> frames(static_cast<std::size_t>(count));
    for (TPacket& p : frames) {
        p.SetPriority(TPriority(rng() % 4));
        p.SetAddress(uint8_t(rng()));
        // The remainder gives 0 to 8 data bytes; the size is set first because the loop below runs
        // up to it.
        p.SetDataSize(uint8_t(rng() % 9));
        for (int i = 0; i < p.DataSize(); ++i)
            p.SetData(i, uint8_t(rng()));
        p.Finalize();
    }
    return frames;
}

// Reads the clock once and spaces the stamps 1 ms apart, so a million frames span 1000 seconds.
// Even frames go in as pIn, odd ones as pOut.
void Fill(TPacketLog& log, const std::vector<TPacket>& frames)
{
    TTimestamp t = TTimestamp::Now();
    for (std::size_t i = 0; i < frames.size(); ++i)
        log.Add(TTimestamp::FromMSecs(t.MSecs() + int64_t(i)), i % 2 ? TPacketDirection::pOut : TPacketDirection::pIn, frames[i]);
}

// Frames or lines handled per second over every iteration.
benchmark::Counter PerSecond(const benchmark::State& state)
{
    return benchmark::Counter(double(Frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The figure covers the whole process, so only the difference between two readings means anything.
std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// Appending frames as the installation logs them, with the heap taken per logged frame.
void BM_Append(benchmark::State& state)
{
    const auto frames = MakeFrames(Frames);
    double bytesPerFrame = 0;
    int logged = 0;
    for (auto _ : state) {
        // Read before the log exists and again while it is still full, so the difference is what
        // the log holds.
        const std::size_t before = HeapInUse();
        TPacketLog log;
        Fill(log, frames);
        bytesPerFrame = double(HeapInUse() - before) / Frames;
        // Clearing with the timer stopped leaves only an emptied log for the destructor, which
        // runs after timing resumes.
        state.PauseTiming();
        logged = log.Count();
        log.Clear();
        state.ResumeTiming();
    }
    QuorixBench::SetWork(state, "frames", logged);
    state.counters["frames/s"] = PerSecond(state);
    state.counters["bytes/frame"] = bytesPerFrame;
}

// The same with the time stamp of each frame taken from the clock.
void BM_AppendWithClock(benchmark::State& state)
{
    const auto frames = MakeFrames(Frames);
    int logged = 0;
    for (auto _ : state) {
        TPacketLog log;
        for (std::size_t i = 0; i < frames.size(); ++i)
            log.Add(TTimestamp::Now(), TPacketDirection::pIn, frames[i]);
        state.PauseTiming();
        logged = log.Count();
        log.Clear();
        state.ResumeTiming();
    }
    QuorixBench::SetWork(state, "frames", logged);
    state.counters["frames/s"] = PerSecond(state);
}

void BM_WriteFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TPacketLog log;
    Fill(log, MakeFrames(Frames));
    for (auto _ : state)
        TPacketLogTextWriter(log).SaveToFile(dir.filePath("bench.log"));
    QuorixBench::SetWork(state, "file_bytes", double(QFileInfo(dir.filePath("bench.log")).size()));
    state.counters["lines/s"] = PerSecond(state);
}

void BM_ReadFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("bench.log");
    TPacketLog log;
    Fill(log, MakeFrames(Frames));
    TPacketLogTextWriter(log).SaveToFile(name);
    for (auto _ : state)
        TPacketLogTextReader(log).LoadFromFile(name);
    // The log still holds the written frames when the first load starts, so this count is right
    // only if loading replaces the contents: appending would give twice Frames after one pass.
    if (log.Count() != Frames)
        state.SkipWithError("not every line was read back");
    QuorixBench::SetWork(state, "lines", log.Count());
    state.counters["lines/s"] = PerSecond(state);
}

} // namespace

BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendWithClock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
