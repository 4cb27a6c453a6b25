// The debug window and the main window's command that opens it: the stored switches, the test
// modules, the module tests, the crash-report test and the run-length encoder's view.
#include "forms/tools/debug/DebugDialog.h"
#include "forms/tools/debug/CatalogueDumps.h"
#include "forms/tools/debug/DebugCoolTab.h"
#include "forms/tools/debug/ModelDumps.h"

#include "forms/config/dialogs/DaliColorPicker.h"
#include "forms/config/dialogs/EdgeLitPictureEditor.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "../InstallationToolsFixture.h"

#include "support/Screenshots.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxExceptions/ErrorReportForm.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/RLEncoder.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

#include <exception>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Tests reach the window in two ways. MakeDialog shows it directly on an installation, while
// FormWithSwitches together with Trigger goes through the main window's command, where the
// function given to SetDialogAnswerer acts as the user. Controls are found by object name, so
// renaming one in the window breaks the tests that use it.
class DebugDialogTest : public TInstallationToolsFixture
{
protected:
    // ShowUnreleasedModules is a global that the window and the main form both set. Resetting it
    // here keeps one test's choice from leaking into the next.
    ~DebugDialogTest() override { ShowUnreleasedModules = false; }

    // The dialog works on the caller's own installation, and the tests read the effect of its
    // buttons from that same object. Declare the installation before the dialog, so that it is
    // destroyed after it.
    std::unique_ptr<TDebugDialog> MakeDialog(TQuorix& installation)
    {
        auto dialog = std::make_unique<TDebugDialog>(nullptr, TDebugDialogContext{Settings, installation, {}, {}});
        // show() returns at once, unlike exec(), so the test itself can go on to click the
        // controls.
        dialog->show();
        return dialog;
    }

    // Looks for a child with both this type and this name, at any depth. The default type lets
    // buttons be named without one. A missing control is reported by its name, which a null
    // pointer alone would not tell.
    template <typename T = QPushButton>
    static T* Control(const QWidget& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Chooses the module in "Module:" as the user does.
    static void ChooseModule(const QWidget& dialog, int index)
    {
        auto* modules = Control<QComboBox>(dialog, "cbModule");
        modules->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        Q_EMIT modules->activated(index);
    }

    // A main window whose debug command runs with the switches as given.
    std::unique_ptr<TMainForm> FormWithSwitches(bool advancedMode, bool allowDebugDialog)
    {
        // The form is made first and the switches are set afterwards, so the command has to go by
        // their values at the time it is triggered, not by those at the start.
        auto form = MakeForm();
        Settings.SetAdvancedMode(advancedMode);
        Settings.Debug().SetAllowDebugDialog(allowDebugDialog);
        return form;
    }

    int WriteAddressRequests() const
    {
        int count = 0;
        // Command() is asked only of packets that have one; the bool result adds 0 or 1.
        for (const TPacket& p : Bus.Requests())
            count += p.HasCommand() && p.Command() == Cmd::WriteAddress;
        return count;
    }
};

} // namespace

