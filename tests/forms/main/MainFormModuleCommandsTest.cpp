/*
 * Runs the main window's module commands (remove, rename, configure, mark, scan, test mode,
 * unassign, info windows) and checks their effect on the tree, the project and the frames sent.
 * Each test writes a project file, opens a form on it, selects modules, refreshes the command
 * states and triggers an action or presses a key. Dialogs and message boxes are answered by
 * callbacks installed beforehand, since a command runs them before it returns. Bus tests also
 * connect to a simulated bus over loopback, where replies arrive through the event loop, so their
 * results are waited for.
 */
#include "forms/main/MainFormFixture.h"

#include "forms/info/BusErrorForm.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/TestMode.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/SimulatedTcpBus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Adds to the main window fixture what module commands need: a chosen answer for message boxes, a
// selection by address, a form that is online, and the bus traffic as text.
class MainFormModuleCommandsTest : public TMainFormFixture
{
protected:
    // Message boxes are recorded in Messages and answered with the button.
    void AnswerWith(QMessageBox::StandardButton button)
    {
        // The answerer stays installed until the next call replaces it, so a test can answer No
        // first and Yes later with the same form.
        SetMessageBoxAnswerer([this, button](QMessageBox& box) {
            Messages << box.text();
            return button;
        });
    }

    // Replaces the selection with the modules at these addresses. The tree shows a proxy over the
    // model, so each model index has to be mapped to the proxy before the view's selection can use
    // it.
    static void Select(TMainForm& form, std::initializer_list<uint8_t> addresses)
    {
        QItemSelectionModel& selection = *form.Tree().selectionModel();
        selection.clearSelection();
        for (uint8_t address : addresses) {
            const QModelIndex index = form.TreeProxy().mapFromSource(
                form.TreeModel().IndexOfModule(form.Project().Modules().GetByAddress(address)));
            // Adds the row to the selection and also makes it current, so the last address given
            // ends as the current row. Rename's double click depends on this, as it aims at the
            // current index.
            selection.setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // Which commands are enabled follows from the selection, so the states are brought up to
        // date before a test reads or triggers them.
        form.UpdateActionStates();
    }

    // The project's two modules and a motion sensor at 0x30, on the simulated bus as well.
    std::unique_ptr<TMainForm> MakeOnlineForm(TSimulatedTcpBus& bus)
    {
        const QString file = WriteProject("Home.qzp", bus.Port());
        // Types, addresses and builds match those of the project's modules, so every module in the
        // project has a counterpart that can answer.
        bus.Add({TModuleType::KMQ16, 0x10, 0x1010, 0x1409, 0, {}});
        bus.Add({TModuleType::KMQ07, 0x1A, 0x101A, 0x0819, 0, {}});
        bus.Add({TModuleType::KMQ41, 0x30, 0x1030, 0x0815, 0, {}});
        auto form = MakeForm({"QuorixLink", file});
        // The sensor is added to the open project in memory, after the file was loaded, so the
        // tree has to be rebuilt to show it.
        AddModule(form->Project(), TModuleType::KMQ41, 0x0815, 0x30);
        form->RebuildTree();
        form->UpdateActionStates();
        form->Action(TCommandId::actQuickConnect)->trigger();
        // An ASSERT cannot be used in a function that returns a value, so a failed connection is
        // only recorded here and the form is returned all the same. A test that cannot go on
        // offline has to assert Online() itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
        form->UpdateActionStates();
        return form;
    }

    // The frames the bus received with this command byte, as "address: data bytes".
    static QStringList Requests(const TSimulatedBus& bus, uint8_t command)
    {
        // In this class the name hides the fixture's list of file dialog titles, which is also
        // called Requests.
        QStringList frames;
        for (const TPacket& p : bus.Requests()) {
            if (!p.HasCommand() || p.Command() != command)
                continue;
            QString text = QStringLiteral("%1:").arg(p.Address(), 2, 16, QLatin1Char('0'));
            // Starts at 1 because the command is the first data byte and has already been matched.
            // A frame to 0x1A with the command and 0xFF becomes "1a: ff", then "1A: FF" in upper
            // case; a frame with nothing after its command gives "1A:".
            for (int i = 1; i < p.DataSize(); ++i)
                text += QStringLiteral(" %1").arg(p.Data(i), 2, 16, QLatin1Char('0'));
            frames << text.toUpper();
        }
        return frames;
    }
};

} // namespace

