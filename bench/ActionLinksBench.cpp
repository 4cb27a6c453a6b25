/*
 * Times the building, deleting and storing of links between push buttons and relays in
 * installations made in memory. The helpers create test modules with a fixed channel layout and
 * spread links over them by arithmetic on the link number, so each run gets the same links. Two
 * benchmarks rebuild the installation in every iteration with the clock paused where needed; the
 * two round trips keep one installation and repeatedly write its links to module memory and read
 * them back. All of them need the global action catalogue first.
 */
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Memory.h"
#include "Quorix/Memory/Block.h"
#include "support/Smoke.h"
#include "support/Work.h"
#include "support/TestModel.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr int ChannelsPerKind = 8;
constexpr int MemorySize = 8192;

void EnsureCatalogue()
{
    if (!ActionsLoader)
        CreateActionsLoader();
}

// Eight relays, then eight push buttons (ids 1 to 128 each); every channel counts its own links.
TTestModel* AddModule(TQuorix& quorix, uint8_t address, TModuleType type = TModuleType::KMQ02)
{
    // The order of the two AddChannels calls is what Relay and Button rely on: items 0 to 7 are
    // relays, 8 to 15 push buttons. The limit of 1000 leaves ample room, as Link makes a module
    // the subject of about 40 links at most with the arguments used here.
    auto module = TModule::CreateNew<TTestModel>(type, MemorySize);
    module->AddChannels(ChannelsPerKind, TChannelType::chRelay, {TActionType::atSubject});
    module->AddChannels(ChannelsPerKind, TChannelType::chPushButton, {TActionType::atInitiator});
    for (TChannel* channel : module->Channels())
        channel->Actions().SetLimit(TActionLimitType::altChannel, 1000);
    module->SetBuild(0x1000);
    module->Addresses().SetMainAddress(address);
    return static_cast<TTestModel*>(quorix.Modules().Add(std::move(module)));
}

TChannel* Relay(const TModule* module, int i)
{
    return module->Channels().Item(i % ChannelsPerKind);
}

TChannel* Button(const TModule* module, int i)
{
    // Any non-negative i wraps within the eight buttons: 11 gives item 8 + 3 = 11, while Relay
    // turns the same 11 into item 3.
    return module->Channels().Item(ChannelsPerKind + i % ChannelsPerKind);
}

// Modules at addresses 1 .. modules, and links spread over them: link k goes from a button of
// one module to a relay of another, with one of the eight relay actions.
std::vector<TTestModel*> Link(TQuorix& quorix, int modules, int links)
{
    std::vector<TTestModel*> list;
    for (int m = 0; m < modules; ++m)
        list.push_back(AddModule(quorix, uint8_t(m + 1)));
    for (int k = 0; k < links; ++k) {
        const int subject = k % modules;
        // The offset from the subject runs from 1 to modules - 1, so a module is never linked to
        // itself. With 255 modules, link 0 goes from module 1 to module 0 and link 255 from module
        // 2 to module 0. At least two modules are needed, since modules - 1 is a divisor.
        const int initiator = (subject + 1 + (k / modules) % (modules - 1)) % modules;
        // The divisors 7 and 3 make relay, button and action change at different paces, which
        // varies their combinations.
        Relay(list[std::size_t(subject)], k / 7)->Actions().Add(Button(list[std::size_t(initiator)], k / 3), k % 8);
    }
    return list;
}

// The module-level actions of the type whose parameters select no channel.
std::vector<int32_t> HubActionNumbers(TModuleType type)
{
    using enum TQuorixActionParameterType;
    std::vector<int32_t> numbers;
    for (const TQuorixAction* action : *ActionsLoader->Modules().Items(type)) {
        // A parameter can consist of several parts, so each is unwrapped first; a single part that
        // names a channel rules the action out.
        bool selects = false;
        for (const TQuorixActionParameter* parameter : action->Parameters())
            for (const TQuorixActionParameter* part : ActionsLoader->UnwrapParameter(parameter))
                selects = selects || part->ParameterType() == vtChannelId || part->ParameterType() == vtChannelId7
                          || part->ParameterType() == vtChannelBits20;
        if (action->ChannelType() == TChannelType::chHub && !selects)
            numbers.push_back(action->Number());
    }
    return numbers;
}

