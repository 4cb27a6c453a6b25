// The channel, module and zone pickers through their widgets.
#include "forms/common/pickers/CategorySelectionFrame.h"
#include "forms/common/pickers/ChannelSelectionDialog.h"
#include "forms/common/pickers/ModuleSelectionDialog.h"
#include "forms/common/pickers/ZoneSelectionDialog.h"

#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/ProjectFixture.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/Module.h"
#include "support/AddressNotation.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Gives each test a project with a relay, a dimmer and an input module. A test either lets an
// answerer play the user while ExecDialog() has the dialog open, or fills the picker and reads it
// without opening it. The helpers read the model of the view, so they see the rows as filtered and
// sorted at that moment.
class Pickers : public ProjectFixture
{
protected:
    // This static function hides the one of the base class, so the base setup has to be called by
    // name.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    Pickers()
    {
        // Creation order and rising addresses (0x10, 0x1A, 0x20) agree, so the tests can name rows
        // by number: relays first, then the dimmer, then the inputs.
        Relays = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
        Dimmer = AddModule(Project, TModuleType::KMQ07, 0x0819, 0x1A);
        Inputs = AddModule(Project, TModuleType::KMQ01, 0x0819, 0x20);
        // Answers a message box at once, so that it does not block the test, and keeps its text
        // for the test to compare.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
    }
    // The tests' answerers capture their local variables by reference. These are gone by now, so
    // the answerer must not stay for a later dialog.
    ~Pickers() override { SetDialogAnswerer({}); }

    // What the tree shows: "module: channel, channel" per visible module, in tree order.
    static QStringList Shown(QDialog& dialog)
    {
        auto* tree = dialog.findChild<QTreeView*>("VT");
        const QAbstractItemModel& model = *tree->model();
        QStringList lines;
        for (int m = 0; m < model.rowCount(); ++m) {
            const QModelIndex module = model.index(m, 0);
            QStringList channels;
            for (int c = 0; c < model.rowCount(module); ++c)
                channels << model.index(c, 0, module).data().toString();
            lines << module.data().toString() + ": " + channels.join(", ");
        }
        return lines;
    }
    // Builds the line that Shown() gives for a module when just these channels are visible. The
    // items count from 0, so {1} is the second channel.
    static QString Captions(TModule& module, std::initializer_list<int> items)
    {
        QStringList captions;
        for (int i : items)
            captions << module.Channels().Item(i)->GetFullCaption();
        return module.Caption() + ": " + captions.join(", ");
    }
    // Both numbers are rows of the view, not item numbers of the project. A search or a sort
    // changes what they point at, so a node is fetched anew after one.
    static QModelIndex ChannelNode(QDialog& dialog, int module, int channel)
    {
        auto* tree = dialog.findChild<QTreeView*>("VT");
        return tree->model()->index(channel, 0, tree->model()->index(module, 0));
    }

    TModule* Relays = nullptr;
    TModule* Dimmer = nullptr;
    TModule* Inputs = nullptr;
    QStringList Messages;
};