TEST_F(MainFormModuleCommandsTest, RemovesTheSelectedModulesAfterTheQuestion)
{
    struct TRemoveCase
    {
        const char* Name;
        std::vector<uint8_t> Selected;
        QMessageBox::StandardButton Answer;
        // True presses Delete in the tree, false triggers the action; both ways must lead to the
        // same question.
        bool DeleteKey;
        QString Question;
        // Expected both in the tree and in the project, counted from three modules: the two in the
        // file and the sensor added below. Removing one leaves 2, removing all leaves 0, and No
        // leaves 3.
        int RowsLeft;
    };
    // A single module is named in the question, several are only counted. The names carry the
    // address in decimal: 0x10 is 'Module 16' and 0x1A is 'Module 26'.
    const TRemoveCase cases[] = {
        {"one, No", {0x10}, QMessageBox::No, false, "Remove module 'Module 16' from this project?", 3},
        {"one by the Delete key", {0x1A}, QMessageBox::Yes, true, "Remove module 'Module 26' from this project?", 2},
        {"all three",
         {0x10, 0x1A, 0x30},
         QMessageBox::Yes,
         false,
         "Remove the 3 selected modules from this project?",
         0},
    };
    for (const TRemoveCase& c : cases) {
        // The file is written again and a new form opened for each case, so a removal in one case
        // does not reach the next.
        auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
        AddModule(form->Project(), TModuleType::KMQ41, 0x0815, 0x30);
        form->RebuildTree();
        form->show();
        form->activateWindow();
        // Key presses follow the keyboard focus, which only an active window has, so the Delete
        // case depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QItemSelectionModel& selection = *form->Tree().selectionModel();
        selection.clearSelection();
        for (uint8_t address : c.Selected) {
            const QModelIndex index = form->TreeProxy().mapFromSource(
                form->TreeModel().IndexOfModule(form->Project().Modules().GetByAddress(address)));
            selection.select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        form->UpdateActionStates();
        // Messages collects over the whole test, so it is emptied to compare this case with
        // exactly one question.
        Messages.clear();
        AnswerWith(c.Answer);
        if (c.DeleteKey) {
            form->Tree().setFocus();
            QTest::keyClick(&form->Tree(), Qt::Key_Delete);
        } else {
            form->Action(TCommandId::actRemoveModule)->trigger();
        }
        EXPECT_EQ(Messages, QStringList{c.Question}) << c.Name;
        EXPECT_EQ(ModuleRows(*form), c.RowsLeft) << c.Name;
        EXPECT_EQ(form->Project().Modules().Count(), c.RowsLeft) << c.Name;
        // After Yes the selection must be empty, not left on modules that are gone; after No it
        // must be as it was.
        EXPECT_EQ(form->Selection().Modules.size(), c.Answer == QMessageBox::Yes ? 0u : c.Selected.size()) << c.Name;
    }
}

TEST_F(MainFormModuleCommandsTest, RenameEditsTheNameInPlaceOnlyThroughTheCommand)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TModule* module = form->Project().Modules().GetByAddress(0x10);
    Select(*form, {0x10});
    // A double click is a usual way to start editing in an item view, so it is tried on the very
    // row that the command renames below.
    QTest::mouseDClick(form->Tree().viewport(), Qt::LeftButton, {},
                       form->Tree().visualRect(form->Tree().currentIndex()).center());
    EXPECT_EQ(form->Tree().findChild<QLineEdit*>(), nullptr) << "no editing by the mouse";

    form->Action(TCommandId::actRename)->trigger();
    QLineEdit* editor = nullptr;
    // The condition also stores the editor it finds, so the pointer is set once the wait succeeds.
    // The editor is a child of the tree, created only when editing starts.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (editor = form->Tree().findChild<QLineEdit*>()) && editor->isVisible(); }, 5000));
    EXPECT_EQ(editor->text(), "Module 16");
    editor->selectAll();
    QTest::keyClicks(editor, "Kitchen");
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor's text in a queued call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return module->Caption() == "Kitchen"; }, 5000));
    EXPECT_TRUE(ModuleCaptions(*form).join("|").contains("Kitchen"));
    // Reads the model back from the image. Had the rename changed only the model, the old name
    // would return here.
    module->Deserialize();
    EXPECT_EQ(module->Caption(), "Kitchen") << "the new name is in the module's image";

    // A pasted name keeps what the image can hold, and reads back as it was shown.
    form->Action(TCommandId::actRename)->trigger();
    // The editor is looked up again because the pointer from the first rename belongs to an editor
    // that has closed.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (editor = form->Tree().findChild<QLineEdit*>()) && editor->isVisible(); }, 5000));
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"Küche ☃ 温度"));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    // The ü is kept, while the snowman and the two Chinese characters become one question mark
    // each; the spaces stay. The caption must already read so before Deserialize, so that the user
    // sees what is stored.
    const QString stored = QString::fromUtf16(u"Küche ? ??");
    EXPECT_TRUE(QTest::qWaitFor([&] { return module->Caption() == stored; }, 5000));
    module->Deserialize();
    EXPECT_EQ(module->Caption(), stored);
}