int LinksOf(const TModule* module)
{
    int links = 0;
    for (const TChannel* channel : module->Channels())
        links += channel->Actions().Count();
    return links;
}

// Linking 10,000 actions across 255 modules.
void BM_LinkActions(benchmark::State& state)
{
    EnsureCatalogue();
    int linked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto quorix = std::make_unique<TQuorix>();
        state.ResumeTiming();
        // Link also creates the modules, so their construction is part of the measured time;
        // creating and destroying the installation is not.
        Link(*quorix, int(state.range(0)), int(state.range(1)));
        state.PauseTiming();
        linked = 0;
        for (const TModule* module : quorix->Modules())
            linked += LinksOf(module);
        quorix.reset();
        state.ResumeTiming();
    }
    QuorixBench::SetWork(state, "links", linked);
}
BENCHMARK(BM_LinkActions)->Args({255, 10000})->Iterations(QuorixBench::Iterations(20))->Unit(benchmark::kMillisecond);

// Deleting one module with its links; the same links per module in installations of different
// sizes, and a module that holds ten times as many links.
void BM_DeleteModule(benchmark::State& state)
{
    EnsureCatalogue();
    const int modules = int(state.range(0));
    const int links = int(state.range(1));
    int held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto quorix = std::make_unique<TQuorix>();
        const std::vector<TTestModel*> list = Link(*quorix, modules, links);
        // Extra links start at buttons of list[0] and end at relays of the other modules, the + 1
        // skipping list[0] itself. With 255 modules and 10000 links it already takes part in 79,
        // 40 as subject and 39 as initiator, so 700 more make it about ten times as many.
        for (int k = 0; k < int(state.range(2)); ++k)
            Relay(list[std::size_t(k % (modules - 1)) + 1], k)->Actions().Add(Button(list[0], k / 8), k % 8);
        // Counted while the module still exists; only its removal is timed.
        held = LinksOf(list[0]);
        state.ResumeTiming();
        quorix->Modules().RemoveAndFree(list[0]);
        state.PauseTiming();
        quorix.reset();
        state.ResumeTiming();
    }
    state.counters["modules"] = double(modules);
    QuorixBench::SetWork(state, "links_held", held);
}
BENCHMARK(BM_DeleteModule)
    ->Args({64, 2500, 0})
    ->Args({255, 10000, 0})
    ->Args({255, 10000, 700})
    ->Iterations(QuorixBench::Iterations(100)) // each iteration builds the installation anew, untimed
    ->Unit(benchmark::kMicrosecond);

