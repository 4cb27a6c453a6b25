// The "Actions" page of the main window with every module of a full bus selected: both panes
// filled from all their links, and a re-sort of a filled pane.
#include "forms/main/ActionPanes.h"
#include "forms/main/MainForm.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/Project.h"
#include "app/VerInfo.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <vector>

namespace {

using namespace Quorix;

// Also the highest count possible here: addresses are i + 1 in a uint8_t, so a 256th module would
// wrap to 0.
constexpr int PaneModules = 255;
// Links each relay channel receives, from push buttons of as many other modules.
constexpr int LinksPerRelay = 6;

// Keeps the module's channel order. The result may be empty, which matters to a caller that
// divides by its size.
std::vector<TChannel*> ChannelsOf(const TModule& module, TActionType role)
{
    std::vector<TChannel*> channels;
    for (TChannel* channel : module.Channels())
        if (channel->IsType(role))
            channels.push_back(channel);
    return channels;
}

// Generation-20 relay modules and push-button modules in turn; every relay channel switched by
// push buttons of other modules with the relays' first actions.
void WriteLinkedProject(const QString& file)
{
    TProject project;
    project.SetFileName(file);
    std::vector<TModule*> relays;
    std::vector<TModule*> buttons;
    for (int i = 0; i < PaneModules; ++i) {
        // Even positions become relay modules: 128 of them, against 127 button modules.
        const bool relay = i % 2 == 0;
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(relay ? TModuleType::KMQ16_20 : TModuleType::KMQ22);
        module->Addresses().SetMainAddress(uint8_t(i + 1));
        // The build set here later decides, through AppliesToBuild, which actions a relay may be
        // linked with.
        module->SetBuild(relay ? 0x2501 : 0x1409);
        module->SetSerial(0x1000 + i);
        module->FactoryDefaults();
        (relay ? relays : buttons).push_back(project.Modules().Add(std::move(module)));
    }
    for (std::size_t r = 0; r < relays.size(); ++r) {
        for (TChannel* subject : ChannelsOf(*relays[r], TActionType::atSubject)) {
            // Collects the first six action numbers valid for this build. Without an action list
            // the vector stays empty and the channel gets no links.
            std::vector<int32_t> numbers;
            if (const auto actions = GetChannelActions(ActionsLoader, *subject))
                for (const TQuorixAction* action : *actions)
                    if (action->AppliesToBuild(relays[r]->Build()) && numbers.size() < LinksPerRelay)
                        numbers.push_back(action->Number());
            for (int k = 0; k < LinksPerRelay && k < int(numbers.size()); ++k) {
                // Consecutive k pick different button modules, wrapping at the end: relay module
                // 126 takes button modules 126, 0, 1, 2, 3 and 4.
                const std::vector<TChannel*> initiators =
                    ChannelsOf(*buttons[(r + std::size_t(k)) % buttons.size()], TActionType::atInitiator);
                // Shifting by the channel index spreads neighbouring relays over different
                // buttons. With eight initiators, channel 6 at k = 3 would take number 9 % 8 = 1.
                TChannel* initiator = initiators[(std::size_t(subject->ChannelIdx()) + std::size_t(k)) % initiators.size()];
                // A refused pair is skipped, so a relay can end up with fewer than six links.
                if (subject->Actions().CanAdd(initiator, numbers[std::size_t(k)]))
                    subject->Actions().Add(initiator, numbers[std::size_t(k)]);
            }
        }
    }
    // Runs once all links exist, because a link involves two modules and either may come first in
    // the list.
    for (TModule* module : project.Modules())
        module->Serialize();
    project.Save(false);
}

class TActionPanesBenchSetup
{
public:
    // Version gets the application's own path because TVersionInfo throws for any other file.
    TActionPanesBenchSetup()
        : Settings({Dir.filePath("settings.ini"), Dir.filePath("language.ini"), Dir.filePath("credentials")}),
          Version(QCoreApplication::applicationFilePath())
    {
        // Set before the form exists, so that per-user data looked up through this variable lands
        // in the temporary directory.
        qputenv("XDG_DATA_HOME", Dir.path().toUtf8());
        RegisterModelClasses();
        // The catalogues are global and outlive this object, so a second setup reuses them. They
        // must exist before WriteLinkedProject, which takes its action numbers from ActionsLoader.
        if (!ActionsLoader)
            CreateActionsLoader();
        if (!ProgramStepActionsLoader)
            CreateProgramStepActionsLoader();
        const QString file = Dir.filePath("Links.qzp");
        WriteLinkedProject(file);
        Form = std::make_unique<TMainForm>(TMainFormContext{Settings, Version, nullptr, nullptr, {"QuorixLink", file}});
        Form->show();
        SelectEveryModule();
        // Connected after the selection, so the resets it causes are not counted. The lambda keeps
        // this, so the object must not move; PanesSetup holds it by pointer.
        for (TActionPane pane : {TActionPane::apInitiator, TActionPane::apSubject})
            QObject::connect(&Form->ActionPanes().Model(pane), &QAbstractItemModel::modelReset,
                             [this] { ++Resets; });
    }

