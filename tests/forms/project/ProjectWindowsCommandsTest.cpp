#include "forms/common/NameEdit.h"
#include "forms/main/MainFormFixture.h"
#include "forms/project/LayerAssignmentForm.h"
#include "forms/project/LayerSelectorForm.h"
#include "support/ModalWindows.h"
#include "support/Screenshots.h"
#include "forms/project/ProjectInfoDialog.h"
#include "forms/project/RemarkDialog.h"
#include "forms/project/SettingsForm.h"

#include "app/QxProj/Project.h"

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
#include <QTreeView>
#include <QWindow>

using namespace Quorix;
using namespace QuorixTest;

namespace {
class ProjectWindowsCommandsTest : public TMainFormFixture
{
protected:
    ProjectWindowsCommandsTest()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return Answer;
        });
    }

    std::unique_ptr<TMainForm> OpenForm()
    {
        auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
        EXPECT_TRUE(form->Project().Active());
        return form;
    }

    static void SelectModules(TMainForm& form, std::initializer_list<int> rows)
    {
        QItemSelectionModel& selection = *form.Tree().selectionModel();
        selection.clearSelection();
        const QModelIndex root = form.TreeProxy().index(0, 0);
        for (int row : rows)
            selection.select(form.TreeProxy().index(row, 0, root), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.UpdateActionStates();
    }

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
} // namespace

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
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.findChild<QTabWidget*>("pcProjectInfo")->setCurrentWidget(dialog.findChild<QWidget*>("tsConnection"));
        QLineEdit* left = nullptr;
        for (const char* name : {"edtDomastraHost", "edtDomastraUsername", "edtPassword"}) {
            SCOPED_TRACE(name);
            auto* box = dialog.findChild<QLineEdit*>(name);
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, "ab");
            // The key of a layout that gives it (QTest has none).
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUtf16(u"€"), Qt::NoModifier);
            QTest::keyClicks(box, "c");
            EXPECT_EQ(box->text(), "abc");
            const auto* notice = qobject_cast<const QLabel*>(NameNotice(*box));
            EXPECT_EQ(notice ? notice->text() : QString(), QString::fromUtf16(u"This field cannot store \"€\": it was left out."));
            if (left)
                EXPECT_EQ(NameNotice(*left), nullptr) << "the field the focus left says no more";
            left = box;
            SaveScreenshot(dialog, QStringLiteral("ProjectInfoRefused_") + QString::fromLatin1(name));
        }
        dialog.findChild<QPushButton*>("btnDone")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actProjectInfo));
    const TConnection& connection = form->Project().Connection();
    EXPECT_EQ(connection.DomastraHost, "abc");
    EXPECT_EQ(connection.DomastraUsername, "abc");
    EXPECT_EQ(connection.DomastraPassword, "abc");
    Messages.clear();
    ASSERT_TRUE(Run(*form, TCommandId::actSaveProject));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(form->Project().HasChanges());

    QFile file(form->Project().FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    form->Project().Connection().DomastraUsername = QString::fromUtf16(u"ab€c");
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
    SelectModules(*form, {0});
    TModule* module = form->Selection().Module();
    ASSERT_NE(module, nullptr);
    WhenShown<TRemarkDialog>([](TRemarkDialog& dialog) {
        EXPECT_EQ(dialog.Remark(), "first line\r\nsecond line");
        dialog.SetRemark("Fuse F3\n\nin the cellar");
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actEditRemark));
    EXPECT_EQ(module->Remark(), "Fuse F3\r\n\r\nin the cellar");

    WhenShown<TRemarkDialog>([](TRemarkDialog& dialog) {
        dialog.findChild<QPushButton*>("btnClear")->click();
        dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actModuleRemark));
    EXPECT_EQ(module->Remark(), "Fuse F3\r\n\r\nin the cellar");
}

TEST_F(ProjectWindowsCommandsTest, SettingsRunWithoutAProject)
{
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
    TLayerSelectorForm manager(form.get(), form->Project());
    form->SetLayerManager(&manager);
    ASSERT_TRUE(Run(*form, TCommandId::actEditLayers));
    EXPECT_TRUE(manager.isVisible());
    ASSERT_EQ(ModuleRows(*form), 2);

    // Module 0x10 is on layer 1.
    manager.List().model()->setData(manager.List().model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    ASSERT_EQ(ModuleRows(*form), 1);
    EXPECT_TRUE(ModuleCaptions(*form).front().contains("Module 26"));

    // Removing that hidden layer brings its module to the first layer, which is visible.
    manager.List().selectionModel()->select(manager.List().model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    manager.findChild<QAction*>("actRemoveLayers")->trigger();
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->Layer(), 0);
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
    Answer = QMessageBox::No;
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    EXPECT_EQ(Messages, QStringList{"Move all selected modules to layer 2?"});
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->Layer(), 1) << "No moves nothing";

    Answer = QMessageBox::Yes;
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
    form->Project().Layers().Clear();
    SelectModules(*form, {0});
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    EXPECT_EQ(Messages, QStringList{"Your project does not contain any layers yet. Do you want to open the layer manager?"});
    EXPECT_TRUE(manager.isVisible());

    // No goes on to the layer window, which has nothing to pick.
    manager.hide();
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
    bool shown = false;
    WhenShown<TLayerAssignmentForm>([&](TLayerAssignmentForm& dialog) {
        shown = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_EQ(dialog.parentWidget(), &manager);
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), manager.windowHandle()) << "kept above the manager";
        dialog.SetLayer(2);
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Run(*form, TCommandId::actAssignLayers));
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->Layer(), 2);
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