// Every close of the configuration window saves, so every close refreshes the tree: a virtual
// button disabled in the window leaves the tree while "Hide disabled channels" is on.
TEST_F(MainFormModuleCommandsTest, ConfigureAppliesTheTreeFilterHoweverTheWindowCloses)
{
    struct Case
    {
        const char* Name;
        std::function<void(QDialog&)> Close;
    };
    const Case cases[] = {
        {"&Close", [](QDialog& window) { window.findChild<QPushButton*>("btnOK")->click(); }},
        {"title bar", [](QDialog& window) { window.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = MakeForm({"QuorixLink", WriteProject("Buttons.qzp", {{TModuleType::KMQ47, 0x1409, 0x31}})});
        auto& module = dynamic_cast<TKMQ47&>(*form->Project().Modules().GetByAddress(0x31));
        const TChannel* button = module.VirtualChannels().GetChannelBySubIdx(0);
        // A channel that the filter hides still has an index in the model, but mapping it to the
        // proxy gives an invalid one.
        const auto shown = [&] {
            return form->TreeProxy().mapFromSource(form->TreeModel().IndexOfChannel(button)).isValid();
        };
        ASSERT_TRUE(shown());
        Select(*form, {0x31});
        SetDialogAnswerer([&c](QDialog& window) {
            auto* reaction = window.findChild<QComboBox*>("cbReaction1");
            reaction->setCurrentIndex(reaction->findText("Disabled"));
            // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
            // the test emits it to stand for that choice.
            Q_EMIT reaction->activated(reaction->currentIndex());
            c.Close(window);
        });
        ASSERT_TRUE(Trigger(*form, TCommandId::actConfigureModule));
        // The callback refers to this case, so it is taken away before the next one begins.
        SetDialogAnswerer({});
        EXPECT_TRUE(button->GetDisabled());
        EXPECT_FALSE(shown());
    }
}

TEST_F(MainFormModuleCommandsTest, TerminatorAndWriteProtectionMarkTheSelectedModules)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    TModule* relays = form->Project().Modules().GetByAddress(0x10);
    TModule* dimmer = form->Project().Modules().GetByAddress(0x1A);
    Select(*form, {0x10});
    ASSERT_TRUE(form->Action(TCommandId::actTerminator)->isEnabled());
    const bool before = relays->Terminator();
    form->Action(TCommandId::actTerminator)->trigger();
    EXPECT_NE(relays->Terminator(), before);
    // The command toggles, so a second trigger must bring back the starting value, whatever that
    // was.
    form->Action(TCommandId::actTerminator)->trigger();
    EXPECT_EQ(relays->Terminator(), before);

    // Write protection has one command for on and one for off, and each must reach both selected
    // modules.
    Select(*form, {0x10, 0x1A});
    form->Action(TCommandId::actEnableWriteProtection)->trigger();
    EXPECT_TRUE(relays->WriteProtected() && dimmer->WriteProtected());
    form->Action(TCommandId::actDisableWriteProtection)->trigger();
    EXPECT_FALSE(relays->WriteProtected() || dimmer->WriteProtected());
}

TEST_F(MainFormModuleCommandsTest, BusCommandsReachTheSimulatedModules)
{
    TSimulatedTcpBus bus;
    auto form = MakeOnlineForm(bus);
    ASSERT_TRUE(form->Project().Online());
    TModule* relays = form->Project().Modules().GetByAddress(0x10);
    TModule* dimmer = form->Project().Modules().GetByAddress(0x1A);

    // Scan this module: only its address is asked, and the simulated module answers.
    Select(*form, {0x10});
    ASSERT_TRUE(form->Action(TCommandId::actScanModule)->isEnabled());
    form->Action(TCommandId::actScanModule)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return relays->Detected(); }, 10000));
    // The dimmer is on the simulated bus too and could have answered, so its staying undetected
    // shows that the scan was limited to 0x10.
    EXPECT_FALSE(dimmer->Detected());

    Select(*form, {0x10, 0x1A});
    form->Action(TCommandId::actEnableFeedbackLeds)->trigger();
    // Waits for both frames before comparing, as they arrive one after the other; the comparison
    // then also fixes their order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Requests(bus, Cmd::SetLed).size() == 2; }, 10000));
    EXPECT_EQ(Requests(bus, Cmd::SetLed), (QStringList{"10: FF", "1A: FF"}));
}

