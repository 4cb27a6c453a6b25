// The macro wizard through its widgets, and the filter of its channel trees as a table.
#include "forms/actions/ActionDialogsHelper.h"
#include "forms/actions/MultipleActionsDialog.h"
#include "forms/actions/WizardChannelModel.h"
#include "forms/models/ParameterTreeModel.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/NodePictures.h"
#include "app/QxMod/SharedPictures.h"
#include "app/QxProj/ProjectFixture.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionMacro.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Walks the macro wizard from the action page over the channel page to the parameter page, and
// checks the rules that decide where it goes next. The fixture supplies one relay module as the
// source of subjects and three push button modules as initiators, and tests pick action maps from
// the loaded catalogue by property instead of by number. Message boxes are answered from a shared
// field that a test can change between clicks, while their texts are collected. Most tests select
// a map first, because the Next button is disabled until then. The channel filter is tested
// separately as a plain function, without a window.
class MultipleActionsDialogTest : public ProjectFixture
{
protected:
    // This static function hides the one of the base class, and the test framework calls only the
    // hiding one, so the base has to be called by hand.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    MultipleActionsDialogTest() : Settings({Path("settings.ini"), Path("language.ini"), Path("credentials")})
    {
        Relays = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x11);
        // Three modules are used so that together they have the ten push buttons which the
        // capacity test asks for and asserts.
        for (uint8_t address : {0x21, 0x23, 0x25})
            Inputs.push_back(AddModule(Project, TModuleType::KMQ01, 0x0819, address));
        // Answer is read when a box appears, not when the answerer is installed, so a test may set
        // Cancel for one click and Ok for the next.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return Answer;
        });
    }

    // Ten push buttons.
    TChannelArray Buttons(std::size_t count) const
    {
        // Buttons are taken in module and channel order, so Buttons(1) is always the start of
        // Buttons(10). If there are too few, the result is simply shorter and callers that need
        // the exact count must check it.
        TChannelArray buttons;
        for (TModule* module : Inputs)
            for (TChannel* channel : module->Channels())
                if (channel->GetChannelType() == TChannelType::chPushButton && buttons.size() < count)
                    buttons.push_back(channel);
        return buttons;
    }
    TChannel* Relay(int i) const { return Relays->Channels().Item(i); }

    // The first map of the relay whose action has parameters the user chooses (or none: only
    // placeholders).
    const TQuorixActionMap* RelayMap(bool withParameters) const
    {
        const auto actions = GetChannelActions(ActionsLoader, *Relay(1));
        for (const TQuorixAction* action : *actions) {
            // One named part is enough to make the action count as having parameters. Parameters
            // are unwrapped first, so the names are looked for on the parts. An action with no
            // parameters at all stays unnamed and matches withParameters false.
            bool named = false;
            for (const TQuorixActionParameter* parameter : action->Parameters())
                for (const TQuorixActionParameter* part : ActionsLoader->UnwrapParameter(parameter))
                    named = named || !part->Name().isEmpty();
            if (action->ActionMap() && action->AppliesToBuild(Relays->Build()) && named == withParameters)
                return action->ActionMap();
        }
        // No match gives null, which callers check before they select the map.
        return nullptr;
    }
    static void Select(TMultipleActionsDialog& wizard, const TQuorixActionMap* map)
    {
        // A failed ASSERT here ends only this helper, not the calling test, which then runs on
        // without a selection.
        const QModelIndex node = wizard.Helper().FindMapNode(map);
        ASSERT_TRUE(node.isValid());
        wizard.findChild<QTreeView*>("VSTA")->setCurrentIndex(node);
    }
    static QAbstractButton* NextButton(QWizard& wizard) { return wizard.button(QWizard::NextButton); }

    TApplicationSettings Settings;
    TModule* Relays = nullptr;
    std::vector<TModule*> Inputs;
    // Ok is the default, so a test that does not expect a box still runs on and can check Messages
    // afterwards.
    QMessageBox::StandardButton Answer = QMessageBox::Ok;
};

