// The channel picker over a large installation: filling its tree, and one keystroke of the search.
#include "forms/common/pickers/ChannelSelectionDialog.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "support/SharedSetup.h"
#include "support/TestModel.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QTreeView>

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

    // The channel rows the dialog's tree shows, under their modules.
    int ShownChannels() const
    {
        const QAbstractItemModel& rows = *Dialog->findChild<QTreeView*>()->model();
        int channels = 0;
        for (int module = 0; module < rows.rowCount(); ++module)
            channels += rows.rowCount(rows.index(module, 0));
        return channels;
    }

    TQuorix Installation;
    std::unique_ptr<TChannelSelectionDialog> Dialog;
};

// Goal: under 50 ms.
void BM_ChannelPickerFill(benchmark::State& state)
{
    TChannelPickerBenchSetup& setup = QuorixBench::SharedSetup<TChannelPickerBenchSetup>();
    for (auto _ : state)
        setup.Dialog->Fill();
    QuorixBench::SetWork(state, "channels", setup.ShownChannels());
}
BENCHMARK(BM_ChannelPickerFill)->Unit(benchmark::kMillisecond);

// One more character typed into the search, then taken back: two keystrokes per iteration.
// Goal: under 10 ms a keystroke.
void BM_ChannelPickerSearchKeystroke(benchmark::State& state)
{
    TChannelPickerBenchSetup& setup = QuorixBench::SharedSetup<TChannelPickerBenchSetup>();
    TChannelSelectionDialog& dialog = *setup.Dialog;
    dialog.Fill();
    auto* search = dialog.findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    search->setText(QStringLiteral("Light 12"));
    for (auto _ : state) {
        search->setText(QStringLiteral("Light 123"));
        search->setText(QStringLiteral("Light 12"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
    // The channels the search finds.
    QuorixBench::SetWork(state, "found_channels", setup.ShownChannels());
    search->clear();
}
BENCHMARK(BM_ChannelPickerSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
