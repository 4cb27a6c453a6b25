/*
 * Runs project commands of the main window as a user would, and checks what they change in the
 * project and where their windows open. Commands that open a dialog block until it closes, so each
 * test first registers what to do with the dialog, then triggers the command and looks at the
 * result. The first fixture opens a project file without a bus and answers message boxes from one
 * changeable member. The second connects to a simulated bus and adds the windows that stay on top,
 * to check that dialogs and questions appear above them.
 */
#include "forms/main/MainFormFixture.h"
#include "forms/main/StartUpWindows.h"
#include "forms/operate/OperateWindow.h"
#include "forms/packetlog/PacketCreatorForm.h"
#include "forms/project/LayerAssignmentForm.h"
#include "forms/project/LayerSelectorForm.h"
#include "support/ModalWindows.h"
#include "support/Screenshots.h"
#include "support/SimulatedTcpBus.h"
#include "support/WindowStacking.h"
#include "forms/project/ProjectInfoDialog.h"
#include "forms/project/RemarkDialog.h"
#include "forms/project/SettingsForm.h"

#include "app/QxApp/EditRules.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Transfer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {
class ProjectWindowsCommandsTest : public TMainFormFixture
{
protected:
    ProjectWindowsCommandsTest()
    {
        // Reads Answer anew for each box, so a test can change its reply between two commands.
        // Every text is recorded first, which lets a test check that a question was asked, or that
        // none was.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return Answer;
        });
    }

    std::unique_ptr<TMainForm> OpenForm()
    {
        auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
        // An ASSERT cannot stand here, as it returns without a value and this function has a
        // result. A project that fails to open is reported, and the test goes on.
        EXPECT_TRUE(form->Project().Active());
        return form;
    }

    // Selects modules by their row under the project node, which is the first row at the top
    // level. Rows count what the tree shows, in its order, so they are neither addresses nor
    // positions in the project, and hiding a layer shifts them.
    static void SelectModules(TMainForm& form, std::initializer_list<int> rows)
    {
        QItemSelectionModel& selection = *form.Tree().selectionModel();
        selection.clearSelection();
        const QModelIndex root = form.TreeProxy().index(0, 0);
        // Each row is added to the selection, so the old one has to be cleared once before the
        // loop and not within it.
        for (int row : rows)
            selection.select(form.TreeProxy().index(row, 0, root), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.UpdateActionStates();
    }

    // Triggers a command if it is enabled and tells whether it was. A true result says only that
    // the command ran, not that it succeeded: a refused question or a failed save also gives true.
    // Dialogs run inside the trigger, so they are closed by the time this returns.
    static bool Run(TMainForm& form, TCommandId id)
    {
        form.UpdateActionStates();
        QAction* action = form.Action(id);
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

// The main window over the project, connected to the simulated bus, with the windows that stay on
// top of it as the start-up makes them; the message boxes are answered by each test.
class WindowsOnTopTest : public ProjectWindowsCommandsTest, protected TStartUpWindows
{
protected:
    // The order matters: the start-up windows need the main form, and the connection is made last,
    // with everything in place. These are EXPECTs because an ASSERT returns from its function,
    // which a constructor does not allow.
    WindowsOnTopTest()
    {
        Form = MakeForm({"QuorixLink", WriteProject("Home.qzp", Bus.Port())});
        MakeStartUpWindows(*Form, Settings);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        EXPECT_TRUE(Trigger(*Form, TCommandId::actQuickConnect));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Form->Project().Online(); }, 10000));
    }
    ~WindowsOnTopTest() override
    {
        // The tests' answerers capture their local variables by reference, and those are gone by
        // now. The answerer is cleared first, so that closing the windows cannot call it.
        SetDialogAnswerer({});
        // Takes the form, so it has to run before the form is destroyed on the next line.
        FreeStartUpWindows(*Form);
        Form.reset();
    }

    // Only for addresses the project holds, as the lookup result is not checked. The tests use
    // 0x10 and 0x1A.
    TModule& Module(uint8_t address) const { return *Form->Project().Modules().GetByAddress(address); }

    // Declared before Form, so it is ready when the constructor asks for its port and would
    // outlive the form even without the explicit reset.
    TSimulatedTcpBus Bus;
    std::unique_ptr<TMainForm> Form;
};
} // namespace