TEST_F(Pickers, SubjectsAreTheRelayAndDimmerChannelsAndTheSearchNarrowsThem)
{
    const TModResource resources;
    TChannelSelectionDialog dialog(Project.Modules(), nullptr, TActionType::atSubject);
    // As bits, 23 is 16 + 4 + 2 + 1, while the picker for initiators starts with 8: the two kinds
    // have no category in common.
    EXPECT_EQ(dialog.Categories().GetCategories(), 23u);
    // The dialog is not open yet, so isVisible() would be false whatever the frame's own state;
    // isVisibleTo() asks whether it would show along with the dialog.
    EXPECT_TRUE(dialog.findChild<TCategorySelectionFrame*>("Categories")->isVisibleTo(&dialog));
    SetDialogAnswerer([&](QDialog&) {
        const QStringList all = Shown(dialog);
        // The assertion leaves the lambda before the two lines are indexed.
        ASSERT_EQ(all.size(), 2) << all.join(" | ").toStdString(); // the input module is not listed
        EXPECT_TRUE(all[0].startsWith(Relays->Caption() + ": "));
        EXPECT_TRUE(all[1].startsWith(Dimmer->Caption() + ": "));
        // Module and channel nodes show the tree pictures: relays 17, a relay channel 2.
        const auto picture = [](const QModelIndex& node) { return node.data(Qt::DecorationRole).value<QIcon>(); };
        EXPECT_TRUE(SamePicture(picture(ChannelNode(dialog, 0, 0).parent()), resources.imlModuleType.Icon(17)));
        EXPECT_TRUE(SamePicture(picture(ChannelNode(dialog, 0, 0)), resources.imlChannelType.Icon(2)));

        // A channel's caption shows only that channel; the module's caption all of its channels.
        auto* search = dialog.findChild<QLineEdit*>("txtFilter");
        const QString second = Relays->Channels().Item(1)->GetCaption();
        QTest::keyClicks(search, second);
        EXPECT_EQ(Shown(dialog), QStringList{Captions(*Relays, {1})});
        search->clear();
        // Typed in capitals to show that the search ignores case.
        QTest::keyClicks(search, Dimmer->Caption().toUpper());
        ASSERT_EQ(Shown(dialog).size(), 1);
        EXPECT_TRUE(Shown(dialog)[0].startsWith(Dimmer->Caption()));
        search->clear();

        // Unticking "Relays" hides the relay module.
        QTest::mouseClick(dialog.findChild<QCheckBox*>("chkRelays"), Qt::LeftButton, {}, QPoint(4, 4));
        // The search field is empty again, so it is the category alone that hides the relays here.
        ASSERT_EQ(Shown(dialog).size(), 1);
        EXPECT_TRUE(Shown(dialog)[0].startsWith(Dimmer->Caption()));
        SaveScreenshot(dialog, "ChannelSelectionDialog");
        dialog.reject();
    });
    EXPECT_EQ(ExecDialog(dialog), QDialog::Rejected);
}

TEST_F(Pickers, InitiatorsAreTheInputsAndHiddenOrIneligibleChannelsStayAway)
{
    // Three candidates, of which one may remain: Item(0) of the inputs. Item(2) is hidden on the
    // next line, and the relay is no initiator. The list is handed over by address, so it is
    // declared ahead of both dialogs and outlives them.
    std::vector<TChannel*> eligible{Inputs->Channels().Item(0), Inputs->Channels().Item(2), Relays->Channels().Item(0)};
    Inputs->Channels().Item(2)->SetVisible(false);
    TChannelSelectionDialog dialog(Project.Modules(), nullptr, TActionType::atInitiator);
    EXPECT_EQ(dialog.Categories().GetCategories(), 8u);
    dialog.SetEligibleChannels(&eligible);
    dialog.Fill();
    EXPECT_EQ(Shown(dialog), QStringList{Captions(*Inputs, {0})});

    // Without the action type, a relay of the eligible list shows too, and no categories.
    TChannelSelectionDialog all(Project.Modules(), nullptr);
    all.SetEligibleChannels(&eligible);
    all.Fill();
    EXPECT_FALSE(all.findChild<TCategorySelectionFrame*>("Categories")->isVisibleTo(&all));
    // The relay comes first although the list names it last: the tree keeps the project's order.
    // The hidden input is missing here too, so visibility counts with or without an action type.
    EXPECT_EQ(Shown(all), (QStringList{Captions(*Relays, {0}), Captions(*Inputs, {0})}));
}