TEST(WizardChannelFilter, ModulesAndChannelsShowAsTheFilterSays)
{
    const std::vector<QString> captions{"Kitchen", "Hall", "Garden"};
    // Ticks and captions are matched by position: only Kitchen is ticked.
    const bool ticks[] = {true, false, false};
    struct TCase
    {
        const char* Name;
        TWizardChannelFilter Filter;
        // The category result is passed in ready-made, so the table needs no real modules.
        bool CategoryMatches;
        bool Module;
        std::vector<bool> Channels;
    };
    const auto filter = [](QString text, bool onlySelected) {
        return TWizardChannelFilter{{}, std::move(text), onlySelected};
    };
    // Module and channel flags are separate results: with another category the module is hidden
    // though its channel flags stay true. A text that fits the module's caption or model name
    // keeps all channels, while "hal" fits only Hall and gives false, true, false. With only
    // selected and "hall", Hall is not ticked and Kitchen does not match, so nothing is left and
    // the module goes too.
    const std::vector<TCase> cases{
        {"no text", filter("", false), true, true, {true, true, true}},
        {"other category", filter("", false), false, false, {true, true, true}},
        {"model name", filter("kmq", false), true, true, {true, true, true}},
        {"module caption", filter("GROUND", false), true, true, {true, true, true}},
        {"channel caption", filter("hal", false), true, true, {false, true, false}},
        {"no match", filter("attic", false), true, false, {false, false, false}},
        {"only selected", filter("", true), true, true, {true, false, false}},
        {"only selected by caption", filter("hall", true), true, false, {false, false, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The third argument says that the module has ticks. It is true for the whole table and
        // false only in the check after the loop.
        const TPickerVisibility shown =
            FilterWizardModule(c.Filter, c.CategoryMatches, true, "Ground floor", "KMQ16", captions, ticks);
        EXPECT_EQ(shown.Module, c.Module);
        EXPECT_EQ(shown.Channels, c.Channels);
    }
    // "Show only selected" hides a module without ticks.
    EXPECT_FALSE(FilterWizardModule(filter("", true), true, false, "Ground floor", "KMQ16", captions, ticks).Module);
}

TEST_F(MultipleActionsDialogTest, WithoutParametersTheWizardFinishesWhenItLeavesTheChannelPage)
{
    const TQuorixActionMap* map = RelayMap(false);
    ASSERT_NE(map, nullptr);
    const TModResource resources;
    TMultipleActionsDialog wizard(Project, Settings, nullptr, &resources);
    wizard.show();
    EXPECT_EQ(wizard.currentId(), TMultipleActionsDialog::wpAction);
    // No action is selected yet, so the wizard must not let the user go on.
    EXPECT_FALSE(NextButton(wizard)->isEnabled());
    // Categories show the action category picture.
    const QAbstractItemModel* actions = wizard.findChild<QTreeView*>("VSTA")->model();
    EXPECT_TRUE(SamePicture(actions->index(0, 0).data(Qt::DecorationRole).value<QIcon>(),
                            resources.imlActionCategory.Icon(SharedPicture::ActionCategory)));
    Select(wizard, map);
    ASSERT_TRUE(NextButton(wizard)->isEnabled());
    SaveScreenshot(wizard, "MacroWizardAction");
    NextButton(wizard)->click();
    ASSERT_EQ(wizard.currentId(), TMultipleActionsDialog::wpChannels);
    EXPECT_EQ(wizard.currentPage()->subTitle(),
              "Please select the initiator(s) who command the '" + map->Name() + "' action and the subject(s) who "
              "perform the '" + map->Name() + "' action");
    EXPECT_EQ(wizard.findChild<QLabel*>("lblCountI")->text(), "no channels selected");
    // Next is checked twice on this page: off with nothing ticked, and on once both sides have a
    // tick.
    EXPECT_FALSE(NextButton(wizard)->isEnabled());

    // Module and channel nodes show the tree pictures of the program (a push button's is 0, a
    // relay's 2), the quick bars theirs.
    const auto picture = [&](const char* tree, const TModule& module, int channel) {
        // Modules are the top level of the tree and channels their children. A module that is not
        // found gives an invalid index and so an empty icon, and a channel of -1 asks for the
        // module's own picture.
        const QAbstractItemModel* nodes = wizard.findChild<QTreeView*>(tree)->model();
        const QModelIndex node = nodes->match(nodes->index(0, 0), Qt::DisplayRole, module.Caption(), 1, Qt::MatchExactly).value(0);
        return (channel < 0 ? node : nodes->index(channel, 0, node)).data(Qt::DecorationRole).value<QIcon>();
    };
    EXPECT_TRUE(SamePicture(picture("VSTI", *Inputs[0], -1), ModuleNodeIcon(resources, *Inputs[0])));
    EXPECT_TRUE(SamePicture(picture("VSTI", *Inputs[0], 0), resources.imlChannelType.Icon(0)));
    EXPECT_TRUE(SamePicture(picture("VSTS", *Relays, 0), resources.imlChannelType.Icon(2)));
    const std::pair<const char*, int> quickbar[] = {{"btnCollapseI", QuickbarPicture::CollapseAll},
                                                    {"btnExpandS", QuickbarPicture::ExpandAll}};
    for (const auto& [name, index] : quickbar)
        EXPECT_TRUE(SamePicture(wizard.findChild<QAbstractButton*>(name)->icon(), resources.imgQuickbar.Icon(index)))
            << name;

    wizard.Initiators().Tick(Buttons(2));
    wizard.Subjects().Tick({Relay(1)});
    // Two ticks and one tick are used on purpose: the label has a plural and a singular form.
    EXPECT_EQ(wizard.findChild<QLabel*>("lblCountI")->text(), "2 channels selected");
    EXPECT_EQ(wizard.findChild<QLabel*>("lblCountS")->text(), "1 channel selected");
    ASSERT_TRUE(NextButton(wizard)->isEnabled());
    SaveScreenshot(wizard, "MacroWizardChannels");
    // This click accepts the wizard instead of opening the parameter page, because the map has no
    // parameters to ask for.
    NextButton(wizard)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    // The choices must still be readable after the wizard has closed, since that is when a caller
    // fetches them.
    EXPECT_EQ(wizard.GetInitiators(), Buttons(2));
    EXPECT_EQ(wizard.GetSubjects(), TChannelArray{Relay(1)});
    EXPECT_EQ(wizard.ActionMap(), map);
    // Two links fit into the relay's list, so the capacity warning must not appear.
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(MultipleActionsDialogTest, BackFromTheParametersKeepsTheInitiatorsAndForgetsTheSubjects)
{
    // A map with named parameters is needed, otherwise Next on the channel page would finish the
    // wizard and there would be nothing to go back from.
    const TQuorixActionMap* map = RelayMap(true);
    ASSERT_NE(map, nullptr);
    TMultipleActionsDialog wizard(Project, Settings, nullptr);
    wizard.show();
    Select(wizard, map);
    NextButton(wizard)->click();
    wizard.Initiators().Tick(Buttons(1));
    wizard.Subjects().Tick({Relay(1), Relay(2)});
    NextButton(wizard)->click();
    ASSERT_EQ(wizard.currentId(), TMultipleActionsDialog::wpParameters);
    EXPECT_GT(wizard.GetParameters().Count(), 0);
    EXPECT_GT(wizard.Helper().ParameterModel().rowCount(), 0);
    SaveScreenshot(wizard, "MacroWizardParameters");
    // Going back returns to the channel page, where the single initiator is still ticked but both
    // subjects are gone. Anyone moving forward again has to tick subjects anew.
    wizard.back();
    ASSERT_EQ(wizard.currentId(), TMultipleActionsDialog::wpChannels);
    EXPECT_EQ(wizard.GetInitiators(), Buttons(1));
    EXPECT_TRUE(wizard.GetSubjects().empty());
}

TEST_F(MultipleActionsDialogTest, AMacroOpensOnTheChannelPageWithItsTicks)
{
    const TQuorixActionMap* map = RelayMap(false);
    TQuorixActionMacro macro;
    macro.SetTitle("All on");
    macro.SetActionMap(map);
    macro.SetSelectedInitiators(Buttons(1));
    // Eligible and selected subjects differ on purpose: two relays are eligible and only the
    // second is selected, so GetSubjects must return one channel, not two.
    macro.SetEligibleSubjects({Relay(1), Relay(2)});
    macro.SetSelectedSubjects({Relay(2)});
    TMultipleActionsDialog wizard(Project, Settings, nullptr);
    // The macro is set before the wizard is shown, which lets it open directly on the channel page
    // with the action already settled.
    wizard.SetMacro(macro);
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), "Macro wizard: All on");
    ASSERT_EQ(wizard.currentId(), TMultipleActionsDialog::wpChannels);
    // Either a hidden or a disabled Back button is accepted, as both keep the user from the action
    // page.
    EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible() && wizard.button(QWizard::BackButton)->isEnabled());
    EXPECT_TRUE(wizard.findChild<QCheckBox*>("chkShowOnlySelectedI")->isChecked());
    auto* initiators = wizard.findChild<QTreeView*>("VSTI");
    // With the show only selected box ticked, the two button modules without a tick drop out and
    // one row remains, already expanded so the tick can be seen.
    ASSERT_EQ(initiators->model()->rowCount(), 1);
    EXPECT_TRUE(initiators->isExpanded(initiators->model()->index(0, 0)));
    EXPECT_EQ(wizard.GetSubjects(), TChannelArray{Relay(2)});
    // The arrow does not lead back.
    QWidget* arrow = wizard.findChild<QWidget*>("pbArrow");
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(wizard.currentId(), TMultipleActionsDialog::wpChannels);
}