// The change must land in the project held by the main window and mark it as changed, as nothing
// is saved here.
TEST_F(ProjectWindowsCommandsTest, ProjectInformationEditsTheOpenProject)
{
    auto form = OpenForm();
    WhenShown<TProjectInfoDialog>([](TProjectInfoDialog& dialog) {
        EXPECT_TRUE(dialog.isModal());
        dialog.findChild<QLineEdit*>("edtName")->setText("Home sweet home");
        dialog.findChild<QPushButton*>("btnDone")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actProjectInfo));
    EXPECT_EQ(form->Project().Name(), "Home sweet home");
    EXPECT_TRUE(form->Project().HasChanges());

    // The tree selects the project node apart from the modules, and the remark command asks for a
    // module: on the project node alone it stays disabled and opens nothing.
    form->Tree().selectionModel()->select(form->TreeProxy().index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_FALSE(Run(*form, TCommandId::actEditRemark));
}

// The gateway's fields of Project Information leave out, with a word at the field, what the project
// file cannot store, so the project still saves. A connection text that the file cannot hold fails
// the save naming its field, without the advice for a file taken by another program.
TEST_F(ProjectWindowsCommandsTest, TheGatewayFieldsKeepWhatTheProjectFileCanStore)
{
    auto form = OpenForm();
    WhenShown<TProjectInfoDialog>([](TProjectInfoDialog& dialog) {
        dialog.activateWindow();
        // Key events and focus are only dependable in the active window, and the notices below
        // follow the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.findChild<QTabWidget*>("pcProjectInfo")->setCurrentWidget(dialog.findChild<QWidget*>("tsConnection"));
        // The field of the previous round. It is null in the first one, where no field has lost
        // the focus yet.
        QLineEdit* left = nullptr;
        const QString named = QString::fromUtf16(u"This field cannot store \"€\": it was left out.");
        // The password shows "***": its line names no character either.
        const QString masked = QStringLiteral("This field left out what it cannot store.");
        const struct
        {
            const char* Name;
            QString Notice;
        } fields[] = {{"edtDomastraHost", named}, {"edtDomastraUsername", named}, {"edtPassword", masked}};
        for (const auto& field : fields) {
            SCOPED_TRACE(field.Name);
            auto* box = dialog.findChild<QLineEdit*>(field.Name);
            // Also takes the focus away from the previous field, whose notice must then be gone.
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, "ab");
            // The key of a layout that gives it (QTest has none).
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUtf16(u"€"), Qt::NoModifier);
            // Typed after the refused character to show two things: typing goes on normally, so
            // "ab", the euro sign and "c" give "abc", and the notice is still there after a key
            // that was accepted.
            QTest::keyClicks(box, "c");
            EXPECT_EQ(box->text(), "abc");
            const auto* notice = qobject_cast<const QLabel*>(EditNotice(*box));
            // Without a notice an empty text is compared, so the check fails with a readable
            // difference instead of using a null pointer.
            EXPECT_EQ(notice ? notice->text() : QString(), field.Notice);
            if (left) {
                EXPECT_EQ(EditNotice(*left), nullptr) << "the field the focus left says no more";
            }
            left = box;
            SaveScreenshot(dialog, QStringLiteral("ProjectInfoRefused_") + QString::fromLatin1(field.Name));
        }
        dialog.findChild<QPushButton*>("btnDone")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actProjectInfo));
    const TConnection& connection = form->Project().Connection();
    EXPECT_EQ(connection.DomastraHost, "abc");
    EXPECT_EQ(connection.DomastraUsername, "abc");
    EXPECT_EQ(connection.DomastraPassword, "abc");
    // Clears what earlier steps recorded, so the check after the save sees only the messages of
    // that save.
    Messages.clear();
    ASSERT_TRUE(Run(*form, TCommandId::actSaveProject));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(form->Project().HasChanges());

    QFile file(form->Project().FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of the good save, to be compared after the failing one. The file is closed before
    // the project writes to it again.
    const QByteArray saved = file.readAll();
    file.close();
    // Set directly in the project, past the window that would have left the character out. This is
    // how the test gets a text into the project that only the save can refuse.
    form->Project().Connection().DomastraUsername = QString::fromUtf16(u"ab€c");
    // True because the command was enabled and ran. That the save failed shows in the message and
    // in the changes that are still pending.
    ASSERT_TRUE(Run(*form, TCommandId::actSaveProject));
    EXPECT_EQ(Messages, QStringList{QString::fromUtf16(u"Failed to save current project.\r\n\r\nThe Domastra username in "
                                                       u"Project Information (tab Connection) holds \"€\", which the "
                                                       u"project file cannot store.")});
    EXPECT_TRUE(form->Project().HasChanges());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved) << "nothing written";
}

