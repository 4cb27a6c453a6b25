// The panels' energy counters page in a small window of its own: which counters of the
// installation it offers, and how showing, hiding, moving and renaming change the panel's list.
#include "forms/config/pages/EnergyCountersPage.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/Catalogues.h"
#include "support/ExceptionMessage.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A configuration window of nothing but the counters page.
class TEnergyCountersWindow : public TConfigForm
{
public:
    // The window has no owner, so whoever creates it must destroy it: Open hands it out in a
    // unique_ptr and the last test keeps it on the stack.
    TEnergyCountersWindow(TModule& module, const TApplicationSettings& settings)
        : TConfigForm(nullptr, module, settings)
    {
        auto* pages = new QTabWidget(ClientArea());
        (new QVBoxLayout(ClientArea()))->addWidget(pages);
        auto* tab = new QWidget;
        pages->addTab(tab, QStringLiteral("Energy counters"));
        Page = new TEnergyCountersFrame(tab);
        (new QVBoxLayout(tab))->addWidget(Page);
        // Ties the page to its tab. The constructor does not bind the page to the module itself;
        // the tests call FormCreate for that and check its result.
        DeclarePart(tab, Page);
    }
    TEnergyCountersFrame* Page;
};

// One OnChange call of the page. The defaulted comparison lets a test compare the whole recorded
// sequence, order included, in one expectation.
struct TChange
{
    TListNotifyType Type;
    // Position in the panel's list, not the row in the tree. Showing counters reports -1, while a
    // rename reports the position of the renamed counter.
    int Index;
    bool operator==(const TChange&) const = default;
};

class EnergyCountersPageTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the catalogues and model classes are there
    // before any fixture creates a module.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }

    EnergyCountersPageTest()
        : Settings({Folder.filePath("settings.ini"), Folder.filePath("language.ini"), Folder.filePath("credentials")})
    {
        // Answers OK in place of a user, so that a message box cannot hold up the test, and keeps
        // the text for the expectations.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
        // Counters of two 7-input modules, the later address first in the installation.
        Second = AddModule(TModuleType::KMQ34, 0x1400, 0x42);
        // Added after the module at 0x42, so installation order and address order differ and the
        // expected rows can tell which of the two the page follows.
        First = AddModule(TModuleType::KMQ34, 0x1400, 0x41);
        for (TModule* meters : {First, Second})
            for (TChannel* channel : meters->Channels())
                if (auto* counter = dynamic_cast<IEnergyCounterSettings*>(channel)) {
                    // Ten pulses per kWh make 1000 / 10 = 100 Wh per pulse, the text the first
                    // test expects. The value must not be zero, because a counter without pulses
                    // gets no row.
                    counter->GetEnergyCounterSettings().SetPulses(10);
                    counter->GetEnergyCounterSettings().SetUnitType(TEnergyCounterUnit::cuKilowatt);
                    (meters == First ? FirstCounters : SecondCounters).push_back(channel);
                }
        // AddModule serialised the factory defaults before the counter settings were made, so both
        // modules are written again to bring their images up to date.
        First->Serialize();
        Second->Serialize();
    }
    ~EnergyCountersPageTest() override
    {
        // The message answerer captures this fixture and would outlive it, so both answerers are
        // cleared before the members go.
        SetMessageBoxAnswerer({});
        SetDialogAnswerer({});
    }

    // Address and build are set before the factory defaults are applied and the image is written.
    // The installation takes ownership; the returned pointer stays valid only while the module
    // remains in it.
    TModule* AddModule(TModuleType type, int build, uint8_t address)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        module->Addresses().SetMainAddress(address);
        module->SetBuild(build);
        module->FactoryDefaults();
        module->Serialize();
        return Installation.Modules().Add(std::move(module));
    }

    static TEnergyCounters& CountersOf(TModule& panel) { return GetInterface<IEnergyCounters>(&panel).GetEnergyCounters(); }

    // The window over the panel, loaded, its changes recorded.
    std::unique_ptr<TEnergyCountersWindow> Open(TModule& panel)
    {
        // Each call points Tree at the new window, so rows and selections afterwards refer to the
        // window opened last. Changes is not cleared here and goes on growing over several
        // windows.
        auto window = std::make_unique<TEnergyCountersWindow>(panel, Settings);
        // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function
        // returning void.
        EXPECT_TRUE(window->FormCreate());
        Tree = window->findChild<QTreeWidget*>("VTC");
        // Hooked up after FormCreate, so that only what the user's commands cause is recorded and
        // not anything reported while loading.
        window->Page->OnChange = [this](QObject*, TListNotifyType type, int index) { Changes.push_back({type, index}); };
        return window;
    }
    // The order and name columns of every row.
    QStringList Rows() const
    {
        // A row reads "position|address|name". A counter in the panel's list gives for example
        // "1|42|Solar"; one that is not shown has an empty position, as in "|42|...".
        QStringList rows;
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            rows << Tree->topLevelItem(i)->text(0) + "|" + Tree->topLevelItem(i)->text(1) + "|" +
                        Tree->topLevelItem(i)->text(2);
        return rows;
    }
    // Selects the rows one by one in the order given. That order matters: the show command adds
    // counters in the order of selection, not from top to bottom.
    void Select(std::initializer_list<int> rows)
    {
        Tree->clearSelection();
        for (int row : rows)
            Tree->topLevelItem(row)->setSelected(true);
    }
    // A disabled QAction does not fire when triggered, so tests that expect an effect depend on
    // the selection having enabled the command. The name must exist in the window.
    static void Trigger(QWidget& window, const char* action) { window.findChild<QAction*>(action)->trigger(); }
    static bool Enabled(QWidget& window, const char* action) { return window.findChild<QAction*>(action)->isEnabled(); }

    THexadecimalAddresses Notation;
    // Must stand before Settings, whose file paths are built from it: members are initialised in
    // declaration order and destroyed in reverse.
    QTemporaryDir Folder;
    TApplicationSettings Settings;
    // Owns the modules; First, Second and the channel pointers below point into it.
    TQuorix Installation;
    TModule* First = nullptr;
    TModule* Second = nullptr;
    std::vector<TChannel*> FirstCounters;
    std::vector<TChannel*> SecondCounters;
    QTreeWidget* Tree = nullptr;
    QStringList Messages;
    std::vector<TChange> Changes;
};

} // namespace