TEST_F(Pickers, OkWithoutAChannelSaysSoAndAChosenChannelCloses)
{
    TChannelSelectionDialog dialog(Project.Modules(), nullptr, TActionType::atSubject);
    TChannel* preset = Dimmer->Channels().Item(0);
    dialog.SetChannel(preset);
    SetDialogAnswerer([&](QDialog&) {
        EXPECT_EQ(dialog.Channel(), preset) << "the preset channel is selected";
        auto* tree = dialog.findChild<QTreeView*>("VT");
        // With a module as the current node there is no channel to return, so OK has to answer
        // with a message and leave the dialog open. The second click, on a channel, then closes
        // it.
        tree->setCurrentIndex(tree->model()->index(0, 0)); // a module
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        EXPECT_EQ(Messages, QStringList{"Please select a channel"});
        EXPECT_TRUE(dialog.isVisible());
        tree->setCurrentIndex(ChannelNode(dialog, 0, 1));
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    EXPECT_EQ(ExecDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.Channel(), Relays->Channels().Item(1));
}

TEST_F(Pickers, MultipleSelectionCountsTheCheckedChannels)
{
    TChannelSelectionDialog dialog(Project.Modules(), nullptr);
    dialog.SetMultiSelect(true);
    SetDialogAnswerer([&](QDialog&) {
        auto* count = dialog.findChild<QLabel*>("pnlChannelCount");
        auto* ok = dialog.findChild<QPushButton*>("btnOk");
        auto* model = dialog.findChild<QTreeView*>("VT")->model();
        EXPECT_EQ(count->text(), "no channels selected");
        EXPECT_FALSE(ok->isEnabled());
        // Row 1 is the dimmer. Setting the check state on the view's model stands for a click on
        // the box and updates the counter and the OK button.
        model->setData(ChannelNode(dialog, 1, 0), Qt::Checked, Qt::CheckStateRole);
        EXPECT_EQ(count->text(), "1 channel selected");
        EXPECT_TRUE(ok->isEnabled());
        model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole); // every relay
        // The dimmer channel is already checked, so ticking a module of n relay channels gives n +
        // 1, and unticking one of them gives n.
        const int relays = model->rowCount(model->index(0, 0));
        // With a single channel, unticking it would leave the module unchecked rather than
        // partially checked, and the test below would lose its point.
        ASSERT_GT(relays, 1);
        EXPECT_EQ(count->text(), QStringLiteral("%1 channels selected").arg(relays + 1));
        EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        model->setData(ChannelNode(dialog, 0, 0), Qt::Unchecked, Qt::CheckStateRole);
        EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
        EXPECT_EQ(count->text(), QStringLiteral("%1 channels selected").arg(relays));
        SaveScreenshot(dialog, "ChannelSelectionDialogMulti");
        ok->click();
    });
    // The answerer above runs inside this call, so the title and the chosen channels are read once
    // it has returned.
    EXPECT_EQ(dialog.ShowCopyModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), "Select the destination channel(s)");
    const std::vector<TChannel*> chosen = dialog.GetChannels();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.front(), dialog.Channel());
    // The dimmer was checked first, yet a relay leads the result: the order comes from the tree,
    // not from the clicks.
    EXPECT_EQ(&chosen.front()->Parent(), Relays) << "tree order, module by module";
    EXPECT_EQ(&chosen.back()->Parent(), Dimmer);
}