TEST_F(MainFormModuleCommandsTest, TestModeIsSwitchedForTheFirstMotionTestMode)
{
    TSimulatedTcpBus bus;
    auto form = MakeOnlineForm(bus);
    TModule* sensor = form->Project().Modules().GetByAddress(0x30);
    Select(*form, {0x10});
    auto* menu = form->findChild<QMenu*>("mnuTestMode");
    EXPECT_FALSE(menu->menuAction()->isVisible()) << "relays have no test mode";

    form->Project().Scan(0x30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sensor->Detected(); }, 10000));
    Select(*form, {0x30});
    ASSERT_TRUE(menu->menuAction()->isVisible());
    ASSERT_TRUE(menu->menuAction()->isEnabled());
    auto* enable = form->findChild<QAction*>("mniTestModeEnable");
    auto* disable = form->findChild<QAction*>("mniTestModeDisable");
    EXPECT_TRUE(enable->isEnabled());
    EXPECT_FALSE(disable->isEnabled());

    Messages.clear();
    enable->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Requests(bus, Cmd::RFLearningMode).size() == 1; }, 10000));
    // Sending the request must not count as being in test mode: Disable stays off until the
    // module's own state says so.
    EXPECT_FALSE(disable->isEnabled()) << "until the module reports its test mode";
    // The module's status reports the test mode on.
    FindTestMode(sensor->TestModes(), TTestModeType::tmPIR)->Enabled = true;
    // The flag was set directly in the model, so the commands have to be refreshed to notice it.
    // Enable and Disable then change places.
    form->UpdateActionStates();
    ASSERT_TRUE(disable->isEnabled());
    EXPECT_FALSE(enable->isEnabled());
    disable->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Requests(bus, Cmd::RFLearningMode).size() == 2; }, 10000));
    // The data byte is 01 to switch on and 00 to switch off, both sent to the sensor's address.
    EXPECT_EQ(Requests(bus, Cmd::RFLearningMode), (QStringList{"30: 01", "30: 00"}));
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[0].startsWith("This module is now in test mode, which will expire after 30 minutes."));
    EXPECT_EQ(Messages[1], "Test mode has been disabled.");
}