TEST_F(EnergyCountersPageTest, ShownCountersStandOnTopInPageOrderAndACounterWithoutPulsesHasNoRow)
{
    ASSERT_EQ(FirstCounters.size(), 4u);
    TModule* panel = AddModule(TModuleType::KMQ19, 0x1300, 0x61);
    TEnergyCounters& list = CountersOf(*panel);
    ASSERT_EQ(list.Limit(), 4);
    FirstCounters[0]->SetCaption("Off");
    GetInterface<IEnergyCounterSettings>(FirstCounters[0]).GetEnergyCounterSettings().SetPulses(0);
    SecondCounters[1]->SetCaption("Solar");
    FirstCounters[2]->SetCaption("Grid");
    // The list order is Solar, Off, Grid. Off has no pulses, so the rows number Solar 1 and Grid
    // 2, without a gap for the counter left out.
    list.Add(SecondCounters[1]);
    list.Add(FirstCounters[0]);
    list.Add(FirstCounters[2]);
    auto window = Open(*panel);
    // Two modules with four counters each, less the one without pulses.
    ASSERT_EQ(Tree->topLevelItemCount(), 7);
    // The listed counter without pulses keeps its place in the list but has no row.
    EXPECT_EQ(Rows().mid(0, 4).join(",").toStdString(),
              QString("1|42|Solar,2|41|Grid,|41|" + FirstCounters[1]->GetCaption() + ",|41|" +
                      FirstCounters[3]->GetCaption())
                  .toStdString());
    EXPECT_EQ(list.Count(), 3);
    // Rows 0 and 1 are the shown counters and rows 2 and 3 the first module's hidden ones, so the
    // second module's hidden ones begin at row 4.
    EXPECT_TRUE(Rows()[4].startsWith("|42|"));
    EXPECT_EQ(Tree->topLevelItem(0)->text(3).toStdString(), "100.00 Wh/pulse (= 10 puls(es)/kWh)");
    EXPECT_FALSE(Enabled(*window, "actShowCounter"));
    window->show();
    EXPECT_TRUE(SaveScreenshot(*window, "EnergyCountersPage"));
}

