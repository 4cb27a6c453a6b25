/*
 * Times how fast a module's programs move between the object model and its memory. One fixture
 * builds a module with a full step list and serialises it once, so that a read finds filled memory
 * from the start. Writing and reading go through the same addresses in the same order, and each
 * benchmark builds its own fixture outside the timed loop.
 */
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Memory.h"
#include "Quorix/Memory/Block.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/FullStepLists.h"
#include "support/TestProgramModel.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The largest step list of the models, in a memory layout of that size.
constexpr int MaxProgramSteps = 170;
constexpr int ProgramsAddress = 2980;
constexpr int AlarmsAddress = 2900;
constexpr int CalendarAddress = 2910;
constexpr int StatusAddress = 2970;

// A module with 32 push buttons under one kind of step and a full step list of every form.
struct TFullModule
{
    TFullModule()
    {
        CreateProgramStepActionsLoader();
        Module->MemorySize = 4096;
        Module->SetBuild(0x2324);
        Module->AddChannels(32, TChannelType::chPushButton);
        for (int i = 0; i < 32; ++i)
            Module->Channels().Item(i)->SetInternalId(uint8_t(i + 1));
        TProgramCollection& programs = Module->Programs;
        programs.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput,
                                        TSubChannels<TChannel>(Module->Channels()));
        // The values follow from the position, so each run gets the same list: step 169, the last,
        // gets channel 9, action 170 and the time 1:49.
        for (int i = 0; i < MaxProgramSteps; ++i)
            programs.ProgramSteps().Add(
                QuorixBench::FullListStep(i, Module->Channels().Item(i % 32), 1 + i % 200, QTime(i % 24, i % 60)));
        Serialize();
    }
    // The body runs before the members are destroyed, so the loader is freed while the module
    // still exists. Each fixture pairs one create with one free.
    ~TFullModule() { FreeProgramStepActionsLoader(); }

    void Serialize()
    {
        TModuleMemory& memory = Module->Memory();
        TProgramCollection& programs = Module->Programs;
        // Clearing must come first, as it would wipe whatever was written before it.
        memory.Clear();
        memory.SetData(StatusAddress, GetProgramStatusByte(Module.get()));
        WriteAlarmTimes(memory, programs.GetAlarm(0), AlarmsAddress);
        // The second alarm starts at 2904, which leaves 6 bytes before the calendar at 2910.
        WriteAlarmTimes(memory, programs.GetAlarm(1), AlarmsAddress + 4);
        WriteSolarCalendar(memory, programs.SolarCalendar(), CalendarAddress, false);
        WriteProgramsBlock(*Module, *Block);
    }

    // Takes each part from where Serialize put it, so an address or the calendar's flag changed
    // there must change here too.
    void Deserialize()
    {
        const TModuleMemory& memory = Module->Memory();
        TProgramCollection& programs = Module->Programs;
        SetProgramStatusByte(Module.get(), memory.Data(StatusAddress));
        ReadAlarmTimes(memory, programs.GetAlarm(0), AlarmsAddress);
        ReadAlarmTimes(memory, programs.GetAlarm(1), AlarmsAddress + 4);
        ReadSolarCalendar(memory, programs.SolarCalendar(), CalendarAddress, false);
        ReadProgramsBlock(*Module, *Block);
    }

    // Module must stay declared before Block: members are initialised in this order, and Block is
    // built from the module's memory.
    std::unique_ptr<TTestProgramModel> Module = TModule::CreateNew<TTestProgramModel>(MaxProgramSteps);
    std::unique_ptr<TMemoryBlock> Block =
        TMemoryBlockFactory::ConstructProgramsBlock(Module->Memory(), ProgramsAddress, MaxProgramSteps);
};

void BM_SerializePrograms(benchmark::State& state)
{
    TFullModule full;
    for (auto _ : state)
        full.Serialize();
    QuorixBench::SetWork(state, "steps", double(full.Module->Programs.ProgramSteps().Count()));
}
BENCHMARK(BM_SerializePrograms)->Unit(benchmark::kMicrosecond);

void BM_DeserializePrograms(benchmark::State& state)
{
    TFullModule full;
    for (auto _ : state)
        full.Deserialize();
    // Counted after the last read, so the figure shows the steps that reading left in the model.
    QuorixBench::SetWork(state, "steps", double(full.Module->Programs.ProgramSteps().Count()));
}
BENCHMARK(BM_DeserializePrograms)->Unit(benchmark::kMicrosecond);

// Memory to model to memory: what a read followed by closing the configuration window costs.
void BM_ProgramsRoundTrip(benchmark::State& state)
{
    TFullModule full;
    for (auto _ : state) {
        full.Deserialize();
        full.Serialize();
    }
    QuorixBench::SetWork(state, "steps", double(full.Module->Programs.ProgramSteps().Count()));
}
BENCHMARK(BM_ProgramsRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
