#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Firmware/Parser.h"
#include "Quorix/Firmware/Writer.h"
#include "support/FirmwareImages.h"
#include "support/SimulatedBootloader.h"
#include "support/SimulatedInstallation.h"
#include "support/Smoke.h"
#include "support/TestModel.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr int64_t FlashBase = 0x08000000;
constexpr TModuleType BenchType = TModuleType::KMQ48; // processor 0x4204: write ranges from the kept bytes

// Images of 16 KB to 256 KB are parsed, one of 32 KB is written. The smoke run parses up to 32 KB
// and writes one page, with a short send delay and short broadcast intervals.
constexpr int LargestKilobytes = QuorixBench::Workload(256, 32);
constexpr int WriteKilobytes = QuorixBench::Workload(32, 2);
constexpr int PacedSendDelay = QuorixBench::Workload(TTcpBus::DefaultSendDelay, 2);

// The HEX text of a KMQ48 image of kilobytes KB of program from 0x1000 on.
QByteArray BenchImageText(int kilobytes)
{
    THexBytes bytes;
    FillPattern(bytes, FlashBase + 0x1000, FlashBase + 0x1000 + kilobytes * 1024 - 1);
    bytes[FlashBase + 0x101E] = 0x23;
    bytes[FlashBase + 0x101F] = 0x17;
    return HexText(bytes);
}

// The image built from the text, alone in its list.
TFirmwares BuildImage(const QByteArray& text)
{
    TFirmwares list;
    AddFirmware(list, BenchType, QStringLiteral("KMQ48"), [&](TFirmwareParser& parser) { parser.ParseText(text); });
    return list;
}

// Every byte the writer sends in single mode: four from each step of every range.
int LookUpStepBytes(const TFirmware& image)
{
    int sum = 0;
    for (const TMemoryRange& range : image.WriteRanges())
        for (int32_t step = range.AddrFrom(); step <= range.AddrTo(); step += 4)
            for (int k = 0; k < 4; ++k)
                sum += image.ProgramData().GetValueOrErased(step + k);
    return sum;
}

// Parses an image of range(0) KB, builds its write ranges and build number, and looks up every
// byte the writer sends. The time per KB stays the same as the image grows.
void BM_ParseImageAndLookUpSteps(benchmark::State& state)
{
    const int kilobytes = int(state.range(0));
    const QByteArray text = BenchImageText(kilobytes);
    int writeBytes = 0;
    for (auto _ : state) {
        const TFirmwares image = BuildImage(text);
        benchmark::DoNotOptimize(LookUpStepBytes(image.Item(0)));
        writeBytes = image.Item(0).WriteRangesSize();
    }
    state.SetBytesProcessed(state.iterations() * kilobytes * 1024);
    QuorixBench::SetWork(state, "write_bytes", writeBytes);
    state.SetComplexityN(kilobytes);
}

// The look-ups alone.
void BM_LookUpSteps(benchmark::State& state)
{
    const TFirmwares image = BuildImage(BenchImageText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(LookUpStepBytes(image.Item(0)));
    QuorixBench::SetWork(state, "write_bytes", image.Item(0).WriteRangesSize());
    state.SetComplexityN(state.range(0));
}

// The writer's own timings; shorter broadcast intervals and leave delay in the smoke run.
TFirmwareWriterTimings WriteTimings()
{
    TFirmwareWriterTimings timings;
    if (QuorixBench::Smoke) {
        timings.WriteInterval = 2;
        timings.PageWriteInterval = 6;
        timings.LeaveDelay = 100;
    }
    return timings;
}

// Writes a 32 KB image through the real TCP bus, whose send delay is range(0) ms, into range(1)
// simulated modules in their bootloaders: one module is written in acknowledged 4-byte steps, a
// group in paced 2-byte broadcasts. The bound is what pacing alone costs: one send delay per step
// for one module; the write interval per step and the longer interval after each page start for
// a group; the leave delay in both. "over_bound_%" tells how far above that the write took.
void BM_WriteImageThroughSimulatedBootloader(benchmark::State& state)
{
    const int delay = int(state.range(0));
    const int modules = int(state.range(1));
    TRegisteredModelClass modelClass{BenchType, TestModelClass(BenchType)};
    TSimulatedInstallation bus;
    TSimulatedBootloaders bootloaders(bus.Simulated);
    for (int i = 0; i < modules; ++i)
        bootloaders.Add(bus.Simulated.Add({BenchType, uint8_t(0x20 + i), uint16_t(0x100 + i), 0x1000, 0, {}}));
    if (!bus.Connect(delay) || !bus.Detect(0x20, uint8_t(0x20 + modules - 1), modules, 10000)) {
        state.SkipWithError("the simulated bus did not answer");
        return;
    }
    const TFirmwares images = BuildImage(BenchImageText(WriteKilobytes));
    const TFirmware* image = &images.Item(0);
    const TFirmwareWriterTimings timings = WriteTimings();
    const int increment = modules > 1 ? 2 : 4;
    const int steps = image->WriteRangesSize() / increment;
    const int pages = image->WriteRangesSize() / ProcessorModelInfo(image->Processor()).PageSize;

    qint64 elapsedMs = 0;
    for (auto _ : state) {
        TFirmwareWriter writer(*image, timings);
        bool done = false;
        writer.OnFinish = [&](TFirmwareWriter*) { done = true; };
        writer.OnAbort = [&](TFirmwareWriter*, TAbortReason) { done = true; };
        for (TModule* module : bus.Installation.Modules())
            writer.AddModule(module);
        QElapsedTimer clock;
        clock.start();
        writer.Start();
        WaitUntil([&] { return done; }, 3600000);
        elapsedMs += clock.elapsed();
        if (writer.State() != TFirmwareWriterState::fuwsDone
            || bootloaders.Item(0).Flash().size() != std::size_t(image->WriteRangesSize())) {
            state.SkipWithError("the image was not written");
            break;
        }
    }
    const double bound = modules > 1 ? double(steps) * timings.WriteInterval
                                           + double(pages) * (timings.PageWriteInterval - timings.WriteInterval)
                                           + timings.LeaveDelay
                                     : double(steps) * delay + timings.LeaveDelay;
    QuorixBench::SetWork(state, "written_bytes", double(bootloaders.Item(0).Flash().size()));
    state.counters["steps"] = steps;
    state.counters["bound_ms"] = bound;
    if (state.iterations() > 0)
        state.counters["over_bound_%"] = (double(elapsedMs) / double(state.iterations()) / bound - 1) * 100;
}

} // namespace

BENCHMARK(BM_ParseImageAndLookUpSteps)
    ->RangeMultiplier(2)
    ->Range(16, LargestKilobytes)
    ->ArgName("KB")
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LookUpSteps)->RangeMultiplier(2)->Range(16, LargestKilobytes)->ArgName("KB")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteImageThroughSimulatedBootloader)
    ->Args({0, 1})
    ->ArgNames({"delay", "modules"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// With the default send delay and with the broadcast pacing a write takes minutes: one run each.
BENCHMARK(BM_WriteImageThroughSimulatedBootloader)
    ->Args({PacedSendDelay, 1})
    ->Args({0, 2})
    ->ArgNames({"delay", "modules"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