TEST_F(EnergyCountersPageTest, ShowAddsInSelectionOrderUntilTheLimitAndSkipsModulesWithoutAnAddress)
{
    TModule* panel = AddModule(TModuleType::KMQ19, 0x1300, 0x61);
    Second->Addresses().SetMainAddress(0);
    auto window = Open(*panel);
    // Rows: the second module's four counters (address 0 sorts first), then the first module's.
    ASSERT_EQ(Tree->topLevelItemCount(), 8);
    // Row 0 belongs to the module without an address and stands between two valid ones, which
    // shows that a refused counter does not stop those selected after it.
    Select({4, 0, 5});
    EXPECT_TRUE(Enabled(*window, "actShowCounter"));
    EXPECT_FALSE(Enabled(*window, "actHideCounter"));
    EXPECT_FALSE(Enabled(*window, "actRenameCounter"));
    Trigger(*window, "actShowCounter");
    ASSERT_EQ(Messages.size(), 1) << Messages.join("|").toStdString();
    EXPECT_TRUE(Messages[0].startsWith("This analog sensor can not be added because it has not been given a valid address"));
    TEnergyCounters& list = CountersOf(*panel);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ((std::vector<TChannel*>{list.Item(0), list.Item(1)}),
              (std::vector<TChannel*>{FirstCounters[0], FirstCounters[1]}));
    // Two counters were added by one command, yet the page reports a single refresh without a
    // position.
    EXPECT_EQ(Changes, (std::vector<TChange>{{TListNotifyType::lntRefresh, -1}}));

    // Rows now: the two shown, the first module's other two, the second module's four.
    Second->Addresses().SetMainAddress(0x42);
    // A new window is needed to load the changed address; the old one is destroyed by the
    // assignment, after Open has moved Tree to the new one.
    window = Open(*panel);
    Messages.clear();
    // Two places are free. Row 5 takes the third and row 2 the fourth, row 1 is in the list
    // already, and rows 3 and 4 find it full but give only one message between them.
    Select({5, 2, 1, 3, 4});
    Trigger(*window, "actShowCounter");
    EXPECT_EQ(Messages, QStringList{"Maximum number of counters (4) reached"});
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ((std::vector<TChannel*>{list.Item(2), list.Item(3)}),
              (std::vector<TChannel*>{SecondCounters[1], FirstCounters[2]}));
}

TEST_F(EnergyCountersPageTest, HidingSeveralRowsReportsEachRemovalAtItsListIndexThen)
{
    TModule* panel = AddModule(TModuleType::KMQ19, 0x1300, 0x61);
    TEnergyCounters& list = CountersOf(*panel);
    for (TChannel* channel : {FirstCounters[0], FirstCounters[1], FirstCounters[2]})
        list.Add(channel);
    auto window = Open(*panel);
    // Two shown rows and one hidden row: the hidden one removes nothing.
    Select({0, 4, 2});
    EXPECT_TRUE(Enabled(*window, "actHideCounter"));
    Trigger(*window, "actHideCounter");
    // The counters stood at 0 and 2. Removing the first moves the other down to 1, so a listener
    // can apply the removals one after another to its own copy.
    EXPECT_EQ(Changes, (std::vector<TChange>{{TListNotifyType::lntRemove, 0}, {TListNotifyType::lntRemove, 1}}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), FirstCounters[1]);
    EXPECT_EQ(Rows()[0].toStdString(), QString("1|41|" + FirstCounters[1]->GetCaption()).toStdString());
}