// A checked channel that the search hides stays chosen: OK takes it as the counter counts it, and
// the copies reach every channel that was checked, in tree order.
TEST_F(Pickers, CheckedChannelsHiddenByTheSearchAreStillChosen)
{
    struct Case
    {
        const char* Name;
        // Decides whether one of the checked channels stays in sight once the search is typed;
        // without it, only a hidden one is chosen.
        bool CheckDimmer;
    };
    for (const Case& c : {Case{"one shown, one hidden", true}, Case{"only a hidden one", false}}) {
        SCOPED_TRACE(c.Name);
        TChannelSelectionDialog dialog(Project.Modules(), nullptr, TActionType::atSubject);
        dialog.SetMultiSelect(true);
        // Filled while the nodes are still shown, and kept outside the lambda because it is
        // compared after the dialog has closed.
        QStringList checked; // captions in tree order
        Messages.clear();
        SetDialogAnswerer([&](QDialog&) {
            auto* tree = dialog.findChild<QTreeView*>("VT");
            // By address, highest first: the dimmer's module comes before the relays'.
            tree->sortByColumn(1, Qt::DescendingOrder);
            // The inputs are not listed for a subject, so the sort leaves the dimmer (0x1A) in row
            // 0 and the relays (0x10) in row 1. The search for the dimmer's caption then hides the
            // relay channel checked below.
            if (c.CheckDimmer) {
                tree->model()->setData(ChannelNode(dialog, 0, 0), Qt::Checked, Qt::CheckStateRole);
                checked << ChannelNode(dialog, 0, 0).data().toString();
            }
            tree->model()->setData(ChannelNode(dialog, 1, 1), Qt::Checked, Qt::CheckStateRole);
            checked << ChannelNode(dialog, 1, 1).data().toString();
            QTest::keyClicks(dialog.findChild<QLineEdit*>("txtFilter"), Dimmer->Caption());
            ASSERT_EQ(Shown(dialog).size(), 1);
            EXPECT_EQ(dialog.findChild<QLabel*>("pnlChannelCount")->text(),
                      c.CheckDimmer ? "2 channels selected" : "1 channel selected");
            QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        ASSERT_EQ(ExecDialog(dialog), QDialog::Accepted);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        QStringList chosen;
        for (TChannel* channel : dialog.GetChannels())
            chosen << channel->GetFullCaption();
        // Compares the order too: under the descending sort the dimmer's channel has to come
        // before the relay's.
        EXPECT_EQ(chosen, checked);
        ASSERT_NE(dialog.Channel(), nullptr);
        EXPECT_EQ(dialog.Channel()->GetFullCaption(), checked.front());
    }
}

TEST_F(Pickers, RenamingAModuleNodeChangesItsCaption)
{
    TChannelSelectionDialog dialog(Project.Modules(), nullptr);
    dialog.Fill();
    auto* model = dialog.findChild<QTreeView*>("VT")->model();
    ASSERT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable) << "only the caption";
    // No role is given, so this is an edit, and it reaches the module itself rather than just the
    // text of the node.
    EXPECT_TRUE(model->setData(model->index(0, 0), "Garage"));
    EXPECT_EQ(Relays->Caption(), "Garage");
}

TEST_F(Pickers, AClickOnTheChosenChannelEditsItsNameAloneAndEscapeEndsOnlyTheEdit)
{
    // Item 4 is the fifth channel, hence the "(CH5)" in its caption further down. The next line
    // makes sure that its name can be edited at all, as the rest depends on it.
    TChannel* virtualRelay = Relays->Channels().Item(4);
    ASSERT_TRUE(virtualRelay->Options().Contains(TChannelOption::coCanEditName));
    const QString name = virtualRelay->GetCaption();
    TChannelSelectionDialog dialog(Project.Modules(), nullptr, TActionType::atSubject);
    // Makes the channel the current row before the dialog opens; the click below opens an editor
    // because it lands on a row that is already chosen.
    dialog.SetChannel(virtualRelay);
    SetDialogAnswerer([&](QDialog&) {
        auto* tree = dialog.findChild<QTreeView*>("VT");
        int changes = 0;
        QObject::connect(tree->model(), &QAbstractItemModel::dataChanged, &dialog, [&changes] { ++changes; });
        // Looked up afresh on each call, since the view creates an editor for every edit and
        // removes it afterwards.
        const auto editor = [tree]() { return tree->viewport()->findChild<QLineEdit*>(); };
        // A click on the chosen row opens the editor; F2 does too (a click right after an edit ends
        // does not, by the view's design).
        const auto edit = [&](bool click) -> QLineEdit* {
            if (click)
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->currentIndex()).center());
            else
                QTest::keyClick(tree, Qt::Key_F2);
            // Qt delays an edit started by a click, to tell it from a double click, so the editor
            // has to be waited for.
            EXPECT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }, 5000));
            return editor();
        };
        QLineEdit* opened = edit(true);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->text(), name) << "the name, not the caption with its channel number";
        QTest::keyClick(opened, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }, 5000));
        EXPECT_EQ(virtualRelay->GetCaption(), name);
        EXPECT_EQ(changes, 0) << "an unchanged name commits nothing";

        opened = edit(false);
        ASSERT_NE(opened, nullptr);
        QTest::keyClick(opened, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }, 5000));
        EXPECT_TRUE(dialog.isVisible()) << "Escape ends the edit, not the dialog";

        opened = edit(false);
        ASSERT_NE(opened, nullptr);
        QGuiApplication::clipboard()->setText(QString::fromUtf16(u"Küche ☃ 温度"));
        opened->selectAll();
        QTest::keyClick(opened, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(opened, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return virtualRelay->GetCaption() == QString::fromUtf16(u"Küche ? ??"); }, 5000));
        // The node shows the full caption, so the channel number follows the new name although the
        // editor held the name alone.
        EXPECT_EQ(tree->currentIndex().data().toString(), QString::fromUtf16(u"Küche ? ?? (CH5)"));
        dialog.reject();
    });
    ExecDialog(dialog);
}

