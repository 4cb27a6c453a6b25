// What the main window's commands change in a module is in the project file when it opens again:
// most modules keep their name, layer and terminator mark in their memory image too, and a file
// is read back from the images, so a command that leaves the image behind loses its change at the
// next open (and sends the old value at the next write).
#include "forms/project/LayerSelectorForm.h"
#include "forms/tools/InstallationToolsFixture.h"
#include "forms/tools/ReplacementDialog.h"

#include "app/QxProj/Project.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Utils/Address.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <ostream>
#include <utility>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The fixture puts each on layer address % 3: the relays on "Garden", the buttons on "Ground
// floor", the dimmer (whose image holds its terminator mark) on "First floor".
const TToolModule SavedRelay{TModuleType::KMQ16, 0x1409, 0x11};
// It differs from SavedRelay only in its address and is the target of the "Copy" case. By the rule
// above it is on "First floor" like the dimmer: 0x13 is 19, and 19 % 3 = 1.
const TToolModule SavedCopyTarget{TModuleType::KMQ16, 0x1409, 0x13};
const TToolModule SavedButtons{TModuleType::KMQ22, 0x1409, 0x15};
const TToolModule SavedDimmer{TModuleType::KMQ18, 0x1915, 0x19};
// On the bus only, until a scan finds it: the relays' replacement.
const TToolModule SavedReplacement{TModuleType::KMQ16, 0x1409, 0x41};

// Declared ahead because the case type names the class in Run, while the class needs the complete
// case type as its test parameter.
class SavedModuleChangesTest;

// Run and Check share no module pointers: the window is destroyed between them, so Check has to
// find each module again by its address. An ASSERT in either one leaves only that lambda, and the
// test body goes on after it.
struct TSavedChangeCase
{
    // It is also the last part of the test's name, so it has to be unique in the list and hold
    // only letters, digits and underscores.
    const char* Name;
    // False where the relays are the defective module of a replacement: they no longer answer.
    bool RelayOnBus;
    // Runs the command on the window, as a user does.
    std::function<void(SavedModuleChangesTest&, TMainForm&)> Run;
    // Looks for the change in the project opened again from its file.
    std::function<void(const TProject&)> Check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TSavedChangeCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The cases are built in a static member so that their lambdas can reach the protected helpers
// here and those of the fixture. Cases() itself is public because the instantiation at the end
// calls it from outside the class.
class SavedModuleChangesTest : public TInstallationToolsFixture, public ::testing::WithParamInterface<TSavedChangeCase>
{
public:
    static std::vector<TSavedChangeCase> Cases();

protected:
    SavedModuleChangesTest()
    {
        // Questions are answered Yes, other boxes OK.
        AnswerQuestionsYes();
    }

    // Rows are matched by the caption in column 0, so the modules of a case need different
    // captions: two rows with the same text would both be selected. If no row matches, nothing is
    // selected and nothing is reported here.
    static void SelectInList(QTreeWidget& list, const TModule* module)
    {
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            if (list.topLevelItem(row)->text(0) == module->Caption())
                list.topLevelItem(row)->setSelected(true);
    }

    // Looks the module up afresh in the window's project. The result is null while no module has
    // the address, which the "Replace" case uses to wait for a scan.
    static TModule* Module(TMainForm& form, const TToolModule& m)
    {
        return form.Project().Modules().GetByAddress(m.Address);
    }
    // Takes a bare address, since some checks look for one that belongs to no constant above, such
    // as 0x40 or 0x25.
    static const TModule* Saved(const TProject& project, uint8_t address)
    {
        return project.Modules().GetByAddress(address);
    }
};

} // namespace

