/*
 * Checks the layer manager and the layer assignment dialog against a project with four layers and
 * three modules. The tests act through the list's model, selection and actions, then compare the
 * visible rows with the project's own layers and modules, since a change on either side must show
 * up on the other. The manager hooks into the layers' change handler while it lives, so the
 * fixture installs a counting handler first and the tests check that it still gets its calls.
 * Message boxes are answered by the fixture and their texts collected.
 */
#include "forms/models/LayerListModel.h"
#include "forms/project/LayerAssignmentForm.h"
#include "forms/project/LayerSelectorForm.h"

#include "app/QxProj/ProjectFixture.h"
#include "support/Screenshots.h"
#include "support/TestLanguage.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {
class LayerWindowsTest : public ProjectFixture
{
protected:
    // This hides the base class's function of the same name, and the test framework calls just
    // this one, so the base setup has to be called here.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    // The layers get the numbers 0 to 3 in the order they are added. Address 0x10 less 0x0F puts
    // the first module on layer 1, so layer 0 starts without modules. The change handler is set
    // last, which keeps these additions out of the count, and before a test builds a manager,
    // which takes over the handler it finds.
    LayerWindowsTest()
    {
        for (const char* caption : {"Ground floor", "First floor", "Attic", "Garden"})
            Project.Layers().Add(caption);
        // The modules on layers 1, 2 and 3.
        for (uint8_t address : {0x10, 0x11, 0x12})
            AddModule(Project, TModuleType::KMQ16, 0x1409, address)->SetLayer(address - 0x0F);
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return Answer;
        });
        // The main window's handler comes first in the chain.
        Project.Layers().OnChange = [this](TLayers*) { ++MainWindowNotified; };
    }

    // Writes each row as the user sees it: "x" or "-" for shown or hidden, the number, the
    // caption, as in "- 1 First floor". The number and caption go into one arg call, so a percent
    // sign in the number's text could not swallow the caption.
    static QStringList Rows(const QTreeView& list)
    {
        QStringList rows;
        const QAbstractItemModel& model = *list.model();
        for (int row = 0; row < model.rowCount(); ++row)
            rows << QStringLiteral("%1 %2 %3")
                        .arg(model.index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "x" : "-")
                        .arg(model.index(row, 1).data().toString(), model.index(row, 2).data().toString());
        return rows;
    }

    // Replaces the former selection and selects in the given order, which lets a test pass rows
    // that are not ascending.
    static void SelectRows(QTreeView& list, std::initializer_list<int> rows)
    {
        list.selectionModel()->clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Gives the layer numbers in the order of the project's modules, so a test can compare them
    // all at once.
    std::vector<int> ModuleLayers() const
    {
        std::vector<int> layers;
        for (const TModule* module : Project.Modules())
            layers.push_back(module->Layer());
        return layers;
    }

    // Read when a box appears, not when the fixture is built, so a test can change the answer
    // between two actions.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    int MainWindowNotified = 0;
};
} // namespace

TEST_F(LayerWindowsTest, ListsTheLayersAndFollowsEveryChangeAfterTheMainWindow)
{
    TLayerSelectorForm manager(nullptr, Project);
    QTreeView& list = manager.List();
    EXPECT_EQ(manager.windowTitle(), Tr("QxProject", "Layer Manager"));
    EXPECT_EQ(Rows(list), QStringList({"x 0 Ground floor", "x 1 First floor", "x 2 Attic", "x 3 Garden"}));
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole), Tr("QxProject", "Show/hide layer"));
    EXPECT_EQ(list.columnWidth(2), 146);

    Project.Layers().Layer(1)->SetVisible(false);
    Project.Layers().Layer(2)->SetCaption("Loft");
    EXPECT_EQ(Rows(list), QStringList({"x 0 Ground floor", "- 1 First floor", "x 2 Loft", "x 3 Garden"}));
    // One call for the visibility and one for the caption: the manager follows the changes without
    // keeping them from the first handler.
    EXPECT_EQ(MainWindowNotified, 2);

    // Checking and naming in the list change the layer.
    list.model()->setData(list.model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(Project.Layers().Layer(1)->Visible());
    list.model()->setData(list.model()->index(0, 2), "Cellar", Qt::EditRole);
    EXPECT_EQ(Project.Layers().Layer(0)->Caption(), "Cellar");
    // The two edits made through the list add two more calls, just as changes made on the layers
    // do.
    EXPECT_EQ(MainWindowNotified, 4);
    // The number is the layer's position in the project, so it cannot be typed over.
    EXPECT_FALSE(list.model()->flags(list.model()->index(0, 1)) & Qt::ItemIsEditable);

    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    SelectRows(list, {1});
    EXPECT_TRUE(SaveScreenshot(manager, "LayerSelectorForm"));
}

