/*
 * Times the encoding of 1000 pictures into their stored form and the decoding back. Both
 * benchmarks take the same picture list, which is drawn once and then kept, so drawing stays out
 * of the timed loops. The decoder's input is encoded before its loop starts. Each benchmark also
 * counts the pictures that gave a result in its last pass.
 */
#include "Quorix/Oled/EdgeLitOledDrawer.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/RLEncoder.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Quorix;

namespace {

constexpr int PictureCount = 1000;

// Pages as users make them (texts and small pictures on some of the nine lines), and every
// tenth one a noisy photo-like picture that is stored as the plain bit map.
std::vector<QImage> MakePictures()
{
    // The fixed seed gives each run of the program the same pictures; an added or removed rng call
    // shifts all later draws.
    std::mt19937 rng(42);
    const QString words[] = {"Living", "Kitchen", "21.5 C", "Lights", "Blinds", "Scene 3", "Off", "On", "Garden"};
    std::vector<QImage> pictures;
    pictures.reserve(PictureCount);
    for (int i = 0; i < PictureCount; ++i) {
        if (i % 10 == 9) {
            QImage noise(OledPictureSize, OledPictureSize, QImage::Format_Mono);
            // In Format_Mono setPixel takes a colour table index, so the value must be 0 or 1.
            for (int y = 0; y < OledPictureSize; ++y)
                for (int x = 0; x < OledPictureSize; ++x)
                    noise.setPixel(x, y, rng() % 2);
            pictures.push_back(noise);
            continue;
        }
        TEdgeLitOledPicture page;
        page.SetBold(rng() % 2);
        for (int n = 0; n < TEdgeLitOledPicture::LineCount; ++n) {
            TEdgeLitOledLine& line = page.Lines(n);
            if (rng() % 3 == 0)
                continue;
            line.SetTextLeft(words[rng() % std::size(words)]);
            if (rng() % 2)
                line.SetTextRight(words[rng() % std::size(words)]);
            if (rng() % 4 == 0) {
                // The icon is 8 to 16 pixels wide and 8 to 12 high. A new QImage has undefined
                // contents, hence the fill.
                QImage icon(8 + int(rng() % 9), 8 + int(rng() % 5), QImage::Format_RGB32);
                icon.fill(Qt::white);
                line.SetPictureMiddle(icon);
            }
        }
        pictures.push_back(TEdgeLitOledDrawer(page).Bitmap());
    }
    return pictures;
}

const std::vector<QImage>& Pictures()
{
    // Built on the first call, so callers fetch the list before their timed loop.
    static const std::vector<QImage> pictures = MakePictures();
    return pictures;
}

void BM_EncodePictures(benchmark::State& state)
{
    const auto& pictures = Pictures();
    int encoded = 0;
    for (auto _ : state) {
        // Reset in each pass, so the count stays at most 1000 however many iterations run.
        encoded = 0;
        for (const QImage& picture : pictures) {
            TRLEncoder encoder(picture);
            const TEncodedData data = encoder.Encode();
            benchmark::DoNotOptimize(data);
            encoded += data.empty() ? 0 : 1;
        }
    }
    QuorixBench::SetWork(state, "pictures", encoded);
    // kIsRate divides by the measured time: 50 iterations in 2 s give 50 * 1000 / 2 = 25000
    // pictures/s.
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()) * PictureCount, benchmark::Counter::kIsRate);
}

void BM_DecodePictures(benchmark::State& state)
{
    std::vector<TEncodedData> stored;
    std::size_t bytes = 0;
    for (const QImage& picture : Pictures()) {
        stored.push_back(TRLEncoder(picture).Encode());
        bytes += stored.back().size();
    }
    int decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (const TEncodedData& data : stored) {
            const QImage picture = DecodeOledPicture(data);
            benchmark::DoNotOptimize(picture);
            decoded += picture.isNull() ? 0 : 1;
        }
    }
    QuorixBench::SetWork(state, "pictures", decoded);
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()) * PictureCount, benchmark::Counter::kIsRate);
    // A plain average over the list, noise pictures included; it does not depend on the timing.
    state.counters["stored bytes/picture"] = double(bytes) / PictureCount;
}

} // namespace

BENCHMARK(BM_EncodePictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePictures)->Unit(benchmark::kMillisecond);