// The list is built while the tests are registered, before a fixture or window exists. The outer
// lambdas therefore capture nothing and get the test, the window or the reopened project as
// arguments.
std::vector<TSavedChangeCase> SavedModuleChangesTest::Cases()
{
    return {
        {"AddModule", true,
         [](SavedModuleChangesTest& test, TMainForm& form) {
             test.Settings.SetModuleCategory(0);
             // Installed before the command is triggered, because the command opens the dialog
             // that this answers.
             SetDialogAnswerer([](QDialog& dialog) {
                 ASSERT_EQ(dialog.objectName(), "AddModuleDialog");
                 auto* types = dialog.findChild<QTreeWidget*>("lstTypes");
                 // value(0) gives null instead of reading past the end when the type is not in the
                 // list.
                 types->setCurrentItem(types->findItems("KMQ16", Qt::MatchExactly, 0).value(0));
                 // Read as hexadecimal: the check expects the module at 0x40, which is 64. A
                 // decimal 40 would be 0x28.
                 dialog.findChild<QLineEdit*>("edtAddress")->setText("40");
                 dialog.findChild<QLineEdit*>("edtName")->setText("Garage relays");
                 dialog.findChild<QComboBox*>("cmbBuild")->setEditText("1409");
                 dialog.findChild<QPushButton*>("btnOk")->click();
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actAddModule));
         },
         [](const TProject& project) {
             const TModule* added = Saved(project, 0x40);
             ASSERT_NE(added, nullptr);
             EXPECT_EQ(added->TypeId(), TModuleType::KMQ16);
             EXPECT_EQ(added->Caption(), "Garage relays");
         }},
        {"Rename", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             // The name is edited in place in the tree, so the window has to be on screen before
             // the editor can become visible and take keys.
             form.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
             TModule* relay = Module(form, SavedRelay);
             form.SelectModuleNode(relay);
             ASSERT_TRUE(Trigger(form, TCommandId::actRename));
             QLineEdit* editor = nullptr;
             // The editor exists only once editing has begun, so the tree is polled for it for up
             // to 5 seconds. The condition also stores the pointer that the next lines type into.
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return (editor = form.Tree().findChild<QLineEdit*>()) && editor->isVisible(); }, 5000));
             // With the old name selected, the first key replaces it instead of adding to it.
             editor->selectAll();
             QTest::keyClicks(editor, "Kitchen");
             QTest::keyClick(editor, Qt::Key_Return);
             // Waits for the edit to reach the module, so that the project is not saved with the
             // old name.
             EXPECT_TRUE(QTest::qWaitFor([&] { return relay->Caption() == "Kitchen"; }, 5000));
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedRelay.Address), nullptr);
             EXPECT_EQ(Saved(project, SavedRelay.Address)->Caption(), "Kitchen");
         }},
        {"ChangeLayer", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             form.SelectModuleNode(Module(form, SavedRelay));
             SetDialogAnswerer([](QDialog& dialog) {
                 ASSERT_EQ(dialog.objectName(), "LayerAssignmentForm");
                 // The relays start on layer 17 % 3 = 2, so index 1 is a real change, and it also
                 // differs from the first layer, 0.
                 dialog.findChild<QComboBox*>("cmbLayers")->setCurrentIndex(1);
                 dialog.findChild<QPushButton*>("btnOk")->click();
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actAssignLayers));
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedRelay.Address), nullptr);
             EXPECT_EQ(Saved(project, SavedRelay.Address)->Layer(), 1);
         }},
        {"LayerRemoval", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             TLayerSelectorForm manager(&form, form.Project());
             form.SetLayerManager(&manager);
             ASSERT_TRUE(Trigger(form, TCommandId::actEditLayers));
             QTreeView& list = manager.List();
             // Row 0 is "Ground floor", the buttons' own layer, so the case covers both effects of
             // a removal. Modules on later layers move down by one: the relays from 2 to 1, the
             // dimmer from 1 to 0. The buttons lose their layer and are expected on the new first
             // one, 0.
             list.selectionModel()->select(list.model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
             manager.findChild<QAction*>("actRemoveLayers")->trigger();
             ASSERT_EQ(form.Project().Layers().Count(), 2);
         },
         [](const TProject& project) {
             // "First floor" is the first layer now and "Garden" the second.
             for (const auto& [m, layer] : {std::pair{SavedButtons, 0}, std::pair{SavedDimmer, 0}, std::pair{SavedRelay, 1}}) {
                 ASSERT_NE(Saved(project, m.Address), nullptr);
                 // The cast prints the address as a number; a uint8_t would go to the stream as a
                 // character.
                 EXPECT_EQ(Saved(project, m.Address)->Layer(), layer) << int(m.Address);
             }
         }},
        {"Terminator", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             TModule* dimmer = Module(form, SavedDimmer);
             // The mark has to be off at the start, or the check would pass without the command
             // doing anything.
             ASSERT_FALSE(dimmer->Terminator());
             form.SelectModuleNode(dimmer);
             ASSERT_TRUE(Trigger(form, TCommandId::actTerminator));
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedDimmer.Address), nullptr);
             EXPECT_TRUE(Saved(project, SavedDimmer.Address)->Terminator());
         }},
        {"ChangeAddress", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             TModule* relay = Detect(form, SavedRelay.Address);
             TModule* buttons = Detect(form, SavedButtons.Address);
             // The buttons' first channel becomes the initiator of an action on the relays' first
             // channel. The case thus changes the address of a module that another module's data
             // refers to.
             ASSERT_NE(relay->Channels().Item(1)->Actions().Add(buttons->Channels().Item(1), 0), nullptr);
             // Puts the link into the relays' image while the buttons are still at 0x15. If the
             // command left that image alone, the reopened link would look for its initiator at an
             // address where no module is.
             relay->Serialize();
             form.SelectModuleNode(buttons);
             SetDialogAnswerer([buttons](QDialog& dialog) {
                 ASSERT_EQ(dialog.objectName(), "AddressDialog");
                 auto* main = dialog.findChild<QLineEdit*>("edtSlot0");
                 main->selectAll();
                 // The field is emptied and filled by key events, as from a keyboard. "25" is
                 // hexadecimal here too, as the wait below for 0x25 shows.
                 QTest::keyClick(main, Qt::Key_Backspace);
                 QTest::keyClicks(main, "25");
                 dialog.findChild<QPushButton*>("btnWriteChanges")->click();
                 // The wait is inside the answer, so the dialog's handling does not end before the
                 // module has its new address.
                 EXPECT_TRUE(WaitUntil([&] { return buttons->MainAddress() == 0x25; }, 10000));
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actChangeAddress));
         },
         [](const TProject& project) {
             const TModule* buttons = Saved(project, 0x25);
             const TModule* relay = Saved(project, SavedRelay.Address);
             ASSERT_TRUE(buttons && relay);
             EXPECT_EQ(Saved(project, SavedButtons.Address), nullptr);
             // The relays' image holds the link that the buttons start, with their new address.
             const TChannelActions& links = relay->Channels().Item(1)->Actions();
             ASSERT_EQ(links.Count(), 1);
             // Compares channel objects, not addresses: the link has to lead to the very channel
             // of the reopened buttons module.
             EXPECT_EQ(links.GetAction(0)->Initiator(), buttons->Channels().Item(1));
         }},
        {"ImportNames", true,
         [](SavedModuleChangesTest& test, TMainForm& form) {
             // The key 11 means the relays only when read as hexadecimal, 0x11. Read as decimal it
             // would be 0x0B, where this project has no module.
             test.WriteFile("old.ini", "[modules]\r\n11=Hall relays\r\n");
             test.FileAnswer = test.Path("old.ini");
             // The setting is kept and put back, since it is not part of the project or window
             // that this case discards.
             const bool decimal = UseDecimalAddresses;
             UseDecimalAddresses = false;
             // An EXPECT and not an ASSERT: an ASSERT that failed would leave the lambda before
             // the setting is restored.
             EXPECT_TRUE(Trigger(form, TCommandId::actImportNames));
             UseDecimalAddresses = decimal;
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedRelay.Address), nullptr);
             EXPECT_EQ(Saved(project, SavedRelay.Address)->Caption(), "Hall relays");
         }},
        {"Replace", false,
         [](SavedModuleChangesTest& test, TMainForm& form) {
             form.AdjustReplacement = [](TReplacementOptions& options) { options.HandoverDelay = 10; };
             TModule* defective = Module(form, SavedRelay);
             // The replacement is on the bus but not in the project, so it has to be scanned for.
             // The scan goes on after this call, hence the wait for the module to appear.
             form.Project().Scan(SavedReplacement.Address);
             TModule* replacement = nullptr;
             ASSERT_TRUE(WaitUntil([&] { return (replacement = Module(form, SavedReplacement)) != nullptr; }, 10000));
             // Gives the replacement a name of its own. It makes the row easy to tell apart in the
             // list, and the check can show that this name gave way to that of the defective
             // module.
             replacement->SetCaption("New relays");
             AnswerLettingTransfersRun([&](QDialog& dialog) {
                 SelectInList(*dialog.findChild<QTreeWidget*>("lstDefective"), defective);
                 // The replacement already has an address, 0x41, so this filter is switched off
                 // before its row is looked for.
                 dialog.findChild<QCheckBox*>("chkOnlyWithoutAddress")->setChecked(false);
                 SelectInList(*dialog.findChild<QTreeWidget*>("lstReplacement"), replacement);
                 dialog.findChild<QPushButton*>("btnAction")->click();
                 // The transfer runs on after the click. The answer waits for the closing message,
                 // and on a timeout the messages so far are printed.
                 EXPECT_TRUE(WaitUntil([&] { return test.Messages.contains("Successfully completed"); }, 20000))
                     << test.Messages.join("|").toStdString();
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actReplaceModule));
         },
         [](const TProject& project) {
             const TModule* replaced = Saved(project, SavedRelay.Address);
             ASSERT_NE(replaced, nullptr);
             // The serial number tells the two modules apart: 0x1000 + 0x41 = 0x1041 belongs to
             // the replacement. It now stands at 0x11 with the old module's name ("Module 17", as
             // 0x11 is 17) and its layer, 17 % 3 = 2, and nothing is left at 0x41.
             EXPECT_EQ(replaced->Serial(), 0x1000 + SavedReplacement.Address) << "the new module";
             EXPECT_EQ(replaced->Caption(), "Module 17");
             EXPECT_EQ(replaced->Layer(), SavedRelay.Address % 3);
             EXPECT_EQ(Saved(project, SavedReplacement.Address), nullptr);
         }},
        {"Copy", true,
         [](SavedModuleChangesTest& test, TMainForm& form) {
             TModule* source = Module(form, SavedRelay);
             // A channel name that the target does not have, so finding it there proves the copy.
             // Serialize puts it into the source's image before the command runs.
             source->Channels().Item(1)->SetCaption("Boiler");
             source->Serialize();
             TModule* target = Detect(form, SavedCopyTarget.Address);
             AnswerLettingTransfersRun([&](QDialog& dialog) {
                 // The lists have the same names as in the "Replace" case, but here the first
                 // takes the source and the second the target.
                 SelectInList(*dialog.findChild<QTreeWidget*>("lstDefective"), source);
                 SelectInList(*dialog.findChild<QTreeWidget*>("lstReplacement"), target);
                 dialog.findChild<QPushButton*>("btnAction")->click();
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actCopyModule));
             EXPECT_TRUE(test.Messages.contains("Successfully completed")) << test.Messages.join("|").toStdString();
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedCopyTarget.Address), nullptr);
             EXPECT_EQ(Saved(project, SavedCopyTarget.Address)->Channels().Item(1)->GetCaption(), "Boiler");
         }},
        {"FactoryDefaults", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             TModule* relay = Detect(form, SavedRelay.Address);
             // Two names are changed and written to the image because the command treats them
             // differently: the module's name stays, while the channel's goes back to its default.
             relay->SetCaption("Kitchen relays");
             relay->Channels().Item(1)->SetCaption("Boiler");
             relay->Serialize();
             form.SelectModuleNode(relay);
             AnswerLettingTransfersRun([](QDialog& dialog) {
                 ASSERT_EQ(dialog.objectName(), "FactoryDefaultDialog");
                 dialog.findChild<QCheckBox*>("chkRestart")->setChecked(false);
                 dialog.findChild<QPushButton*>("btnOk")->click();
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actFactoryDefaults));
         },
         [](const TProject& project) {
             const TModule* relay = Saved(project, SavedRelay.Address);
             ASSERT_NE(relay, nullptr);
             EXPECT_EQ(relay->Caption(), "Kitchen relays") << "the name stays";
             const TChannel* boiler = relay->Channels().Item(1);
             EXPECT_EQ(boiler->GetCaption(), boiler->DefaultCaption());
         }},
        {"ChangeSerial", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             form.SelectModuleNode(Detect(form, SavedRelay.Address));
             SetDialogAnswerer([](QDialog& dialog) {
                 ASSERT_EQ(dialog.objectName(), "SerialDialog");
                 auto* serial = dialog.findChild<QLineEdit*>("edtSerial");
                 serial->clear();
                 // Hexadecimal digits, so the check expects 0x0ABC, which is 2748.
                 QTest::keyClicks(serial, "0ABC");
                 dialog.findChild<QPushButton*>("btnOk")->click();
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actChangeSerial));
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedRelay.Address), nullptr);
             EXPECT_EQ(Saved(project, SavedRelay.Address)->Serial(), 0x0ABC);
         }},
        {"Remark", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             form.SelectModuleNode(Module(form, SavedRelay));
             SetDialogAnswerer([](QDialog& dialog) {
                 ASSERT_EQ(dialog.objectName(), "RemarkDialog");
                 dialog.findChild<QPlainTextEdit*>("memRemark")->setPlainText("Fuse F3");
                 dialog.findChild<QPushButton*>("btnOk")->click();
             });
             ASSERT_TRUE(Trigger(form, TCommandId::actModuleRemark));
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedRelay.Address), nullptr);
             EXPECT_EQ(Saved(project, SavedRelay.Address)->Remark(), "Fuse F3");
         }},
        {"WriteProtection", true,
         [](SavedModuleChangesTest&, TMainForm& form) {
             form.SelectModuleNode(Module(form, SavedRelay));
             ASSERT_TRUE(Trigger(form, TCommandId::actEnableWriteProtection));
         },
         [](const TProject& project) {
             ASSERT_NE(Saved(project, SavedRelay.Address), nullptr);
             EXPECT_TRUE(Saved(project, SavedRelay.Address)->WriteProtected());
         }},
    };
}