TEST_F(Pickers, ModulePickerFiltersByTypeAndExclusion)
{
    // Holds for the whole test and makes the address 0x10 read "10" in the list, where decimal
    // would give "16".
    const THexadecimalAddresses hexadecimal;
    // The program's pictures, which the pickers take wherever they are opened.
    const TModResource resources;
    TModuleSelectionDialog dialog(Project.Modules(), nullptr);
    auto* list = dialog.findChild<QTreeView*>("VTM");
    EXPECT_EQ(list->model()->rowCount(), 3);
    dialog.Exclude(Dimmer);
    // The rows close up: the relays stay in row 0 and the inputs move to row 1, which is the row
    // chosen below.
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(dialog.GetModules().empty());
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(dialog.GetModules(), std::vector<TModule*>{Inputs});

    // The filter lets relays and dimmers through, but the exclusion still applies, so just the
    // relays remain.
    dialog.SetTypeFilter(TModuleTypeFilter{TModuleType::KMQ16, TModuleType::KMQ07});
    EXPECT_EQ(list->model()->rowCount(), 1) << "the dimmer stays excluded";
    dialog.SetTypeFilter({});
    dialog.SetMultiSelect(true);
    // Checked from the bottom up, so that the expected result, relays before inputs, proves the
    // list's order.
    list->model()->setData(list->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    list->model()->setData(list->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(dialog.GetModules(), (std::vector<TModule*>{Relays, Inputs}));
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), "10");
    // Each row shows its module type's picture: relays 17, inputs 7.
    const auto picture = [&](int row) { return list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>(); };
    EXPECT_TRUE(SamePicture(picture(0), resources.imlModuleType.Icon(17)));
    EXPECT_TRUE(SamePicture(picture(1), resources.imlModuleType.Icon(7)));
    dialog.show();
    SaveScreenshot(dialog, "ModuleSelectionDialog");
}

TEST_F(Pickers, ZonePickerListsTheControllersZones)
{
    // The zones belong to the derived class, so the cast also checks which class the new module
    // got; a null result ends the test before it is used.
    auto* controller = dynamic_cast<TKMQ14*>(AddModule(Project, TModuleType::KMQ14, 0x0819, 0x30));
    ASSERT_NE(controller, nullptr);
    // Zones count from 0 here and in SetZone(), so program 2 is the entry that SetZone(2) selects.
    controller->ZonePrograms().GetProgram(2).SetCaption("Bedrooms");
    TZoneSelectionDialog dialog(controller->ZonePrograms(), nullptr);
    auto* zones = dialog.findChild<QComboBox*>("cbZone");
    EXPECT_EQ(zones->count(), 8);
    // Until a zone is set, -1 stands for no choice, although the box already lists its entries.
    EXPECT_EQ(dialog.Zone(), -1);
    dialog.SetZone(2);
    EXPECT_EQ(zones->currentText(), "Bedrooms");
    EXPECT_EQ(dialog.Zone(), 2);
    dialog.show();
    SaveScreenshot(dialog, "ZoneSelectionDialog");
}

} // namespace