TEST_F(MultipleActionsDialogTest, DeselectingTheVisibleChannelsLeavesHiddenTicks)
{
    TMultipleActionsDialog wizard(Project, Settings, nullptr);
    wizard.show();
    // Ticks are set before the filter text, so some of them become hidden once the filter applies.
    wizard.Initiators().Tick(Buttons(10));
    const std::size_t ticked = wizard.GetInitiators().size();
    ASSERT_GT(ticked, 1u);
    // The first button is also among the ticked ones, so the filter is sure to leave at least one
    // tick visible for the deselection to remove.
    const QString caption = Buttons(1).front()->GetCaption();
    wizard.findChild<QLineEdit*>("edtFilterI")->setText(caption);
    wizard.findChild<QPushButton*>("btnDeselectAllI")->click();
    const TChannelArray left = wizard.GetInitiators();
    // Fewer but not none is all that can be asked here, because buttons of other modules may carry
    // a matching caption and lose their tick as well.
    EXPECT_LT(left.size(), ticked);
    EXPECT_FALSE(left.empty());
    // The comparison ignores case like the filter does, so every remaining tick must be one that
    // the filter had hidden.
    for (const TChannel* channel : left)
        EXPECT_FALSE(channel->GetCaption().contains(caption, Qt::CaseInsensitive));
}