TEST_F(MainFormModuleCommandsTest, UnassignAddressesOnlyAfterYes)
{
    TSimulatedTcpBus bus;
    auto form = MakeOnlineForm(bus);
    TModule* dimmer = form->Project().Modules().GetByAddress(0x1A);
    dimmer->SetDynamicAddress(true);
    ASSERT_TRUE(form->Action(TCommandId::actUnassignAddresses)->isEnabled());

    AnswerWith(QMessageBox::No);
    form->Action(TCommandId::actUnassignAddresses)->trigger();
    EXPECT_EQ(Messages, QStringList{"Are you sure you want to re-assign every module back to 0xFF?"});
    // After No the module keeps its address, so the question alone changes nothing.
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->MainAddress(), 0x10);

    AnswerWith(QMessageBox::Yes);
    form->Action(TCommandId::actUnassignAddresses)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Requests(bus, Cmd::WriteAddress).isEmpty(); }, 10000))
        << "the dynamic module is told its new address";
    for (const TModule* module : form->Project().Modules())
        EXPECT_FALSE(module->Detected());
}

TEST_F(MainFormModuleCommandsTest, TheBusErrorWindowShowsOnBusOffAndClosesAfterItsWait)
{
    TSimulatedTcpBus bus;
    auto form = MakeOnlineForm(bus);
    TBusErrorForm busError(form.get(), form->Project(), Settings);
    busError.SetMinimumShowTime(300);
    // Sent by the bus unasked. Bus off must bring up the offline panel and not the buffer panel,
    // which the same window also holds.
    bus.Send({Frame(TPriority::yqHigh, 0x00, {Cmd::BusOff})});
    ASSERT_TRUE(QTest::qWaitFor([&] { return busError.isVisible(); }, 10000));
    EXPECT_TRUE(busError.OfflinePanelVisible());
    EXPECT_FALSE(busError.BufferPanelVisible());
    EXPECT_TRUE(SaveScreenshot(busError, "BusErrorForm"));
    bus.Send({Frame(TPriority::yqHigh, 0x00, {Cmd::BusActive})});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !busError.isVisible(); }, 10000));
}

TEST_F(MainFormModuleCommandsTest, InfoWindowsOpenWindowModal)
{
    TModResource resources;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")}, &resources);
    form->show();
    form->UpdateActionStates();
    for (const auto& [command, name] :
         {std::pair{TCommandId::actShowAboutDlg, "AboutBox"}, std::pair{TCommandId::actPowerUsage, "PowerUsageForm"},
          std::pair{TCommandId::actLegend, "TreeLegendForm"}}) {
        ASSERT_TRUE(form->Action(command)->isEnabled()) << name;
        QString shown;
        Qt::WindowModality modality = Qt::NonModal;
        // trigger() does not return while the window runs modally, so the timer looks at it and
        // closes it from within that event loop. It has to be started before the trigger, or the
        // test would hang.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // Ticks that come before the window is up find no modal widget and do nothing. If no
            // window opens at all, the name stays empty and the comparison below fails.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modality = modal->windowModality();
                modal->close();
            }
        });
        closer.start(10);
        form->Action(command)->trigger();
        EXPECT_EQ(shown, name);
        EXPECT_EQ(modality, Qt::WindowModal) << name;
    }
}

// "&Configure..." opens the module's window with the program's pictures.
TEST_F(MainFormModuleCommandsTest, ConfigureOpensTheWindowWithThePictures)
{
    TModResource resources;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")}, &resources);
    Select(*form, {0x10});
    // Kept outside the callback, because the window and its list may be gone by the time the icon
    // is compared.
    QIcon contact;
    SetDialogAnswerer([&](QDialog& window) {
        auto* list = window.findChild<QTreeWidget*>("VT");
        // With no list or no rows the icon stays null, and the comparison at the end fails instead
        // of the callback crashing.
        if (list && list->topLevelItemCount() > 0)
            contact = list->topLevelItem(0)->icon(1);
        window.findChild<QPushButton*>("btnOK")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actConfigureModule));
    // Compared as images, since QPixmap has no comparison by content.
    EXPECT_EQ(contact.pixmap(89, 32).toImage(), resources.ilNormallyOpenClosed.Pixmap(0).toImage());
}