TEST_F(ProjectWindowsCommandsTest, AModuleRemarkIsEditedAndKeptOnlyOnOk)
{
    auto form = OpenForm();
    // Row 0 is the first module shown under the project node. The remark commands act on the
    // selected module.
    SelectModules(*form, {0});
    TModule* module = form->Selection().Module();
    ASSERT_NE(module, nullptr);
    WhenShown<TRemarkDialog>([](TRemarkDialog& dialog) {
        EXPECT_EQ(dialog.Remark(), "first line\r\nsecond line");
        // Entered with plain line feeds, while the module keeps each line break as a carriage
        // return and line feed: the two breaks after "F3" become four characters.
        dialog.SetRemark("Fuse F3\n\nin the cellar");
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actEditRemark));
    EXPECT_EQ(module->Remark(), "Fuse F3\r\n\r\nin the cellar");

    // Clears the text and then cancels, so the emptied box must not reach the module. It also goes
    // through the second remark command, which opens the same dialog.
    WhenShown<TRemarkDialog>([](TRemarkDialog& dialog) {
        dialog.findChild<QPushButton*>("btnClear")->click();
        dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actModuleRemark));
    EXPECT_EQ(module->Remark(), "Fuse F3\r\n\r\nin the cellar");
}

TEST_F(ProjectWindowsCommandsTest, SettingsRunWithoutAProject)
{
    // Made without arguments, so no project is named. The command has to be enabled all the same,
    // which Run reports.
    auto form = MakeForm();
    WhenShown<TSettingsForm>([](TSettingsForm& settings) {
        settings.findChild<QSpinBox*>("speRevisions")->setValue(9);
        settings.findChild<QPushButton*>("btnClose")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actSettings));
    EXPECT_EQ(Settings.MaxBackupRevisions(), 9);
}

TEST_F(ProjectWindowsCommandsTest, TheLayerManagerHidesLayersAtOnceAndGoesWithTheProject)
{
    auto form = OpenForm();
    // Declared after the form, so it is destroyed first, while the form and the project it refers
    // to still exist.
    TLayerSelectorForm manager(form.get(), form->Project());
    form->SetLayerManager(&manager);
    ASSERT_TRUE(Run(*form, TCommandId::actEditLayers));
    EXPECT_TRUE(manager.isVisible());
    ASSERT_EQ(ModuleRows(*form), 2);

    // Module 0x10 is on layer 1.
    manager.List().model()->setData(manager.List().model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    // Unchecking the layer is enough: no button is pressed, and one of the two rows is gone at
    // once.
    ASSERT_EQ(ModuleRows(*form), 1);
    EXPECT_TRUE(ModuleCaptions(*form).front().contains("Module 26"));

    // Removing that hidden layer brings its module to the first layer, which is visible.
    manager.List().selectionModel()->select(manager.List().model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Asks for confirmation, which the fixture answers with Yes by default.
    manager.findChild<QAction*>("actRemoveLayers")->trigger();
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->Layer(), 0);
    // A layer is known by its position. With position 1 removed, the layer after it moves up to 1,
    // and its module's number has to follow or the module would point at another layer.
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x1A)->Layer(), 1) << "Garden moved up with its module";
    EXPECT_EQ(ModuleRows(*form), 2);

    form->Project().Close();
    EXPECT_FALSE(manager.isVisible());
}