TEST_F(MultipleActionsDialogTest, TheCapacityWarningNamesThePossibleAndTheNeededLinks)
{
    const TQuorixActionMap* map = RelayMap(false);
    ASSERT_NE(map, nullptr);
    // The relay's own action for this map is needed for its number, which the filling below must
    // avoid.
    const TQuorixAction* action = GetChannelActionByMap(ActionsLoader, map, *Relay(1));
    ASSERT_NE(action, nullptr);
    const TChannelArray initiators = Buttons(10);
    ASSERT_EQ(initiators.size(), 10u);
    // Fill the relay's list up to four free places with links of other actions.
    TChannelActions& list = Relay(1)->Actions();
    const auto actions = GetChannelActions(ActionsLoader, *Relay(1));
    // The wizard's own action is left out, so that none of its ten links exists beforehand and all
    // ten still need a place. The set drops numbers that occur twice.
    std::set<int32_t> numbers;
    for (const TQuorixAction* other : *actions)
        if (other->Number() != action->Number() && other->AppliesToBuild(Relays->Build()))
            numbers.insert(other->Number());
    // Every button is paired with every number until only four places are free. Pairs the list
    // refuses are passed over, and once the limit less four is reached the remaining turns add
    // nothing.
    for (TChannel* initiator : initiators)
        for (int32_t number : numbers)
            if (list.CanAdd(initiator, number) && list.OwnCount() < list.Limit() - 4)
                list.Add(initiator, number);
    // Confirms that there were enough pairs to fill the list, as the numbers in the warning depend
    // on exactly four free places.
    ASSERT_EQ(list.OwnCount(), list.Limit() - 4);
    Relays->Serialize();

    TMultipleActionsDialog wizard(Project, Settings, nullptr);
    wizard.show();
    Select(wizard, map);
    NextButton(wizard)->click();
    wizard.Initiators().Tick(initiators);
    wizard.Subjects().Tick({Relay(1)});
    // Ten initiators on one subject need ten links while four places are free, hence 4 of 10 in
    // the text. Cancel must keep the page and all ticks.
    Answer = QMessageBox::Cancel;
    NextButton(wizard)->click();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains("Only 4 of the 10 actions can be written.")) << Messages.front().toStdString();
    EXPECT_EQ(wizard.currentId(), TMultipleActionsDialog::wpChannels);
    EXPECT_EQ(wizard.GetInitiators().size(), 10u);
    // The count is unchanged, so the wizard has not added links by itself up to this point.
    EXPECT_EQ(list.OwnCount(), list.Limit() - 4);
    // The same click with Ok goes through: the warning informs but does not block.
    Answer = QMessageBox::Ok;
    NextButton(wizard)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