// The module-level table of a full push-button panel: written into its actions block and read
// back (links rebuilt from the entries).
void BM_ModuleActionTableRoundTrip(benchmark::State& state)
{
    EnsureCatalogue();
    const int limit = int(state.range(0));
    TQuorix quorix;
    auto panel = TModule::CreateNew<TTestModel>(TModuleType::KMQ48, MemorySize);
    panel->AddChannels(11, TChannelType::chPushButton, {TActionType::atSubject});
    panel->Channels().AddNew(std::make_unique<THub>(panel->Channels(), 0), -1);
    for (TChannel* channel : panel->Channels())
        channel->Actions().SetLimit(TActionLimitType::altModule, limit);
    panel->SetBuild(0x2000);
    panel->Addresses().SetMainAddress(0xF0);
    TModule* module = quorix.Modules().Add(std::move(panel));
    std::vector<TTestModel*> initiators;
    // Enough modules for one button per link: a limit of 255 needs 32 modules, 1000 needs 125.
    // Their addresses stay below the panel's 0xF0.
    for (int m = 0; m * ChannelsPerKind < limit; ++m)
        initiators.push_back(AddModule(quorix, uint8_t(m + 1)));
    // The eleven buttons take items 0 to 10, so the hub added after them is item 11.
    TChannel* hub = module->Channels().Item(11);
    const std::vector<int32_t> numbers = HubActionNumbers(TModuleType::KMQ48);
    // Link 254 uses button 6 of module 31; no two links share a button. The action numbers repeat
    // in turn, so the list must not be empty.
    for (int k = 0; k < limit; ++k)
        hub->Actions().Add(Button(initiators[std::size_t(k / ChannelsPerKind)], k),
                           numbers[std::size_t(k) % numbers.size()]);
    const auto block = TMemoryBlockFactory::ConstructActionsBlock(module->Memory(), 0, limit);

    for (auto _ : state) {
        // Clearing first means that the entries read back come from this round's write. The links
        // rebuilt by the read are the input of the next round.
        module->Memory().Clear();
        WriteModuleActionsBlock(*module, *block);
        ReadModuleActionsBlock(*module, *block);
    }
    // As every round starts from the links the last one rebuilt, one check after the loop also
    // notices links lost in an earlier round.
    if (CountModuleActions(*module) != limit)
        state.SkipWithError("links lost in the round trip");
    QuorixBench::SetWork(state, "links", CountModuleActions(*module));
}
BENCHMARK(BM_ModuleActionTableRoundTrip)->Arg(255)->Arg(632)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The per-channel tables of a full module: eight relays with 64 records each, and a dimmer
// layout of seven address/bit-mask groups of twelve pairs with twelve atmosphere entries.
void BM_ChannelActionTablesRoundTrip(benchmark::State& state)
{
    EnsureCatalogue();
    TQuorix quorix;
    std::vector<TTestModel*> initiators;
    for (int m = 0; m < 12; ++m)
        initiators.push_back(AddModule(quorix, uint8_t(m + 1)));
    TTestModel* subject = AddModule(quorix, 0xF0);
    for (int r = 0; r < ChannelsPerKind; ++r) {
        TChannelActions& records = Relay(subject, r)->Actions();
        // Replaces the limit of 1000 set by AddModule. The 64 records then fill it exactly, each
        // from a different button: record 63 comes from module 3, button 5.
        records.SetLimit(TActionLimitType::altChannel, 64);
        for (int k = 0; k < 64; ++k)
            records.Add(Button(initiators[std::size_t(k % 12)], k / 12), k % 8);
    }
    int links = 0;
    for (auto _ : state) {
        subject->Memory().Clear();
        // Tables lie 384 apart, 6 for each of the 64 records. Eight of them end at 3072, clear of
        // the dimmer layout at 4096.
        for (int r = 0; r < ChannelsPerKind; ++r)
            subject->SaveActions6(Relay(subject, r)->Actions(), r * 384);
        for (int r = 0; r < ChannelsPerKind; ++r)
            subject->LoadActions6(Relay(subject, r)->Actions(), r * 384);
        // Relay 0 doubles as the dimmer. Seven groups of 24 take 168, which is where the
        // atmosphere part starts; its further tables follow at 192 and 204. Whatever these loads
        // leave in relay 0 is what the next round saves.
        TChannelActions& dimmer = Relay(subject, 0)->Actions();
        subject->SaveActions(dimmer, 4096, 24, 7);
        subject->SaveAtmospheres(dimmer, 4096 + 168, 24, 7, 4096 + 192, 4096 + 204, true);
        subject->LoadActions(dimmer, 4096, 24, 7);
        subject->LoadAtmospheres(dimmer, 4096 + 168, 24, 7, 4096 + 192, 4096 + 204, true);
        links = dimmer.Count();
    }
    QuorixBench::SetWork(state, "dimmer_links", links);
}
BENCHMARK(BM_ChannelActionTablesRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