TEST_F(DebugDialogTest, TheCommandOpensTheWindowOnlyInAdvancedModeWhenAllowedAndAlwaysAppliesAddress255)
{
    struct TCase
    {
        bool AdvancedMode;
        bool Allow;
        bool DontWarn255;
        bool Opens;
    };
    // The window opens in the last two rows only, where both switches are on. DontWarn255 takes
    // both values among the rows that open it and among those that do not, so its way to the
    // project is seen to be independent of the window.
    for (const TCase& c : {TCase{false, true, true, false}, TCase{true, false, true, false},
                           TCase{false, false, false, false}, TCase{true, true, true, true},
                           TCase{true, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.AdvancedMode << c.Allow << c.DontWarn255);
        auto form = FormWithSwitches(c.AdvancedMode, c.Allow);
        // The project starts with the opposite of what the setting says now.
        form->Project().SetAllow255Packets(!c.DontWarn255);
        Settings.Debug().SetDontWarnAddress255(c.DontWarn255);
        int opened = 0;
        SetDialogAnswerer([&](QDialog& dialog) {
            ++opened;
            EXPECT_EQ(dialog.objectName(), "DebugDialog");
            EXPECT_EQ(dialog.windowTitle(), "DebugDialog");
        });
        // The trigger has to succeed in the rows without a window too; the counter tells the two
        // outcomes apart.
        ASSERT_TRUE(Trigger(*form, TCommandId::actDebugWindow));
        EXPECT_EQ(opened, c.Opens ? 1 : 0);
        EXPECT_EQ(form->Project().Allow255Packets(), c.DontWarn255);
    }
}

// The window's two switches of the Type column reach the module tree when it closes: the touch
// print's revision, and the edition of the two-pane glass panel by its PCB. The column widens for them.
TEST_F(DebugDialogTest, TheTypeSwitchesAddTheirSuffixesToTheModuleTree)
{
    // The two KMQ31 modules are one build apart: 0x1319 at address 0x23 is expected as touch
    // edition 4, and 0x1318 at 0x25 as edition 3.
    auto form = MakeForm({"QuorixLink", WriteProject("Glass.qzp", {{TModuleType::KMQ30_2, 0x1409, 0x21},
                                                                   {TModuleType::KMQ31, 0x1319, 0x23},
                                                                   {TModuleType::KMQ31, 0x1318, 0x25}})});
    Settings.SetAdvancedMode(true);
    Settings.Debug().SetAllowDebugDialog(true);
    form->resize(1366, 768);
    form->show();
    // The column widths compared below belong to a tree that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTreeView& tree = form->Tree();
    const int column = int(TTreeColumn::tcType);
    // Reads the texts as the view shows them: from the address to the module, to its index in the
    // source model, through the proxy, and across to the Type column. The indexes are looked up
    // anew at each call, so none is kept while the model changes.
    const auto types = [&] {
        QStringList texts;
        for (uint8_t address : {0x21, 0x23, 0x25})
            texts << form->TreeProxy()
                         .mapFromSource(form->TreeModel().IndexOfModule(form->Project().Modules().GetByAddress(address)))
                         .siblingAtColumn(column)
                         .data()
                         .toString();
        return texts;
    };
    const QString q30(ModuleTypeInfo(TModuleType::KMQ30_2).Name);
    const QString q31(ModuleTypeInfo(TModuleType::KMQ31).Name);
    // The touch edition reads in the interface's language.
    const auto touch = [&q31](int edition) { return Format(Tr("QxMain", "%s (touch ed%d)"), {q31, edition}); };
    struct Case
    {
        const char* Box; // clicked in the debug window, or none
        QStringList Types;
    };
    // The rows build on each other, because a click toggles a switch that stays stored. The second
    // row turns the revision on, the third adds the touch edition, and the fourth clicks the
    // revision box again, which leaves the edition alone. Reordering them changes the expected
    // texts.
    const Case cases[] = {
        {nullptr, {q30, q31, q31}},
        {"ShowGPxRIndicator", {q30 + " (rev 0)", q31, q31}},
        {"ShowQ31TouchVersion", {q30 + " (rev 0)", touch(4), touch(3)}},
        {"ShowGPxRIndicator", {q30, touch(4), touch(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Box ? c.Box : "none");
        if (c.Box) {
            // The click happens while the command is still running with its window open. types()
            // is read after Trigger has returned, when the window has closed.
            SetDialogAnswerer([&c](QDialog& dialog) { Control<QCheckBox>(dialog, c.Box)->click(); });
            ASSERT_TRUE(Trigger(*form, TCommandId::actDebugWindow));
        }
        EXPECT_EQ(types(), c.Types);
        // Fitting the column to its contents gives the width the texts need, and the width the
        // form had chosen must be no smaller. That width is then put back, so the next row
        // measures the form's own work and not this resize.
        const int width = tree.columnWidth(column);
        tree.resizeColumnToContents(column);
        EXPECT_GE(width, tree.columnWidth(column));
        tree.setColumnWidth(column, width);
    }
    EXPECT_TRUE(SaveScreenshot(*form, QStringLiteral("MainFormTypeSuffixes")));
}

TEST_F(DebugDialogTest, TheWindowsSwitchOfAddress255ReachesTheProjectWhenItCloses)
{
    for (bool stored : {false, true}) {
        auto form = FormWithSwitches(true, true);
        Settings.Debug().SetDontWarnAddress255(stored);
        // Project and setting start out equal, so the change seen at the end can only come from
        // the click. Both starting values are run, since the box must work in both directions.
        form->Project().SetAllow255Packets(stored);
        SetDialogAnswerer([](QDialog& dialog) { Control<QCheckBox>(dialog, "DontWarnAddress255")->click(); });
        ASSERT_TRUE(Trigger(*form, TCommandId::actDebugWindow));
        EXPECT_EQ(Settings.Debug().DontWarnAddress255(), !stored);
        EXPECT_EQ(form->Project().Allow255Packets(), !stored);
    }
}

TEST_F(DebugDialogTest, ASettingsBoxShowsTheStoredValueAndStoresAClickAtOnce)
{
    struct TCase
    {
        const char* Box;
        // Pointers to the getter and setter tie a box to its setting, which need not share its
        // name: the box FastServiceMode belongs to FastAdvancedMode.
        bool (TDebugSettings::*Read)() const;
        void (TDebugSettings::*Write)(bool);
        const char* Caption;
        const char* Hint;
    };
    using S = TDebugSettings;
    const TCase cases[] = {
        {"ShowHiddenPIRSettings", &S::ShowHiddenPIRSettings, &S::SetShowHiddenPIRSettings, "Show hidden PIR settings",
         "Shows hidden PIR settings"},
        {"FastServiceMode", &S::FastAdvancedMode, &S::SetFastAdvancedMode, "Fast Advanced Mode",
         "Doesn't give a message when going into Advanced Mode"},
        {"ShowGPxRIndicator", &S::ShowGPxRevisionIndicator, &S::SetShowGPxRevisionIndicator,
         "Show GPx-1 touch revision indicator", "Shows GPx-1 touch revision indication in main form"},
        {"AllowSameFirmwareUpdate", &S::AllowSameFirmwareUpdate, &S::SetAllowSameFirmwareUpdate,
         "Allow same firmware update in multiple firmware update dlg", ""},
    };
    for (bool stored : {true, false}) {
        for (const TCase& c : cases)
            (Settings.Debug().*c.Write)(stored);
        // The window is made after the settings are written, because its boxes are expected to
        // show the stored values from the start. The getters are then read while it is still open,
        // which shows that a click does not wait for the closing.
        auto dialog = MakeDialog(Project);
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Box);
            auto* box = Control<QCheckBox>(*dialog, c.Box);
            EXPECT_EQ(box->text(), c.Caption);
            EXPECT_EQ(box->toolTip(), c.Hint);
            EXPECT_EQ(box->isChecked(), stored);
            box->click();
            EXPECT_EQ((Settings.Debug().*c.Read)(), !stored);
        }
    }
    // The page holds eleven boxes, more than the four in the table, so adding or removing one
    // means changing this number. The unnamed dialog lives until the end of the statement, long
    // enough for the search.
    EXPECT_EQ(MakeDialog(Project)->findChild<QWidget*>("ApplicationSettings")->findChildren<QCheckBox*>().size(), 11);
}

TEST_F(DebugDialogTest, TheStoredChoiceOnUnreleasedModulesAppliesWhenTheWindowClosesAndAtStart)
{
    auto dialog = MakeDialog(Project);
    Control<QCheckBox>(*dialog, "ShowUnreleasedModules")->click();
    // The click by itself leaves the global as it was; closing with reject() applies it. The same
    // window is then shown again and the box clicked back, which covers the way from true to
    // false.
    EXPECT_FALSE(ShowUnreleasedModules);
    dialog->reject();
    EXPECT_TRUE(ShowUnreleasedModules);
    dialog->show();
    Control<QCheckBox>(*dialog, "ShowUnreleasedModules")->click();
    dialog->reject();
    EXPECT_FALSE(ShowUnreleasedModules);

    // The main window takes the stored choice when it starts.
    Settings.Debug().SetShowUnreleasedModules(true);
    // The global is false at this point, so the value expected next can only come from the main
    // window's start.
    auto form = MakeForm();
    EXPECT_TRUE(ShowUnreleasedModules);
}

TEST_F(DebugDialogTest, ThePrintButtonsAppendTheirListingsToTheOutput)
{
    // The expected listings below dereference the global loader.
    ASSERT_NE(ActionsLoader, nullptr);
    auto dialog = MakeDialog(Project);
    auto* output = Control<QPlainTextEdit>(*dialog, "memOutput");
    EXPECT_TRUE(output->isReadOnly());
    const TModuleType selected = dialog->SelectedModuleType();
    // The expected lines come from calling the listing functions directly. What is tested here is
    // the path from a button to the output box, not the content of the listings.
    const std::pair<const char*, QStringList> cases[] = {
        {"btnPrintAllCategories", PrintAllCategories(*ActionsLoader)},
        {"btnPrintModuleActions", PrintActionsForModule(*ActionsLoader, selected)},
        {"btnPrintActionMapsWithParameters", PrintActionMapsWithFullNumber(*ActionsLoader)},
        {"sButton4", PrintModuleTypeNames()},
        {"btnPrintModuleUsages", PrintModuleUsages()},
    };
    for (const auto& [button, lines] : cases) {
        SCOPED_TRACE(button);
        ASSERT_FALSE(lines.isEmpty());
        // Clearing first separates the cases. The second click then has to add to the text: a
        // listing of 3 lines leaves 3 after the first click and 6 after the second.
        Control(*dialog, "btnClear")->click();
        Control(*dialog, button)->click();
        EXPECT_EQ(output->toPlainText(), lines.join(u'\n'));
        Control(*dialog, button)->click();
        EXPECT_EQ(output->toPlainText(), (lines + lines).join(u'\n'));
    }
    // "Test Action Limit" starts from an empty box.
    TFirmwareHistoryTable histories;
    LoadHistories(histories);
    // The box still holds the last case's doubled listing here, so equality also shows that the
    // old text is gone.
    Control(*dialog, "btnTestActionLimit")->click();
    EXPECT_EQ(output->toPlainText(), PrintActionLimitCheck(histories).join(u'\n'));

    // A module without solar calendar: the listing's error is shown, nothing printed.
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
    // The module was added behind the window's back, after it had been built. The tab has to fill
    // its list again before index 0 can be chosen.
    dynamic_cast<TDebugCoolTab*>(dialog->findChild<QWidget*>("Cool sheez"))->FillModules();
    ChooseModule(*dialog, 0);
    Control(*dialog, "btnClear")->click();
    Control(*dialog, "btnPrintSunriseSunset")->click();
    EXPECT_EQ(Messages, QStringList{"Solar calendar not available"});
    EXPECT_TRUE(output->toPlainText().isEmpty());
}

TEST_F(DebugDialogTest, TheExportsAskForAFolderAndShowTheirError)
{
    auto dialog = MakeDialog(Project);
    ASSERT_TRUE(QDir().mkpath(Path("csv")));
    // FileAnswer is the path the test gives in place of the user's choice, and Requests grows by
    // one with each question. It has to be set before the click.
    FileAnswer = Path("csv");
    Control(*dialog, "btnCsvForHtml")->click();
    EXPECT_EQ(Requests.size(), 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    for (const char* name : {"actionmaps.csv", "modules.csv", "actions.csv", "categories.csv"})
        EXPECT_TRUE(QFileInfo::exists(Path("csv/") + QLatin1String(name))) << name;

    // Cancelled: nothing written, nothing said.
    FileAnswer.clear();
    Control(*dialog, "btnCsvForJson")->click();
    EXPECT_EQ(Requests.size(), 2);
    // parameters.csv is a telling name to look for: the first export has already left files in
    // this folder, but that one belongs to the JSON set alone.
    EXPECT_FALSE(QFileInfo::exists(Path("csv/parameters.csv")));
    EXPECT_TRUE(Messages.isEmpty());

    // A folder that cannot take the files: the export's error.
    WriteFile("plain", "a file, no folder");
    FileAnswer = Path("plain");
    Control(*dialog, "btnCsvForJson")->click();
    // Neither the good export nor the cancelled one left a message, so exactly one is expected
    // now.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_FALSE(Messages.front().isEmpty());
}

TEST_F(DebugDialogTest, TheCreatorsFillTheFreeAddresses)
{
    {
        TProject empty;
        auto dialog = MakeDialog(empty);
        Control(*dialog, "btnCreateFFModules")->click();
        // An empty project takes 255 modules, and since they all sit at EmptyAddress, none of them
        // uses up a real address.
        ASSERT_EQ(empty.Modules().Count(), 255);
        for (const TModule* module : empty.Modules()) {
            EXPECT_EQ(module->TypeId(), TModuleType::KMQ08);
            EXPECT_EQ(module->MainAddress(), EmptyAddress);
        }
        // "Module:" lists them at once.
        EXPECT_EQ(Control<QComboBox>(*dialog, "cbModule")->count(), 255);
    }
    {
        TProject empty;
        auto dialog = MakeDialog(empty);
        Control(*dialog, "btnCreateAssignedModules")->click();
        // The addresses are handed out from the top down: item 0 gets 254 and item 253 gets 1,
        // which makes 254 modules.
        ASSERT_EQ(empty.Modules().Count(), 254);
        for (int i = 0; i < 254; ++i)
            EXPECT_EQ(empty.Modules().Item(i)->MainAddress(), 254 - i);
    }
    // Taken addresses are skipped; the $FF modules count what is left.
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
    auto dialog = MakeDialog(Project);
    Control(*dialog, "btnCreateAssignedModules")->click();
    // The module at 0x10 was there first and stays item 0, so 253 new ones bring the total to 254.
    // They begin at item 1 with address 254 and still end with address 1.
    EXPECT_EQ(Project.Modules().Count(), 254);
    EXPECT_EQ(Project.Modules().GetByAddress(0x10)->TypeId(), TModuleType::KMQ16);
    EXPECT_EQ(Project.Modules().Item(1)->MainAddress(), 254);
    EXPECT_EQ(Project.Modules().Item(253)->MainAddress(), 1);
    EXPECT_EQ(Project.CountFreeAddresses(), 0);
    Control(*dialog, "btnCreateFFModules")->click();
    // The total is held to 255: with 254 modules present, the button adds just one, where it added
    // 255 to the empty project above.
    EXPECT_EQ(Project.Modules().Count(), 255);
}

TEST_F(DebugDialogTest, AllModulesAndAllTypesComeAtTheirKnownBuilds)
{
    // The histories are loaded a second time for the test, as the source of the builds that the
    // created modules are compared with.
    TFirmwareHistoryTable histories;
    LoadHistories(histories);
    auto dialog = MakeDialog(Project);
    Control(*dialog, "btnCreateAllModuleTypes")->click();
    const int types = Project.Modules().Count();
    ASSERT_GT(types, 0);
    for (const TModule* module : Project.Modules()) {
        EXPECT_TRUE(ModuleTypeInfo(module->TypeId()).Supported);
        // The type's number serves as the address, which is why the DALI module can be fetched by
        // its type below.
        EXPECT_EQ(module->MainAddress(), uint8_t(module->TypeId()));
    }
    const TModule* dali = Project.Modules().GetByAddress(uint8_t(TModuleType::KMDALI_20));
    ASSERT_NE(dali, nullptr);
    const TFirmwareHistories& daliBuilds = histories[std::size_t(TModuleType::KMDALI_20)];
    // The build is expected to be the last entry of the type's history.
    EXPECT_EQ(dali->Build(), daliBuilds.Item(daliBuilds.Count() - 1).Build());

    // A project of its own keeps the modules made above out of the count.
    TProject all;
    auto allDialog = MakeDialog(all);
    Control(*allDialog, "btnCreateAllModules")->click();
    ASSERT_GT(all.Modules().Count(), types);
    EXPECT_EQ(Messages.takeLast(), QStringLiteral("Created %1 modules.").arg(all.Modules().Count()));
    for (int i = 0; i < all.Modules().Count(); ++i) {
        const TModule* module = all.Modules().Item(i);
        // Serials run from 1 in list order, so item 0 has serial 1. They tell the modules apart,
        // since the address is the same for all of them.
        EXPECT_EQ(module->Serial(), i + 1);
        EXPECT_EQ(module->MainAddress(), EmptyAddress);
        EXPECT_TRUE(histories[std::size_t(module->TypeId())].ContainsBuild(uint16_t(module->Build())));
    }
}

TEST_F(DebugDialogTest, GivingAllModulesAddressFFAsksFirstAndNoSendsNothing)
{
    const TToolModule buttons{TModuleType::KMQ22, 0x1409, 0x15};
    const TToolModule relays{TModuleType::KMQ16_20, 0x2501, 0x16};
    // The modules are set up on the simulated bus and also in the form's project. Both must be
    // detected before the window is opened on that project.
    AddSimulated(buttons);
    AddSimulated(relays);
    auto form = Connected({buttons, relays});
    ASSERT_NE(Detect(*form, buttons.Address), nullptr);
    ASSERT_NE(Detect(*form, relays.Address), nullptr);
    auto dialog = MakeDialog(form->Project());

    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::No;
    // The answer is captured by reference, so assigning Yes further down changes the reply without
    // installing a new function.
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        questions << box.text();
        return answer;
    });
    // Drops the traffic of the detection, so that the counts below cover only what the button
    // sends.
    Bus.ClearRequests();
    Control(*dialog, "btnGiveAllModulesFF")->click();
    ASSERT_EQ(questions.size(), 1);
    // A round trip on the bus: anything sent before would have arrived.
    form->Project().Scan(buttons.Address);
    ASSERT_TRUE(WaitUntil([&] { return form->Project().Modules().GetByAddress(buttons.Address)->Detected(); }, 10000));
    EXPECT_EQ(WriteAddressRequests(), 0);

    answer = QMessageBox::Yes;
    Control(*dialog, "btnGiveAllModulesFF")->click();
    EXPECT_EQ(questions.size(), 2);
    // One request is due for each of the two modules. The old addresses must then fall vacant on
    // the bus, which shows that the requests took effect and were not merely sent.
    ASSERT_TRUE(WaitUntil([&] { return WriteAddressRequests() == 2; }, 10000));
    ASSERT_TRUE(WaitUntil(
        [&] { return !Bus.Modules().Module(buttons.Address) && !Bus.Modules().Module(relays.Address); }, 10000));
    EXPECT_NE(Bus.Modules().Module(EmptyAddress), nullptr);
}