TEST_F(MultipleActionsDialogTest, SubjectsOfTwoTypesShareOnlyTheParametersBothHave)
{
    TModule* dimmers = AddModule(Project, TModuleType::KMQ58_20, 0x2600, 0x15);
    // The first channel that can be a subject and is not a hub stands for the second type.
    TChannel* dimmer = nullptr;
    for (TChannel* channel : dimmers->Channels())
        if (!dimmer && channel->IsType(TActionType::atSubject) && channel->GetChannelType() != TChannelType::chHub)
            dimmer = channel;
    ASSERT_NE(dimmer, nullptr);
    // A map both offer, with parameters of their own on at least one side: the relay's parameters
    // that the dimmer's action has too, in the relay's order.
    const auto ids = [](const TQuorixAction& action) {
        // The order of the ids is kept, because the final comparison is sensitive to order.
        std::vector<int32_t> list;
        for (const TQuorixActionParameter* parameter : action.Parameters())
            list.push_back(parameter->Id());
        return list;
    };
    const TQuorixActionMap* map = nullptr;
    std::vector<int32_t> common;
    const auto actions = GetChannelActions(ActionsLoader, *Relay(1));
    for (const TQuorixAction* action : *actions) {
        const TQuorixAction* relay = GetChannelActionByMap(ActionsLoader, action->ActionMap(), *Relay(1));
        const TQuorixAction* other = GetChannelActionByMap(ActionsLoader, action->ActionMap(), *dimmer);
        // Maps that one side lacks cannot be used, and equal id lists would not show whether the
        // wizard drops anything.
        if (!relay || !other || ids(*relay) == ids(*other))
            continue;
        const std::vector<int32_t> theirs = ids(*other);
        // Shared beyond the placeholder parameter 31, which has no value.
        std::vector<int32_t> both;
        // For example, a relay with 31, 5, 7 and a dimmer with 31, 7 give 7 here, so the map
        // qualifies, and 31, 7 as the expected list below. Parameter 31 alone would not qualify a
        // map.
        for (int32_t id : ids(*relay))
            if (std::find(theirs.begin(), theirs.end(), id) != theirs.end() && id != 31)
                both.push_back(id);
        if (both.empty())
            continue;
        map = action->ActionMap();
        // Unlike the test for suitability, the expected list keeps 31 when both sides have it,
        // since the wizard offers it too.
        common.clear();
        for (int32_t id : ids(*relay))
            if (std::find(theirs.begin(), theirs.end(), id) != theirs.end())
                common.push_back(id);
        break;
    }
    ASSERT_NE(map, nullptr) << "no map with parameters that differ between a relay and a dimmer: the catalogue "
                               "changed, pick another case";
    TMultipleActionsDialog wizard(Project, Settings, nullptr);
    wizard.show();
    Select(wizard, map);
    NextButton(wizard)->click();
    wizard.Initiators().Tick(Buttons(1));
    // One subject of each type is ticked, which is what makes the wizard reduce the parameters to
    // the shared ones.
    wizard.Subjects().Tick({Relay(1), dimmer});
    NextButton(wizard)->click();
    ASSERT_EQ(wizard.currentId(), TMultipleActionsDialog::wpParameters);
    std::vector<int32_t> offered;
    for (const TQuorixActionParameter* parameter : wizard.GetParameters())
        offered.push_back(parameter->Id());
    EXPECT_EQ(offered, common);
    // Values and parameters must have the same count, so each offered parameter has its entry.
    EXPECT_EQ(wizard.GetParameterValues().size(), common.size());
}

} // namespace