TEST_F(LayerWindowsTest, TheChainedHandlerGoesBackWhenTheManagerGoes)
{
    {
        // The inner block ends the manager's life before the next layer is added.
        TLayerSelectorForm manager(nullptr, Project);
        Project.Layers().Add("Shed");
        EXPECT_EQ(MainWindowNotified, 1);
    }
    Project.Layers().Add("Pool");
    // Exactly one more call: the first handler is back in place, and nothing calls into the
    // destroyed manager.
    EXPECT_EQ(MainWindowNotified, 2);
}

TEST_F(LayerWindowsTest, RemovingLayersRenumbersTheRowsAndKeepsEveryModuleWithItsLayer)
{
    TLayerSelectorForm manager(nullptr, Project);
    QTreeView& list = manager.List();
    auto* remove = manager.findChild<QAction*>("actRemoveLayers");
    auto* edit = manager.findChild<QAction*>("actEditLayer");
    // Both actions need a selection, and a new manager has none.
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    ASSERT_EQ(ModuleLayers(), std::vector<int>({1, 2, 3}));

    SelectRows(list, {1});
    EXPECT_TRUE(remove->isEnabled());
    Answer = QMessageBox::No;
    remove->trigger();
    EXPECT_EQ(Messages, QStringList{"Remove the selected group(s)?"});
    EXPECT_EQ(Project.Layers().Count(), 4) << "No keeps them";

    // The middle two go: the rows after them move up; the modules on them go to the first layer
    // and the one on "Garden" goes with it.
    Answer = QMessageBox::Yes;
    // Selected from the bottom up on purpose: each removal shifts the rows below it, so the result
    // must not depend on the order of selection.
    SelectRows(list, {2, 1});
    const int notifiedBefore = MainWindowNotified;
    remove->trigger();
    EXPECT_EQ(Rows(list), QStringList({"x 0 Ground floor", "x 1 Garden"}));
    // The modules from layers 1 and 2 are now on 0. Garden was 3 and lost two layers before it, so
    // its module follows it to 1.
    EXPECT_EQ(ModuleLayers(), std::vector<int>({0, 0, 1}));
    EXPECT_EQ(MainWindowNotified, notifiedBefore + 1) << "one notification for the whole removal";
    EXPECT_FALSE(remove->isEnabled()) << "nothing selected any more";
}

// The modules of a removed layer move to the first layer that remains; when that layer is hidden
// they leave the module tree, and the user is told where they went.
TEST_F(LayerWindowsTest, ModulesMovedOntoAHiddenLayerAreReported)
{
    // One manager serves all cases, so it also has to follow the layers being emptied and filled
    // again beneath it.
    TLayerSelectorForm manager(nullptr, Project);
    struct Case
    {
        const char* Name;
        int Hidden; // the layer hidden before the removal
        std::initializer_list<int> Removed;
        const char* Reported; // the caption of the hidden layer that was named, or none
    };
    // The modules start on layers 1, 2 and 3. In the third case Attic becomes layer 0 and receives
    // the one module from layer 1; its own module did not move and is not counted. In the last
    // case layer 0 had no modules, so nothing moves although the new first layer is hidden.
    const Case cases[] = {
        {"onto the hidden first layer", 0, {1}, "Ground floor"},
        {"onto a visible first layer", 2, {1}, nullptr},
        {"onto the next layer, hidden, when the first goes too", 2, {0, 1}, "Attic"},
        {"none moved: the hidden modules were there before", 1, {0}, nullptr},
    };
    // Puts layers and modules back to the starting state, hides one layer and then removes the
    // chosen ones through the action, because each case leaves the project changed.
    const auto remove = [&](const Case& c) {
        while (Project.Layers().Count() > 0)
            Project.Layers().Remove(Project.Layers().Layer(0));
        for (const char* caption : {"Ground floor", "First floor", "Attic", "Garden"})
            Project.Layers().Add(caption);
        // Done once the four layers are back, so that the numbers refer to layers that exist.
        for (int i = 0; i < 3; ++i)
            Project.Modules().Item(i)->SetLayer(i + 1);
        Project.Layers().Layer(c.Hidden)->SetVisible(false);
        // Cleared just before the action, so the list holds the question and, if there is one, the
        // report.
        Messages.clear();
        SelectRows(manager.List(), c.Removed);
        manager.findChild<QAction*>("actRemoveLayers")->trigger();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        remove(c);
        QStringList expected{"Remove the selected group(s)?"};
        // The count and the layer number can be fixed texts: every case with a report moves one
        // module, and the target is always the first layer.
        if (c.Reported)
            expected << QStringLiteral("1 module(s) of the removed layer(s) moved to layer 0 \"%1\", which is hidden. "
                                       "Show that layer to see them in the module tree again.")
                            .arg(QLatin1String(c.Reported));
        EXPECT_EQ(Messages, expected);
    }

    // Dutch and French name the layer before the count.
    const struct
    {
        const char* Language;
        const char* Report;
    } languages[] = {
        {"nl", "De modules van de verwijderde lagen zijn verplaatst naar laag 0 \"Ground floor\", die verborgen is "
               "(aantal: 1). Toon die laag om ze weer in de moduleboom te zien."},
        {"fr", "Les modules des couches retirées ont été déplacés vers la couche 0 «\u00a0Ground floor\u00a0», qui est "
               "masquée (nombre\u00a0: 1). Affichez cette couche pour les revoir dans l'arborescence des modules."},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.Language);
        // Lives for one round of the loop, so each language is installed on its own.
        const TInterfaceLanguage installed(QString::fromLatin1(language.Language));
        ASSERT_EQ(installed.Error(), QString());
        remove(cases[0]);
        // Stops here if the report did not come, since the next line reads the second message. The
        // first is the question, which is not compared in these languages.
        ASSERT_EQ(Messages.size(), 2);
        EXPECT_EQ(Messages[1], QString::fromUtf8(language.Report));
    }
}