// The serial number that the debug window gave a virtual module did not fit the two bytes of the
// module-type answer, so the answer made the module another one. It takes a 16-bit serial that no
// other module of its type holds.
TEST_F(DebugDialogTest, AVirtualModuleMadeRealIsDetectedAsItself)
{
    TModule* taken = AddModule(Project, TModuleType::KMQ16_20, 0x2501, 0x20);
    TModule* virtualModule = AddModule(Project, TModuleType::KMQ16_20, 0x2501, 0x21);
    // The expected serial follows from this one: 0xFFFE is held by a module of the same type, so
    // the virtual module gets the next one down, 0xFFFD.
    taken->SetSerial(0xFFFE);
    virtualModule->SetSerial(0);
    ASSERT_TRUE(virtualModule->IsVirtual());
    ASSERT_FALSE(virtualModule->Detected());
    const int build = virtualModule->Build();

    auto dialog = MakeDialog(Project);
    // Index 1 is the virtual module, the second one added. The first must stay undetected, as
    // checked below.
    ChooseModule(*dialog, 1);
    Control(*dialog, "btnMakeNonVirtual")->click();
    EXPECT_TRUE(virtualModule->Detected());
    EXPECT_EQ(virtualModule->Serial(), 0xFFFD);
    EXPECT_EQ(virtualModule->Build(), build);
    EXPECT_FALSE(virtualModule->IsVirtual());
    EXPECT_FALSE(taken->Detected());

    // The module answers a scan with that serial: the installation knows it, nothing is added.
    virtualModule->SetUndetected();
    TPacket answer;
    answer.SetPriority(TPriority::yqLow);
    answer.SetAddress(0x21);
    answer.SetDataSize(7);
    // The answer carries the serial as two bytes, high one first: 0xFFFD goes out as 0xFF and
    // 0xFD. The build is split the same way, so 0x2501 would become 0x25 and 0x01. Seven bytes
    // match the data size set above.
    for (int i = 0; const uint8_t byte : {Cmd::ModuleType, uint8_t(TModuleType::KMQ16_20), uint8_t(0xFF), uint8_t(0xFD),
                                          uint8_t(0), uint8_t(build >> 8), uint8_t(build)})
        answer.SetData(i++, byte);
    // The packet is handed to the project directly, as if it had come from the bus. A serial that
    // did not match would show as a wrong detection or a changed count.
    Project.TranslatePacket(answer);
    EXPECT_TRUE(virtualModule->Detected());
    EXPECT_EQ(Project.Modules().Count(), 2);
}