TEST_F(EnergyCountersPageTest, MovingAndRenamingChangeTheListAndTheCounterModule)
{
    TModule* panel = AddModule(TModuleType::KMQ19, 0x1300, 0x61);
    TEnergyCounters& list = CountersOf(*panel);
    list.Add(FirstCounters[0]);
    list.Add(SecondCounters[0]);
    auto window = Open(*panel);
    Select({0});
    EXPECT_FALSE(Enabled(*window, "actMoveUp"));
    EXPECT_TRUE(Enabled(*window, "actMoveDown"));
    Trigger(*window, "actMoveDown");
    EXPECT_EQ((std::vector<TChannel*>{list.Item(0), list.Item(1)}),
              (std::vector<TChannel*>{SecondCounters[0], FirstCounters[0]}));
    // The index is the position before the move.
    EXPECT_EQ(Changes, (std::vector<TChange>{{TListNotifyType::lntMoveDown, 0}}));
    // The selection goes along with the moved counter, which is why the two move commands swap
    // their states without a new selection.
    EXPECT_TRUE(Tree->topLevelItem(1)->isSelected());
    EXPECT_TRUE(Enabled(*window, "actMoveUp"));
    EXPECT_FALSE(Enabled(*window, "actMoveDown"));

    // The name is the counter's own: its module's image has it at once.
    Changes.clear();
    const TRawMemory before = First->Memory().ReadArray(0, First->Memory().Size());
    // Setting the text of a tree item raises the same change signal as an edit by the user, so
    // this stands for typing a new name.
    Tree->topLevelItem(1)->setText(2, "Heat pump");
    EXPECT_EQ(FirstCounters[0]->GetCaption(), "Heat pump");
    EXPECT_NE(First->Memory().ReadArray(0, First->Memory().Size()), before);
    EXPECT_EQ(Changes, (std::vector<TChange>{{TListNotifyType::lntRefresh, 1}}));
}

TEST_F(EnergyCountersPageTest, CommandRules)
{
    const struct
    {
        // The values are the number of selected rows, whether hidden and whether shown ones are
        // among them, the list position (-1 if none applies) and the length of the list. Position
        // 2 of 3 is the last, so it can only move up; a mixed selection allows both show and hide,
        // but no rename.
        TEnergyCounterSelectionState State;
        TEnergyCounterCommands Commands;
    } cases[] = {
        {{0, false, false, -1, 2}, {false, false, false, false, false}},
        {{1, true, false, -1, 2}, {true, false, true, false, false}},
        {{1, false, true, 0, 1}, {false, true, true, false, false}},
        {{1, false, true, 0, 3}, {false, true, true, false, true}},
        {{1, false, true, 2, 3}, {false, true, true, true, false}},
        {{2, true, true, -1, 3}, {true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        const TEnergyCounterCommands commands = EnergyCounterCommands(c.State);
        EXPECT_EQ((std::vector<bool>{commands.Show, commands.Hide, commands.Rename, commands.MoveUp, commands.MoveDown}),
                  (std::vector<bool>{c.Commands.Show, c.Commands.Hide, c.Commands.Rename, c.Commands.MoveUp,
                                     c.Commands.MoveDown}))
            << c.State.Selected << " " << c.State.ListPosition;
    }
}

TEST_F(EnergyCountersPageTest, ATouchPanelOffersOnlyKilowattHourCountersAndDropsTheOthers)
{
    // This panel type takes only counters in kWh, so the two given other units here lose both
    // their row and their place in the list.
    TModule* panel = AddModule(TModuleType::KMQ38, 0x1640, 0x61);
    GetInterface<IEnergyCounterSettings>(FirstCounters[1]).GetEnergyCounterSettings().SetUnitType(TEnergyCounterUnit::cuLiter);
    GetInterface<IEnergyCounterSettings>(SecondCounters[0]).GetEnergyCounterSettings().SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    TEnergyCounters& list = CountersOf(*panel);
    list.Add(FirstCounters[1]);
    list.Add(FirstCounters[2]);
    list.Add(SecondCounters[0]);
    auto window = Open(*panel);
    EXPECT_EQ(Tree->topLevelItemCount(), 6);
    // Opening the page is enough to shorten the list, with no command given. A counter without
    // pulses, by contrast, keeps its place.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), FirstCounters[2]);
}

TEST_F(EnergyCountersPageTest, AModuleWithoutCountersCannotPlaceThePage)
{
    // The module has counter channels of its own but no list of counters to show, and the list is
    // what the page needs.
    TEnergyCountersWindow window(*First, Settings);
    EXPECT_FALSE(window.FormCreate());
    // FormCreate only returns false, so the page is bound directly to get at the text of the
    // exception.
    EXPECT_EQ(MessageOf([&] { window.Page->SetModule(First); }), "Module does not support energy counters");
}
