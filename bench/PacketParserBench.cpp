#include "Quorix/IO/PacketParser.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Quorix;

namespace {

// Valid frames of 0 to 8 data bytes with about 5 % garbage bytes between them.
std::vector<uint8_t> MakeStream(std::size_t size)
{
    std::mt19937 rng(42);
    std::vector<uint8_t> stream;
    stream.reserve(size + MaxPacketSize);
    while (stream.size() < size) {
        if (rng() % 100 < 5) {
            stream.push_back(uint8_t(rng()));
            continue;
        }
        TPacket p;
        p.SetPriority(TPriority(rng() % 4));
        p.SetAddress(uint8_t(rng()));
        p.SetDataSize(uint8_t(rng() % 9));
        for (int i = 0; i < p.DataSize(); ++i)
            p.SetData(i, uint8_t(rng()));
        const TRawPacket raw = p.Finalize();
        stream.insert(stream.end(), raw.begin(), raw.begin() + p.Size());
    }
    return stream;
}

// The parser fed in pieces of 1024 bytes, as the TCP bus hands them over.
void BM_ParseStream(benchmark::State& state)
{
    const auto stream = MakeStream(std::size_t(state.range(0)));
    int64_t frames = 0;
    for (auto _ : state) {
        TPacketParser parser;
        for (std::size_t pos = 0; pos < stream.size(); pos += 1024) {
            parser.Feed(stream.data() + pos, int(std::min<std::size_t>(1024, stream.size() - pos)));
            while (auto p = parser.Next())
                ++frames;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
    QuorixBench::SetWork(state, "frames", double(frames));
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

} // namespace

// Sizes 1 MB and 16 MB: the cost per frame must not grow with the amount of data.
BENCHMARK(BM_ParseStream)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