    // Every module node of the tree selected as a user does: a click on the first, a Shift+click on
    // the last.
    void SelectEveryModule()
    {
        QTreeView& tree = Form->Tree();
        const QModelIndex root = Form->TreeProxy().index(0, 0);
        const auto click = [&tree](const QModelIndex& node, Qt::KeyboardModifiers modifiers) {
            // visualRect is only useful for a node within the viewport, so each node is scrolled
            // into view before its centre is clicked.
            tree.scrollTo(node);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, tree.visualRect(node).center());
        };
        click(Form->TreeProxy().index(0, 0, root), Qt::NoModifier);
        click(Form->TreeProxy().index(Form->TreeProxy().rowCount(root) - 1, 0, root), Qt::ShiftModifier);
    }

    // Counts the rows below the top-level groups, not the groups themselves.
    int Rows(TActionPane pane) const
    {
        const TActionPaneModel& model = Form->ActionPanes().Model(pane);
        int rows = 0;
        for (int group = 0; group < model.rowCount(); ++group)
            rows += model.rowCount(model.index(group, 0));
        return rows;
    }

    // The order of these members matters: Settings is built from paths in Dir, and Form, declared
    // after what it is given, is destroyed before it.
    QTemporaryDir Dir;
    TApplicationSettings Settings;
    TVersionInfo Version;
    std::unique_ptr<TMainForm> Form;
    int Resets = 0;
};

// Global because the setup, the teardown and the benchmark are separate plain functions with no
// other shared state.
std::unique_ptr<TActionPanesBenchSetup> PanesSetup;

void MakePanesBench(const benchmark::State&)
{
    PanesSetup = std::make_unique<TActionPanesBenchSetup>();
}

void FreePanesBench(const benchmark::State&)
{
    PanesSetup.reset();
}

// Both panes rebuilt for the 255 selected modules; each pane takes one model reset.
void BM_FillActionPanes(benchmark::State& state)
{
    TMainForm& form = *PanesSetup->Form;
    // A click that missed would leave fewer modules selected and make the fill look faster than it
    // is.
    if (form.Selection().Modules.size() != std::size_t(PaneModules)) {
        state.SkipWithError("the tree did not select every module");
        return;
    }
    // Zeroed so that only resets of the timed loop count: 10 fills with one reset in each of the
    // two panes give 20 / 10 = 2 per fill.
    PanesSetup->Resets = 0;
    for (auto _ : state)
        form.RefreshActionPanes();
    QuorixBench::SetWork(state, "modules", double(form.Selection().Modules.size()));
    QuorixBench::SetWork(state, "initiator_rows", PanesSetup->Rows(TActionPane::apInitiator));
    QuorixBench::SetWork(state, "subject_rows", PanesSetup->Rows(TActionPane::apSubject));
    state.counters["resets_per_fill"] = double(PanesSetup->Resets) / double(state.iterations());
}
BENCHMARK(BM_FillActionPanes)->Setup(MakePanesBench)->Teardown(FreePanesBench)->Unit(benchmark::kMillisecond);

// A click on the Action column's header of the filled subject pane: sorted by the actions' map
// names, the other way round at every click.
void BM_ResortActionPane(benchmark::State& state)
{
    QTreeView& view = PanesSetup->Form->ActionPanes().View(TActionPane::apSubject);
    bool ascending = true;
    for (auto _ : state) {
        // The direction flips every time, so each pass has to reorder the rows instead of meeting
        // an order already in place.
        view.sortByColumn(int(TActionPaneColumn::apcAction), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    QuorixBench::SetWork(state, "rows", PanesSetup->Rows(TActionPane::apSubject));
}
BENCHMARK(BM_ResortActionPane)->Setup(MakePanesBench)->Teardown(FreePanesBench)->Unit(benchmark::kMillisecond);

} // namespace