TEST_F(DebugDialogTest, ChangeBuildTakesTheHexTextOrZero)
{
    TModule* relays = AddModule(Project, TModuleType::KMQ16_20, 0x2501, 0x20);
    auto dialog = MakeDialog(Project);
    auto* builds = Control<QComboBox>(*dialog, "cbBuild");
    // The build list stays empty until a module is chosen.
    EXPECT_EQ(builds->count(), 0);
    ChooseModule(*dialog, 0);
    EXPECT_EQ(builds->currentText(), "2501");
    EXPECT_GT(builds->count(), 0);
    // Comparing pointers shows that the tab holds the project's own module, so a change of build
    // reaches the project.
    EXPECT_EQ(dynamic_cast<TDebugCoolTab*>(dialog->findChild<QWidget*>("Cool sheez"))->CurrentModule(), relays);
    // The text is read as hexadecimal without a prefix, so "2614" gives 0x2614, which is 9748.
    // "build" is no hexadecimal number and gives 0.
    for (const auto& [text, build] : {std::pair{"2614", 0x2614}, std::pair{"build", 0}}) {
        builds->setCurrentText(QString::fromLatin1(text));
        Control(*dialog, "btnChangeBuild")->click();
        EXPECT_EQ(relays->Build(), build) << text;
    }
}