TEST_F(ProjectWindowsCommandsTest, ChangeLayerMovesTheSelectedModulesAfterAsking)
{
    auto form = OpenForm();
    SelectModules(*form, {0, 1});
    WhenShown<TLayerAssignmentForm>([](TLayerAssignmentForm& dialog) {
        EXPECT_EQ(dialog.Layer(), 1) << "the first selected module's layer";
        dialog.SetLayer(2);
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    // Answers the question that follows the dialog, so the layer is picked with OK and then
    // refused. The command ran, yet the modules must stay where they were.
    Answer = QMessageBox::No;
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    EXPECT_EQ(Messages, QStringList{"Move all selected modules to layer 2?"});
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->Layer(), 1) << "No moves nothing";

    Answer = QMessageBox::Yes;
    // Selects the modules anew and registers a new callback, because a callback is used up by the
    // first window it acts on.
    SelectModules(*form, {0, 1});
    WhenShown<TLayerAssignmentForm>([](TLayerAssignmentForm& dialog) {
        dialog.SetLayer(2);
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    for (const TModule* module : form->Project().Modules())
        EXPECT_EQ(module->Layer(), 2);
    EXPECT_TRUE(form->Project().HasChanges());
}

TEST_F(ProjectWindowsCommandsTest, ChangeLayerWithoutLayersOffersTheManagerFirst)
{
    auto form = OpenForm();
    TLayerSelectorForm manager(form.get(), form->Project());
    form->SetLayerManager(&manager);
    // Empties the list of layers so that the command has nothing to offer and must ask first.
    form->Project().Layers().Clear();
    SelectModules(*form, {0});
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    EXPECT_EQ(Messages, QStringList{"Your project does not contain any layers yet. Do you want to open the layer manager?"});
    EXPECT_TRUE(manager.isVisible());

    // No goes on to the layer window, which has nothing to pick.
    manager.hide();
    // Forgets the first question, so the count at the end shows that the second run asked exactly
    // once more.
    Messages.clear();
    Answer = QMessageBox::No;
    WhenShown<TLayerAssignmentForm>([](TLayerAssignmentForm& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("cmbLayers")->count(), 0);
        dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    EXPECT_FALSE(manager.isVisible());
    EXPECT_EQ(Messages.size(), 1);
}

// The layer manager stays on top of the main window: "Change layer..." opens its dialog over the
// manager, where it is seen, and both windows answer again once it closes.
TEST_F(ProjectWindowsCommandsTest, WithTheLayerManagerOpenChangeLayerOpensOverIt)
{
    auto form = OpenForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TLayerSelectorForm manager(form.get(), form->Project());
    form->SetLayerManager(&manager);
    ASSERT_TRUE(Run(*form, TCommandId::actEditLayers));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    SelectModules(*form, {0});
    // Set in the callback and checked after the command, since a dialog that never opened would
    // skip all the checks inside it.
    bool shown = false;
    WhenShown<TLayerAssignmentForm>([&](TLayerAssignmentForm& dialog) {
        shown = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_TRUE(OpensAbove(dialog, manager)) << "kept above the manager";
        dialog.SetLayer(2);
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->Layer(), 2);
    // With no modal window left, neither the manager nor the main window is blocked. The manager
    // must also still be open, as the dialog was only shown over it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(manager.isVisible());

    // With the manager closed, the dialog opens over the main window.
    manager.hide();
    WhenShown<TLayerAssignmentForm>([&](TLayerAssignmentForm& dialog) {
        EXPECT_EQ(dialog.parentWidget(), form.get());
        dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
}

// The layer manager and the packet creator open boxes of their own: such a box belongs to the window
// it was asked in and opens above it, where the user sees and answers it.
TEST_F(WindowsOnTopTest, ABoxAWindowOnTopAsksBelongsToItAndOpensAboveIt)
{
    // One window that stays on top, with an action in it that makes it ask something. A new case
    // needs a text that is asked exactly once.
    struct Case
    {
        const char* Name;
        // Opens the window on top and leaves it where the user acts next.
        std::function<QWidget*()> Open;
        // What the user does in it.
        std::function<void(QWidget&)> Act;
        QString Text;
    };
    const Case cases[] = {
        {"layer manager", [&] { return Trigger(*Form, TCommandId::actEditLayers) ? LayerManager.get() : nullptr; },
         [&](QWidget&) {
             QTreeView& list = LayerManager->List();
             list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
             QAction* remove = LayerManager->findChild<QAction*>("actRemoveLayers");
             // Clicks the toolbar button instead of triggering the action, so the mouse event goes
             // to the manager itself, as it does for a user.
             QTest::mouseClick(LayerManager->findChild<QToolBar*>()->widgetForAction(remove), Qt::LeftButton);
         },
         "Remove the selected group(s)?"},
        {"packet creator",
         [&] {
             Logging->findChild<QAction*>("actNew")->trigger();
             return static_cast<QWidget*>(&Logging->PacketCreator());
         },
         [](QWidget& creator) {
             // An empty address is refused, so the creator asks its question when Send is clicked.
             creator.findChild<QLineEdit*>("edtAddress")->clear();
             QTest::mouseClick(creator.findChild<QPushButton*>("btnSend"), Qt::LeftButton);
         },
         "Only addresses 00-FF (hex) or 0-255 (dec) are allowed"},
    };
    for (const Case& c : cases) {
        QWidget* window = c.Open();
        ASSERT_NE(window, nullptr) << c.Name;
        // A precondition of the test: the box could be above a normal window for other reasons, so
        // each case first has to prove that its window does stay on top.
        ASSERT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.Name;
        ASSERT_TRUE(ActInWindow(*window)) << c.Name;
        QStringList asked;
        // Replaced in every round, because it captures the round's own variables by reference. It
        // compares with window, so it must be set after Open.
        SetMessageBoxAnswerer([&](QMessageBox& box) {
            asked << box.text();
            EXPECT_EQ(box.parentWidget(), window) << c.Name;
            EXPECT_TRUE(OpensAbove(box, *window)) << c.Name;
            // Chooses No where it is offered, which keeps the layer in the first case, and
            // otherwise Ok, for a message that only needs to be acknowledged.
            return box.standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
        });
        c.Act(*window);
        EXPECT_EQ(asked, QStringList{c.Text}) << c.Name;
        window->hide();
        // The main window is the active one again before the next window opens.
        ASSERT_TRUE(ActInWindow(*Form)) << c.Name;
    }
    EXPECT_EQ(Form->Project().Layers().Count(), 3) << "No kept the layer";
}

// While a window that stays on top is shown, "Change layer..." in the main window opens its dialog
// and its question above it, and their answers reach the modules.
TEST_F(WindowsOnTopTest, WhileAWindowOnTopIsShownChangeLayerOpensAboveIt)
{
    // Stands for a memory transfer that the case with the bus dump notice announces. It is made
    // here so that it outlives the calls that refer to it.
    TTransfer foreignDump;
    foreignDump.StartUnitiatedRead(0, 15);
    // Finds the Operate window among the form's direct children, as no member of the fixture holds
    // it. Hidden ones are skipped, and null makes the case fail at its first check.
    const auto operateWindow = [&]() -> QWidget* {
        for (QObject* child : Form->children())
            if (auto* window = dynamic_cast<TNewControlDialog*>(child); window && window->isVisible())
                return window;
        return nullptr;
    };
    struct Case
    {
        const char* Name;
        std::function<QWidget*()> Show;
    };
    const Case cases[] = {
        {"layer manager", [&] { return Trigger(*Form, TCommandId::actEditLayers) ? LayerManager.get() : nullptr; }},
        {"Operate",
         [&] {
             Form->OpenOperateWindow(Module(0x10), {});
             return operateWindow();
         }},
        {"packet creator",
         [&] {
             Logging->findChild<QAction*>("actNew")->trigger();
             return static_cast<QWidget*>(&Logging->PacketCreator());
         }},
        {"bus dump notice",
         [&] {
             // Reports the start of a transfer through the project's links instead of over the
             // bus, which brings up the notice directly.
             Form->Project().Links().CallModuleMemoryTransferStart(&Module(0x1A), foreignDump);
             return static_cast<QWidget*>(BusDump.get());
         }},
        {"bus error window",
         [&] {
             Form->Project().Links().CallBusStatusChanged(false, false);
             return static_cast<QWidget*>(BusError.get());
         }},
    };
    int layer = 0;
    for (const Case& c : cases) {
        QWidget* window = c.Show();
        ASSERT_NE(window, nullptr) << c.Name;
        ASSERT_TRUE(window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.Name;
        // The command belongs to the main window, so the user has to act there while the other
        // window merely stays on top.
        ASSERT_TRUE(ActInWindow(*Form)) << c.Name;
        SelectModules(*Form, {0, 1});
        // Gives 2, 1, 2, 1, 2 over the five rounds. The target always differs from the layer set
        // in the round before, so modules left in place cannot pass as moved.
        layer = layer == 2 ? 1 : 2;
        bool chosen = false;
        SetDialogAnswerer([&](QDialog& dialog) {
            // Leaves only the answerer when another dialog opens. In that case chosen stays false,
            // which the check after the command reports.
            ASSERT_EQ(dialog.objectName(), "LayerAssignmentForm") << c.Name;
            EXPECT_TRUE(OpensAbove(dialog, *window)) << c.Name;
            chosen = true;
            static_cast<TLayerAssignmentForm&>(dialog).SetLayer(layer);
            dialog.findChild<QPushButton*>("btnOk")->click();
        });
        QStringList asked;
        SetMessageBoxAnswerer([&](QMessageBox& box) {
            asked << box.text();
            EXPECT_EQ(box.parentWidget(), Form.get()) << c.Name;
            EXPECT_TRUE(OpensAbove(box, *window)) << c.Name;
            return QMessageBox::Yes;
        });
        ASSERT_TRUE(Run(*Form, TCommandId::actAssignLayers)) << c.Name;
        EXPECT_TRUE(chosen) << c.Name;
        EXPECT_EQ(asked, QStringList{QStringLiteral("Move all selected modules to layer %1?").arg(layer)}) << c.Name;
        EXPECT_EQ(Module(0x10).Layer(), layer) << c.Name;
        EXPECT_EQ(Module(0x1A).Layer(), layer) << c.Name;
        // Hidden before the next round, so that each case is tested with its own window on top and
        // not with those before it.
        window->hide();
    }
}

// With the layer manager open, the configuration window (F6) opens above it, and so does the
// question of "Change layer..." in a project without layers.
TEST_F(WindowsOnTopTest, WithTheLayerManagerOpenTheConfigurationWindowOpensAboveIt)
{
    ASSERT_TRUE(Trigger(*Form, TCommandId::actEditLayers));
    ASSERT_TRUE(ActInWindow(*Form));
    // Gives the configure command a module to open, now that the main window is the active one.
    Form->SelectModuleNode(&Module(0x10));
    QStringList opened;
    SetDialogAnswerer([&](QDialog& dialog) {
        opened << dialog.objectName();
        EXPECT_TRUE(OpensAbove(dialog, *LayerManager)) << dialog.objectName().toStdString();
        // Closes the configuration window without applying anything. The command returns only once
        // the dialog is closed, so leaving this out would block the test.
        dialog.reject();
    });
    ASSERT_TRUE(Trigger(*Form, TCommandId::actConfigureModule));
    // Counted here and not at the end of the test, because the same answerer stays in place and
    // would add any later dialog to the list.
    EXPECT_EQ(opened.size(), 1);

    // Without layers the command asks before it opens its dialog, and that question is what has to
    // appear above the manager.
    Form->Project().Layers().Clear();
    QStringList asked;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        asked << box.text();
        EXPECT_TRUE(OpensAbove(box, *LayerManager));
        return QMessageBox::No;
    });
    // Answering No goes on to the layer dialog. The dialog answerer set above is still active and
    // rejects it, so the command can return.
    ASSERT_TRUE(Run(*Form, TCommandId::actAssignLayers));
    EXPECT_EQ(asked, QStringList{"Your project does not contain any layers yet. Do you want to open the layer manager?"});
}
