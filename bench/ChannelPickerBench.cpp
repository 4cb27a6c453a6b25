// The channel picker over a large installation: filling its tree, and one keystroke of the search.
#include "forms/common/pickers/ChannelSelectionDialog.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "support/SharedSetup.h"
#include "support/TestModel.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <memory>
#include <utility>

namespace {

using namespace Quorix;

// 255 modules of 32 named channels each.
class TChannelPickerBenchSetup
{
public:
    static constexpr int ModuleCount = 255;
    static constexpr int ChannelCount = 32;

    TChannelPickerBenchSetup()
    {
        for (int address = 1; address <= ModuleCount; ++address) {
            auto module = TModule::CreateNew<QuorixTest::TTestModel>(TModuleType::KMQ16);
            module->Addresses().SetMainAddress(uint8_t(address));
            module->SetCaption(QStringLiteral("Floor %1 room %2").arg(address / 16).arg(address % 16));
            module->AddChannels(ChannelCount);
            for (int i = 0; i < ChannelCount; ++i)
                module->Channels().Item(i)->SetCaption(QStringLiteral("Light %1").arg(address * 100 + i));
            Installation.Modules().Add(std::move(module));
        }
        Dialog = std::make_unique<TChannelSelectionDialog>(Installation.Modules(), nullptr, TActionType::atSubject);
        Dialog->SetMultiSelect(true);
    }

    TQuorix Installation;
    std::unique_ptr<TChannelSelectionDialog> Dialog;
};

// Goal: under 50 ms.
void BM_ChannelPickerFill(benchmark::State& state)
{
    TChannelSelectionDialog& dialog = *QuorixBench::SharedSetup<TChannelPickerBenchSetup>().Dialog;
    for (auto _ : state)
        dialog.Fill();
    state.counters["channels"] = double(TChannelPickerBenchSetup::ModuleCount * TChannelPickerBenchSetup::ChannelCount);
}
BENCHMARK(BM_ChannelPickerFill)->Unit(benchmark::kMillisecond);

// One more character typed into the search, then taken back: two keystrokes per iteration.
// Goal: under 10 ms a keystroke.
void BM_ChannelPickerSearchKeystroke(benchmark::State& state)
{
    TChannelSelectionDialog& dialog = *QuorixBench::SharedSetup<TChannelPickerBenchSetup>().Dialog;
    dialog.Fill();
    auto* search = dialog.findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    search->setText(QStringLiteral("Light 12"));
    for (auto _ : state) {
        search->setText(QStringLiteral("Light 123"));
        search->setText(QStringLiteral("Light 12"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
    search->clear();
}
BENCHMARK(BM_ChannelPickerSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
