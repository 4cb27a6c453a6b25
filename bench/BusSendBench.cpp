#include "Quorix/IO/SerialBus.h"
#include "support/PacketHelpers.h"
#include "support/PtyPeer.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

using namespace Quorix;

namespace {

// Frames that one open serial bus pushes through its queue, its sender thread and the write on
// the UI thread, with every delay 0, into a pseudo-terminal whose far end reads them.
void BM_SendThroughPty(benchmark::State& state)
{
    QuorixTest::TPtyPeer peer(false);
    TSerialBus bus;
    bus.SetPort(peer.Path());
    bus.SetSendDelay(0);
    bus.Open();
    if (!bus.Connected()) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    const TPacket frame = QuorixTest::Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});
    const int batch = int(state.range(0));
    int64_t frames = 0;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < batch; ++i)
            bus.Send(frame, [&](TCustomBus*, const TPacket&) { ++done; }, 0, 0);
        while (done < batch)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        frames += done;
    }
    QuorixBench::SetWork(state, "frames", double(frames));
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SendThroughPty)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
