/*
 * Times the conversion between models and memory images for whole installations of relay modules.
 * A builder creates the modules, links their relays, adds program steps and serialises each
 * module, so that the images are filled before a read is timed. Both benchmarks then walk over all
 * modules in each pass, and the installation is built outside the timed loop.
 */
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Memory.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quorix;

namespace {

constexpr int RelayBuild = 0x2501;

// An installation of count generation-20 relay modules at addresses 1 to count, each with a full
// actions block (144 links from the relays of other modules) and a full programs block (122
// steps), serialised into their 2048-byte images.
std::unique_ptr<TQuorix> Installation(int count)
{
    if (!ActionsLoader)
        CreateActionsLoader();
    if (!ProgramStepActionsLoader)
        CreateProgramStepActionsLoader();
    auto quorix = std::make_unique<TQuorix>();
    std::vector<TKMQ16_20*> modules;
    // The count may be 255 at most, since the address is cut to a byte and 256 would become 0.
    for (int n = 1; n <= count; ++n) {
        auto module = TModule::CreateNew<TKMQ16_20>();
        module->Addresses().SetMainAddress(uint8_t(n));
        module->SetSerial(0x1000 + n);
        module->SetBuild(RelayBuild);
        module->FactoryDefaults();
        module->SetCaption(QStringLiteral("Relay module %1").arg(n));
        // The collection owns the module now; the plain pointer kept here is good only as long as
        // the installation lives.
        modules.push_back(static_cast<TKMQ16_20*>(quorix->Modules().Add(std::move(module))));
    }
    // Linking needs a second pass, because a module takes its initiators from modules that come
    // after it in the list.
    for (int m = 0; m < count; ++m) {
        TKMQ16_20& module = *modules[std::size_t(m)];
        for (int link = 0; link < TKMRY_V3::ActionLimit; ++link) {
            // Every 8 links move on to the next module, and the remainder wraps past the end. With
            // 32 modules, link 100 of module index 20 comes from index 33 % 32 = 1, relay 4, with
            // action 9. The 144 links reach up to 18 modules ahead, so a count of 19 or more keeps
            // a module from linking to itself.
            TKMQ16_20& other = *modules[std::size_t((m + 1 + link / 8) % count)];
            TRelay& initiator = *other.Relays().GetChannelBySubIdx(link % 8);
            TRelay& subject = *module.Relays().GetChannelBySubIdx(link % 8);
            subject.Actions().Add(&initiator, link % 13)->SetParameters({0xFF, 0xFF, 0xFF, 0xFF});
        }
        TProgramCollection& programs = module.GetProgramCollection();
        // Steps cycle through the 8 relays and the actions 248 to 255: step 121 gets relay 1,
        // action 249 and the time 1:01.
        for (int s = 0; s < TKMRY_V3::ProgramSteps; ++s) {
            auto step = std::make_unique<TProgramStep_V2>();
            step->SetChannel(module.Relays().GetChannelBySubIdx(s % 8));
            step->SetActionIndex(248 + s % 8);
            step->SetTime(QTime(s % 24, s % 60));
            programs.ProgramSteps().Add(std::move(step));
        }
        module.Serialize();
    }
    return quorix;
}

// Every module's image into its model (the read's deserialise, without the normalising write).
void BM_DeserializeRelayInstallation(benchmark::State& state)
{
    const auto quorix = Installation(int(state.range(0)));
    int modules = 0;
    for (auto _ : state) {
        // Reset in each pass, so the stated work is the modules of one pass and does not grow with
        // the number of passes.
        modules = 0;
        for (TModule* module : quorix->Modules()) {
            module->Deserialize(RelayBuild, true);
            ++modules;
        }
    }
    QuorixBench::SetWork(state, "modules", modules);
    state.SetComplexityN(state.range(0));
}
// The range gives 32, 64, 128 and 255 modules, and the times are fitted to a linear cost per
// module.
BENCHMARK(BM_DeserializeRelayInstallation)->RangeMultiplier(2)->Range(32, 255)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Every module's model into its image.
void BM_SerializeRelayInstallation(benchmark::State& state)
{
    const auto quorix = Installation(int(state.range(0)));
    int modules = 0;
    for (auto _ : state) {
        modules = 0;
        for (TModule* module : quorix->Modules()) {
            module->Serialize();
            ++modules;
        }
    }
    QuorixBench::SetWork(state, "modules", modules);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SerializeRelayInstallation)->RangeMultiplier(2)->Range(32, 255)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