TEST_F(LayerWindowsTest, AddingALayerEndsTheEditFirstAndEditsTheNewName)
{
    TLayerSelectorForm manager(nullptr, Project);
    QTreeView& list = manager.List();
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    SelectRows(list, {2});
    manager.findChild<QAction*>("actEditLayer")->trigger();
    // The editor is a widget on the name cell, column 2, and is there only while the name is being
    // edited.
    auto* editor = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(2, 2)));
    ASSERT_NE(editor, nullptr) << "the selected row's name is being edited";
    // The text is now in the editor alone; the layer is still called "Attic".
    editor->setText("Loft");

    manager.findChild<QAction*>("actAddLayer")->trigger();
    // Adding ended the open edit and kept its text, rather than dropping it.
    EXPECT_EQ(Project.Layers().Layer(2)->Caption(), "Loft");
    ASSERT_EQ(Project.Layers().Count(), 5);
    EXPECT_EQ(Project.Layers().Layer(4)->Caption(), "New layer");
    // The new row, last in the list, is already being edited without a call to the edit action.
    auto* newName = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(4, 2)));
    ASSERT_NE(newName, nullptr);
    newName->setText("Garage");
    QTest::keyClick(newName, Qt::Key_Return);
    // The name may reach the layer only after the key press has been handled, so the test lets
    // events run until it does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Project.Layers().Layer(4)->Caption() == "Garage"; }, 5000));
}

// A layer is added by keyboard alone: Tab reaches the tool bar's "Add a new layer" and Space presses it.
TEST_F(LayerWindowsTest, ALayerIsAddedByKeyboardAlone)
{
    TLayerSelectorForm manager(nullptr, Project);
    manager.show();
    manager.activateWindow();
    // Tab moves the focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&manager));
    manager.List().setFocus();
    QWidget* add = manager.findChild<QToolBar*>()->widgetForAction(manager.findChild<QAction*>("actAddLayer"));
    // The limit makes a button that Tab cannot reach fail the check below instead of looping for
    // ever.
    for (int presses = 0; presses < 20 && QApplication::focusWidget() != add; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), add);
    const int layers = Project.Layers().Count();
    QTest::keyClick(add, Qt::Key_Space);
    EXPECT_EQ(Project.Layers().Count(), layers + 1);
}

TEST_F(LayerWindowsTest, TheAssignmentDialogPicksOneLayerAndRefusesNone)
{
    TLayerAssignmentForm dialog(nullptr, Project.Layers());
    auto* layers = dialog.findChild<QComboBox*>("cmbLayers");
    EXPECT_EQ(dialog.windowTitle(), Tr("QxProject", "Layer Selection"));
    ASSERT_EQ(layers->count(), 4);
    // French writes a space before the colon.
    EXPECT_EQ(layers->itemText(3), Format(Tr("QxProject", "%d: %s"), {3, QStringLiteral("Garden")}));
    EXPECT_EQ(dialog.Layer(), 0);
    dialog.SetLayer(2);
    EXPECT_EQ(dialog.Layer(), 2);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(SaveScreenshot(dialog, "LayerAssignmentForm"));
    // The list ends at 3, so 9 leaves no layer chosen, and OK has to refuse.
    dialog.SetLayer(9); // a module beyond the list
    dialog.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(Messages, QStringList{Tr("QxProject", "Please select a layer")});
    // The refusal keeps the dialog open, so the user can still choose; the valid layer 3 is then
    // accepted.
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetLayer(3);
    dialog.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // With no layers there is nothing to choose: OK cannot close the dialog, but Cancel still
    // does. The list is declared before the dialog, so it outlives it.
    TLayers none;
    TLayerAssignmentForm empty(nullptr, none);
    empty.show();
    empty.findChild<QPushButton*>("btnOk")->click();
    EXPECT_TRUE(empty.isVisible());
    empty.findChild<QPushButton*>("btnCancel")->click();
    EXPECT_EQ(empty.result(), QDialog::Rejected);
}