TEST_F(DebugDialogTest, TheGlobalExceptionTestReachesTheCrashReportOnce)
{
    TExceptionHandler handler(Settings, [this] { return &Project; });
    QStringList reports;
    SetDialogAnswerer([&](QDialog& dialog) {
        // A failed ASSERT leaves only this function, not the whole test.
        ASSERT_NE(dynamic_cast<TErrorReportForm*>(&dialog), nullptr);
        reports << Control<QPlainTextEdit>(dialog, "txtErrorDescription")->toPlainText();
        Control(dialog, "btnCancel")->click();
    });
    auto dialog = MakeDialog(Project);
    for (int i = 0; i < 2; ++i) {
        // The window lets it pass; the application object hands what leaves a handler to the hook.
        // The signal is emitted here, not clicked: the button's own code is not built for exceptions.
        try {
            Q_EMIT Control(*dialog, "btnTestGlobalException")->clicked();
            ADD_FAILURE() << "nothing raised";
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    }
    // The same exception is raised twice. The first opens the report, the second opens none but is
    // still counted, hence one text and a count of 2.
    EXPECT_EQ(reports, QStringList{"Something went wrong!"});
    EXPECT_EQ(handler.Group().NumExceptions(), 2);
}

TEST_F(DebugDialogTest, TheDaliTestsAndThePictureEditorOpenTheirWindows)
{
    auto form = FormWithSwitches(true, true);
    QStringList shown;
    // This function is called again from within itself. It gets the debug window first and falls
    // through to the three clicks; the windows those open come back here as the picker or the
    // editor and return early.
    SetDialogAnswerer([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* picker = dynamic_cast<TDaliColorPickerDialog*>(&dialog)) {
            ASSERT_NE(picker->Device(), nullptr);
            EXPECT_EQ(picker->Device()->DeviceType(), TDaliDeviceType::dtColorControl);
            EXPECT_EQ(std::vector<int>({picker->R(), picker->G(), picker->B(), picker->W()}),
                      std::vector<int>({255, 255, 255, 255}));
            return;
        }
        if (dynamic_cast<TEdgeLitBitmapEditorDialog*>(&dialog))
            return;
        Control(dialog, "btnTestDaliAddressing")->click();
        Control(dialog, "btnTestDaliColorPicker")->click();
        Control(dialog, "btnELOled")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actDebugWindow));
    // Three windows are the debug window, the picker and the editor. The addressing test opens
    // none of its own.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "DebugDialog");
    // The addressing left every device absent: no "Not absent".
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    // The tests in the window must not leave their devices behind in the user's project.
    EXPECT_EQ(form->Project().Modules().Count(), 0);
}