// Each command runs on a window over a saved project of the modules, connected to their twins on
// the simulated bus; the project is saved with the command "Save" and opened again from the file.
TEST_P(SavedModuleChangesTest, TheChangeIsInTheFileWhenItOpensAgain)
{
    const TSavedChangeCase& c = GetParam();
    for (const TToolModule& m : {SavedCopyTarget, SavedButtons, SavedDimmer, SavedReplacement})
        AddSimulated(m);
    // In the "Replace" case the relays are still in the project below but have no simulated twin,
    // so they do not answer.
    if (c.RelayOnBus)
        AddSimulated(SavedRelay);
    auto form = Connected({SavedRelay, SavedCopyTarget, SavedButtons, SavedDimmer});
    // Needed by the "WriteProtection" case, which would otherwise pass on a module that was
    // protected from the start.
    ASSERT_FALSE(Module(*form, SavedRelay)->WriteProtected());
    c.Run(*this, *form);
    // The answers given in Run are written for one dialog each and may refer to its local
    // variables, which are gone now. None of them may be called while the project is saved.
    SetDialogAnswerer({});
    ASSERT_TRUE(Trigger(*form, TCommandId::actSaveProject));
    // Copied out first, because the project cannot be reached through the window once that is
    // destroyed.
    const QString file = form->Project().FileName();
    form.reset();

    // A fresh project, so whatever Check finds can only have come from the file.
    TProject reopened;
    reopened.SetFileName(file);
    ASSERT_TRUE(reopened.Open());
    c.Check(reopened);
    // filter() looks for a part of each message, so the text around these words does not matter.
    // It covers both the saving and the opening.
    EXPECT_TRUE(Messages.filter("contains invalid data").isEmpty()) << Messages.join("|").toStdString();
    EXPECT_TRUE(Messages.filter("Failed to save").isEmpty()) << Messages.join("|").toStdString();
}

// The generator names each test after its command, so a single one can be picked by name, such as
// "Rename".
INSTANTIATE_TEST_SUITE_P(Commands, SavedModuleChangesTest, ::testing::ValuesIn(SavedModuleChangesTest::Cases()),
                         [](const ::testing::TestParamInfo<TSavedChangeCase>& info) { return info.param.Name; });
