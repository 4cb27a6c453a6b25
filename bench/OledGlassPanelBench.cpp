/*
 * Times the two directions between an OLED glass panel model and its memory image. Both benchmarks
 * get the same filled panel from OledPanelInstallation before their timed loop starts. That
 * function ends by serialising the panel, so the first deserialise already finds a complete image.
 * The returned installation owns the panel, and the raw pointer handed out with it is valid only
 * while that installation lives.
 */
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Memory.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quorix;

namespace {

constexpr int OledBenchBuild = 0x1640;

// An OLED glass panel with all eight pages shown, each with its own picture, and a full list of
// program steps, serialised into its image.
std::unique_ptr<TQuorix> OledPanelInstallation(TKMQ38*& panel)
{
    // The loaders are global and both benchmarks come through here, so each is created only if it
    // is not there yet.
    if (!ActionsLoader)
        CreateActionsLoader();
    if (!ProgramStepActionsLoader)
        CreateProgramStepActionsLoader();
    auto quorix = std::make_unique<TQuorix>();
    auto module = TModule::CreateNew<TKMQ38>();
    for (int a = 0; a < module->Addresses().Count(); ++a)
        module->Addresses().SetAddress(a, uint8_t(0x20 + a));
    module->SetBuild(OledBenchBuild);
    module->FactoryDefaults();
    panel = static_cast<TKMQ38*>(quorix->Modules().Add(std::move(module)));
    for (int p = 0; p < TOledGlassPanel::PageCount; ++p) {
        std::array<uint8_t, OledPageBytes> picture;
        // Page 0 counts up in threes and page 1 in fours, modulo 256, so no two pages carry the
        // same picture.
        for (int i = 0; i < OledPageBytes; ++i)
            picture[std::size_t(i)] = uint8_t(i * (p + 3));
        panel->Pages(p).SetVisible(true);
        panel->PagePicture(p).Load(picture);
    }
    TProgramCollection& programs = panel->GetProgramCollection();
    for (int s = 0; s < programs.ProgramSteps().Limit(); ++s) {
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(panel->PushButtons().GetChannelBySubIdx(s % TOledGlassPanel::OledButtons));
        step->SetActionIndex(250);
        // The remainders keep hour and minute valid for any step number: step 61 gets 13:01.
        step->SetTime(QTime(s % 24, s % 60));
        programs.ProgramSteps().Add(std::move(step));
    }
    panel->Serialize();
    return quorix;
}

// The image into the model, pictures included (the read's deserialise, without the normalising
// write).
void BM_DeserializeOledGlassPanel(benchmark::State& state)
{
    TKMQ38* panel = nullptr;
    const auto quorix = OledPanelInstallation(panel);
    // Every pass reads the same image, for the build the panel was given when it was filled.
    for (auto _ : state)
        panel->Deserialize(OledBenchBuild, true);
    QuorixBench::SetWork(state, "steps", panel->GetProgramCollection().ProgramSteps().Count());
}

// The model into its image, pictures included.
void BM_SerializeOledGlassPanel(benchmark::State& state)
{
    TKMQ38* panel = nullptr;
    const auto quorix = OledPanelInstallation(panel);
    for (auto _ : state)
        panel->Serialize();
    QuorixBench::SetWork(state, "steps", panel->GetProgramCollection().ProgramSteps().Count());
}

} // namespace

BENCHMARK(BM_DeserializeOledGlassPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeOledGlassPanel)->Unit(benchmark::kMillisecond);