TEST_F(DebugDialogTest, TheModulesTheWindowCreatedShowInTheTreeAfterwards)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Debug.qzp", {{TModuleType::KMQ16, 0x1409, 0x10}})});
    Settings.SetAdvancedMode(true);
    Settings.Debug().SetAllowDebugDialog(true);
    // One row for the module in the file. Afterwards 253 created modules join it, which gives the
    // 254 rows expected once the window has closed.
    ASSERT_EQ(ModuleRows(*form), 1);
    SetDialogAnswerer([](QDialog& dialog) { Control(dialog, "btnCreateAssignedModules")->click(); });
    ASSERT_TRUE(Trigger(*form, TCommandId::actDebugWindow));
    EXPECT_EQ(ModuleRows(*form), 254);
}

TEST_F(DebugDialogTest, TheEncoderShowsTheSegmentsOfABitmapAndRefusesOtherFiles)
{
    // The picture holds a run of 40 set pixels at the start of row 5 and a single one at column
    // 100 of row 100, so the encoder meets a long run as well as a lone pixel.
    QImage picture(OledPictureSize, OledPictureSize, QImage::Format_Mono);
    picture.fill(0);
    for (int x = 0; x < 40; ++x)
        picture.setPixel(x, 5, 1);
    picture.setPixel(100, 100, 1);
    ASSERT_TRUE(picture.save(Path("page.bmp"), "BMP"));
    auto dialog = MakeDialog(Project);
    FileAnswer = Path("page.bmp");
    Control(*dialog, "btnRLE")->click();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();

    // The expected segments are made from the same saved file that the window reads. The
    // quantifier has to agree with the window's, or the two lists could differ.
    TRLEncoder encoder(QImage(Path("page.bmp"), "BMP"));
    encoder.SetRepetitionQuantifier(25);
    const std::vector<TRLESegment> expected = encoder.EncodeToRLESegments();
    auto* segments = Control<QListWidget>(*dialog, "lbSegments");
    ASSERT_EQ(segments->count(), int(expected.size()));
    // The selection check below uses segments 1 and 2, so there must be at least three.
    ASSERT_GE(segments->count(), 3);
    QString joined;
    for (int i = 0; i < segments->count(); ++i)
        joined += segments->item(i)->text();
    EXPECT_TRUE(segments->item(0)->text().startsWith("0x"));
    EXPECT_TRUE(segments->item(0)->text().endsWith(" "));
    // The joined text is the items' texts put together with nothing added between them.
    EXPECT_EQ(Control<QPlainTextEdit>(*dialog, "memJoined")->toPlainText(), joined);
    auto* raw = Control<QPlainTextEdit>(*dialog, "memRaw");
    ASSERT_EQ(raw->toPlainText().size(), OledPixelCount);
    // The raw text has one character per pixel, row after row without line breaks, so row 5 begins
    // at 5 times the picture's width.
    EXPECT_EQ(raw->toPlainText().mid(5 * OledPictureSize, 40), QString(40, u'1'));

    segments->setCurrentRow(1);
    Control<QTabWidget>(*dialog, "pcDebug")->setCurrentWidget(dialog->findChild<QWidget*>("tabRLE"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*dialog, "DebugDialog_RLE"));
    const QTextCursor cursor = raw->textCursor();
    // Choosing a segment marks its pixels in the raw text, from its own start up to the start of
    // the next one. A pixel's position is Y times the width plus X, so the lone pixel at 100, 100
    // lies at 100 times the width plus 100.
    EXPECT_EQ(cursor.selectionStart(), expected[1].Y * OledPictureSize + expected[1].X);
    EXPECT_EQ(cursor.selectionEnd(), expected[2].Y * OledPictureSize + expected[2].X);

    // A damaged file, a file of another kind and a bitmap of the wrong size: an error each, the
    // boxes keep what they show.
    WriteFile("damaged.bmp", QByteArray("BM\x10\x00\x00\x00garbage", 13));
    WriteFile("notes.bmp", "not a picture");
    ASSERT_TRUE(QImage(10, 10, QImage::Format_Mono).save(Path("small.bmp"), "BMP"));
    // The last file is a valid bitmap of 10 by 10 pixels and fails by its size alone. Taking the
    // message out after each file lets the next pass again expect exactly one.
    for (const char* name : {"damaged.bmp", "notes.bmp", "small.bmp"}) {
        FileAnswer = Path(QLatin1String(name));
        Control(*dialog, "btnRLE")->click();
        ASSERT_EQ(Messages.size(), 1) << name;
        EXPECT_FALSE(Messages.takeFirst().isEmpty());
        EXPECT_EQ(segments->count(), int(expected.size()));
    }
}

