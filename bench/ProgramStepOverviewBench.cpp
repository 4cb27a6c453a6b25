#include "forms/config/overview/ProgramStepOverviewForm.h"
#include "forms/config/overview/ProgramStepOverviewModel.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/Catalogues.h"
#include "support/FullStepLists.h"
#include "support/TestProgramModel.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTime>

#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The largest step list of the models.
constexpr int OverviewSteps = 170;
constexpr int ModuleCount = 255;

// An installation of 255 modules, each with 32 push buttons under an input and a relay kind and a
// full step list of every recurrence, time base and program.
struct TFullInstallation
{
    TFullInstallation()
    {
        CreateCatalogues();
        for (int m = 0; m < ModuleCount; ++m) {
            auto module = TModule::CreateNew<TTestProgramModel>(OverviewSteps);
            module->Addresses().SetMainAddress(uint8_t(m + 1));
            module->AddChannels(32, TChannelType::chPushButton);
            for (int i = 0; i < 32; ++i)
                module->Channels().Item(i)->SetInternalId(uint8_t(i + 1));
            TProgramCollection& programs = module->Programs;
            const TSubChannels<TChannel> channels(module->Channels());
            programs.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, channels);
            programs.ProgramStepGroup().Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays,
                                            channels);
            for (int i = 0; i < OverviewSteps; ++i)
                programs.ProgramSteps().Add(QuorixBench::FullListStep(i, module->Channels().Item((i * 7 + m) % 32),
                                                                      (i * 13 + m) % 256,
                                                                      QTime((i + m) % 24, (i * 7) % 60)));
            Installation.Modules().Add(std::move(module));
        }
    }

    TQuorix Installation;
};

TFullInstallation& Full()
{
    static TFullInstallation full;
    return full;
}

// What the window does when it is shown: every step into a row, then sorted by the six keys.
void BM_OverviewFillAndSort(benchmark::State& state)
{
    TProgramStepOverviewForm form(nullptr, Full().Installation);
    for (auto _ : state)
        form.Fill();
    QuorixBench::SetWork(state, "rows", double(form.Model().Rows().Rows().size()));
}
BENCHMARK(BM_OverviewFillAndSort)->Unit(benchmark::kMillisecond);

// A header click that makes another column the only key, taking turns between two columns so
// that each click sorts the rows anew.
void BM_OverviewResortByAnotherColumn(benchmark::State& state)
{
    TOverviewRows rows;
    rows.Fill(Full().Installation, ProgramStepActionsLoader, QDateTime::currentDateTime());
    TProgramStepOverviewModel model(nullptr);
    model.SetRows(std::move(rows));
    bool byTime = false;
    for (auto _ : state) {
        byTime = !byTime;
        model.SetSortingColumns({byTime ? ocTime : ocAction});
    }
    QuorixBench::SetWork(state, "rows", double(model.rowCount()));
}
BENCHMARK(BM_OverviewResortByAnotherColumn)->Unit(benchmark::kMillisecond);

} // namespace
