#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Memory.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace Quorix;

namespace {

constexpr int PanelBuild = 0x2320;

// An installation with one edge-lit OLED panel whose eight pages are all shown: seven with the
// factory pictures and one with a noisy picture stored as the plain 2048-byte bit map.
struct TOledPanelInstallation
{
    std::unique_ptr<TQuorix> Quorix = std::make_unique<TQuorix>();
    TKMQ51* Panel = nullptr;

    TOledPanelInstallation()
    {
        if (!ActionsLoader)
            CreateActionsLoader();
        if (!ProgramStepActionsLoader)
            CreateProgramStepActionsLoader();
        auto module = TModule::CreateNew<TKMQ51>();
        module->Addresses().SetMainAddress(0x20);
        module->SetBuild(PanelBuild);
        Panel = static_cast<TKMQ51*>(Quorix->Modules().Add(std::move(module)));
        Panel->FactoryDefaults();
        std::mt19937 rng(7);
        TEdgeLitOledPicture& noisy = Panel->Page(7).Picture();
        for (uint8_t& b : noisy.EncodedBytes())
            b = uint8_t(rng());
        noisy.SetEncodedLength(OledRawSize);
        for (int p = 0; p < TEdgeLitOled::PageCount; ++p)
            Panel->Page(p).SetVisible(true);
        Panel->Serialize();
    }

    // The stored bytes of the pictures of the shown pages.
    int PictureBytes() const
    {
        int bytes = 0;
        for (int p = 0; p < TEdgeLitOled::PageCount; ++p)
            if (Panel->Page(p).Visible())
                bytes += Panel->Page(p).Picture().EncodedLength();
        return bytes;
    }
};

// The image into the model with all its pages and pictures (the read's deserialise, without the
// normalising write).
void BM_DeserializeEdgeLitOledPanel(benchmark::State& state)
{
    TOledPanelInstallation installation;
    // A read that fails half-way would be measured short.
    installation.Panel->Deserialize(PanelBuild, true);
    if (!installation.Quorix->Log().isEmpty())
        state.SkipWithError(installation.Quorix->Log().join('\n').toStdString().c_str());
    for (auto _ : state)
        installation.Panel->Deserialize(PanelBuild, true);
    QuorixBench::SetWork(state, "picture_bytes", installation.PictureBytes());
}
BENCHMARK(BM_DeserializeEdgeLitOledPanel)->Unit(benchmark::kMillisecond);

// The model into its image.
void BM_SerializeEdgeLitOledPanel(benchmark::State& state)
{
    TOledPanelInstallation installation;
    for (auto _ : state)
        installation.Panel->Serialize();
    QuorixBench::SetWork(state, "picture_bytes", installation.PictureBytes());
}
BENCHMARK(BM_SerializeEdgeLitOledPanel)->Unit(benchmark::kMillisecond);

} // namespace