TEST_F(DebugDialogTest, TheWindowFitsALaptopScreenOnEveryTab)
{
    AddModule(Project, TModuleType::KMQ16_20, 0x2501, 0x20);
    auto dialog = MakeDialog(Project);
    auto* types = Control<QComboBox>(*dialog, "cbModules");
    // The first type is chosen from the start, so SelectedModuleType() has an answer before the
    // user touches the list.
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_TRUE(ModuleTypeInfo(dialog->SelectedModuleType()).Supported);
    EXPECT_EQ(types->currentText(), QString(ModuleTypeInfo(dialog->SelectedModuleType()).Name));
    auto* tabs = Control<QTabWidget>(*dialog, "pcDebug");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, QStringList({"ApplicationSettings", "Actions", "Modules", "Cool sheez", "tabRLE"}));
    EXPECT_LE(dialog->width(), 1366);
    // Of the 768 pixels of height, 60 are kept free, which leaves 708 for the window.
    EXPECT_LE(dialog->height(), 768 - 60);
    // The present size alone would not do: the minimum hint is the size below which the layout
    // cannot be shrunk, so it has to fit as well.
    EXPECT_LE(dialog->minimumSizeHint().width(), 1366);
    EXPECT_LE(dialog->minimumSizeHint().height(), 768 - 60);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the newly chosen page be laid out and painted before its picture is taken. The five
        // tabs give pictures numbered 0 to 4.
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(*dialog, QStringLiteral("DebugDialog_%1").arg(i)));
    }
}
