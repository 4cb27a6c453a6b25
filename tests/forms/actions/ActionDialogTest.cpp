// The action dialog through its widgets, over a project of relays, push buttons and blinds.
#include "forms/actions/ActionDialog.h"
#include "forms/actions/ActionDialogsHelper.h"
#include "forms/models/ParameterTreeModel.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/SharedPictures.h"
#include "app/QxProj/ProjectFixture.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "support/ClippedTexts.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Gives each test a project with a relay module at 0x11 and a push button module at 0x21.
// MakeDialog has to run before SelectMap or Button(name), which work through the Dialog pointer.
// The text of each message box is appended to Messages, and the box is answered with Answer.
class ActionDialogTest : public ProjectFixture
{
protected:
    static void SetUpTestSuite()
    {
        // This function hides the fixture's static one of the same name, so the fixture's own
        // setup has to be called here.
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    ActionDialogTest() : Settings({Path("settings.ini"), Path("language.ini"), Path("credentials")})
    {
        Relays = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x11);
        Buttons = AddModule(Project, TModuleType::KMQ01, 0x0819, 0x21);
        // Answer is read when a box appears and not when the lambda is made, so a test can change
        // it between two clicks.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return Answer;
        });
    }

    // An answerer set by a test can capture that test's locals by reference, and those are gone
    // when the fixture is destroyed, so it must not stay registered.
    ~ActionDialogTest() override { SetDialogAnswerer({}); }

    std::unique_ptr<TActionDialog> MakeDialog()
    {
        auto dialog = std::make_unique<TActionDialog>(TActionDialogContext{Project.Modules(), Settings, {}, &Resources},
                                                     nullptr);
        // Redirects the helpers to the newest dialog; the caller owns it through the returned
        // pointer.
        Dialog = dialog.get();
        return dialog;
    }
    TChannel* Relay(int i) const { return Relays->Channels().Item(i); }
    TChannel* Button(int i) const { return Buttons->Channels().Item(i); }

    // Selects the action node of the map with that id.
    void SelectMap(int mapId)
    {
        // Setting the tree's current index selects the action through the widget, not through the
        // helper. A failed ASSERT leaves only this function, so the calling test goes on without
        // the selection.
        const QModelIndex node = Dialog->Helper().FindMapNode(ActionsLoader->ActionMaps().Items(mapId));
        ASSERT_TRUE(node.isValid()) << mapId;
        Dialog->findChild<QTreeView*>("VTA2")->setCurrentIndex(node);
    }
    // The first action of the subject whose map does not allow a second link of one initiator.
    static const TQuorixAction* SingleAction(const TChannel& subject)
    {
        const auto actions = GetChannelActions(ActionsLoader, subject);
        // The map is tested for null before AllowDuplicate is asked, and actions that do not apply
        // to the module's build are passed over. The match is looked up again by its map, as in
        // TimedAction. A null result means that no action qualifies, which callers have to check.
        for (const TQuorixAction* action : *actions)
            if (action->ActionMap() && !action->ActionMap()->AllowDuplicate()
                && action->AppliesToBuild(subject.Parent().Build()))
                return GetChannelActionByMap(ActionsLoader, action->ActionMap(), subject);
        return nullptr;
    }
    // An action of the subject whose first parameter is a duration (a list editor); the catalogue's
    // own, so that it outlives the lists of the queries.
    static const TQuorixAction* TimedAction(const TChannel& subject)
    {
        const auto actions = GetChannelActions(ActionsLoader, subject);
        // The count is tested before Items(0) is read, so actions without parameters drop out
        // first.
        for (const TQuorixAction* action : *actions)
            if (action->Parameters().Count() > 0 && action->AppliesToBuild(subject.Parent().Build())
                && action->Parameters().Items(0)->ParameterType() == TQuorixActionParameterType::vtDelayTime)
                return GetChannelActionByMap(ActionsLoader, action->ActionMap(), subject);
        return nullptr;
    }
    // The argument's type picks the overload: Button(1) is a channel of the push button module,
    // Button("btnOk") a widget of the current dialog found by object name, or null when there is
    // none.
    QPushButton* Button(const char* name) const { return Dialog->findChild<QPushButton*>(name); }

    TApplicationSettings Settings;
    TModule* Relays = nullptr;
    TModule* Buttons = nullptr;
    // Not cleared when the dialog is destroyed, so it may be used only while the dialog made last
    // is alive.
    TActionDialog* Dialog = nullptr;
    QMessageBox::StandardButton Answer = QMessageBox::Ok;
    const TModResource Resources;
};

TEST_F(ActionDialogTest, TheTreeGroupsTheSubjectsActionsByCategoryWithTheMostUsedFirst)
{
    // Has to be stored before the dialog is made, because the check box is expected to be ticked
    // from the start.
    Settings.SetShowCategories(true);
    auto dialog = MakeDialog();
    ASSERT_TRUE(dialog->findChild<QCheckBox*>("chkShowCategories")->isChecked());
    dialog->SetSubject(Relay(1));
    const QStandardItemModel& model = dialog->Helper().ActionModel();
    // Row 0 is the group, so at least two categories follow and the check of their order has
    // something to compare.
    ASSERT_GT(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), "Most used");
    EXPECT_GT(model.rowCount(model.index(0, 0)), 0);
    // The group and the categories show the action category pictures; actions none.
    const auto picture = [](const QModelIndex& node) { return node.data(Qt::DecorationRole).value<QIcon>(); };
    EXPECT_TRUE(SamePicture(picture(model.index(0, 0)), Resources.imlActionCategory.Icon(SharedPicture::MostUsedActions)));
    EXPECT_TRUE(SamePicture(picture(model.index(1, 0)), Resources.imlActionCategory.Icon(SharedPicture::ActionCategory)));
    EXPECT_TRUE(picture(model.index(0, 0, model.index(1, 0))).isNull());
    // A category's text starts with two digits in brackets, and mid(1, 2) takes just those: "(07)
    // ..." gives 7. Starting from 0 with a strict comparison, the ids must be positive, ascending
    // and free of repeats.
    int previous = 0;
    for (int row = 1; row < model.rowCount(); ++row) {
        const QString text = model.index(row, 0).data().toString();
        ASSERT_TRUE(QRegularExpression(R"(^\(\d\d\) \S)").match(text).hasMatch()) << text.toStdString();
        const int id = text.mid(1, 2).toInt();
        EXPECT_GT(id, previous);
        previous = id;
        const QModelIndex category = model.index(row, 0);
        for (int child = 0; child < model.rowCount(category); ++child)
            EXPECT_TRUE(QRegularExpression(R"(^\d{4}$)").match(model.index(child, 1, category).data().toString()).hasMatch());
    }
    // Without categories: the actions at the top level below the group, by map id.
    dialog->findChild<QCheckBox*>("chkShowCategories")->click();
    EXPECT_EQ(model.index(0, 0).data().toString(), "Most used");
    QStringList numbers;
    for (int row = 1; row < model.rowCount(); ++row)
        numbers << model.index(row, 1).data().toString();
    ASSERT_FALSE(numbers.isEmpty());
    // Sorting as text equals sorting by number only because the ids have four digits: "0115" comes
    // before "0200", whereas "115" would come after "1020".
    QStringList sorted = numbers;
    sorted.sort();
    EXPECT_EQ(numbers, sorted);
    // The click above unticked the box. Closing the dialog must leave that choice in the settings,
    // even though it is rejected.
    dialog->done(QDialog::Rejected);
    EXPECT_FALSE(Settings.ShowCategories());
}

// An action is chosen by its name: each name wraps at the list's width and its row takes the lines
// it needs, narrower or wider as the dialog is resized.
TEST_F(ActionDialogTest, TheActionNamesWrapAtTheListsWidthAsTheDialogIsResized)
{
    auto dialog = MakeDialog();
    dialog->SetSubject(Relay(1));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* list = dialog->findChild<QTreeView*>("VTA2");
    list->expandAll();
    // The longest name below the top level is the likeliest to need another line when the list
    // narrows. An invalid index has an empty text, so the first named node replaces it.
    QModelIndex longest;
    const QAbstractItemModel& model = *list->model();
    for (int row = 0; row < model.rowCount(); ++row)
        for (int child = 0; child < model.rowCount(model.index(row, 0)); ++child)
            if (const QModelIndex node = model.index(child, 0, model.index(row, 0));
                node.data().toString().size() > longest.data().toString().size())
                longest = node;
    const auto height = [&] { return list->visualRect(longest).height(); };
    const auto whole = [&] { return ClippedRows(*list).isEmpty(); };
    // The rows get their heights through events after the dialog is shown. The height to compare
    // with is therefore taken only once no row is clipped; an earlier one could belong to an
    // unfinished layout.
    ASSERT_TRUE(QTest::qWaitFor(whole)) << ClippedRows(*list).join(u'\n').toStdString();
    const int wide = height();

    // Goes to the smallest width the dialog's layout suggests, where the longest name must take
    // more lines than before. The new height is polled, as it need not be there when resize
    // returns.
    dialog->resize(dialog->minimumSizeHint().width(), dialog->height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return height() > wide; })) << longest.data().toString().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(whole)) << ClippedRows(*list).join(u'\n').toStdString();
    // Rows must shrink as well as grow: with room again, the longest name has to return to exactly
    // the height measured first.
    dialog->resize(960, dialog->height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return height() == wide; }));
}

TEST_F(ActionDialogTest, ChecksRunInOrderAndEachFailureKeepsTheDialogOpen)
{
    TModule* blinds = AddModule(Project, TModuleType::KMQ28, 0x1934, 0x31);
    auto* blind = dynamic_cast<TBlind_V2*>(blinds->Channels().Item(1));
    ASSERT_NE(blind, nullptr);
    // Prepares the blind for the "go to position" case, whose expected message says that slats
    // mode is enabled. It is set once here and holds for all the cases.
    blind->SetSlatsRotateTime(5);
    const TQuorixAction* single = SingleAction(*Relay(1));
    ASSERT_NE(single, nullptr);

    struct TCase
    {
        const char* Name;
        std::function<void()> Prepare;
        QString Message;
    };
    // Each case meets the conditions of those before it and fails on the next. The first four
    // select no action, yet only the fourth is told so, which shows that subject, initiator and
    // their difference are checked earlier. The lambdas run later, in the loop, and so act on the
    // dialog made for their case.
    const std::vector<TCase> cases{
        {"no subject", [&] { Dialog->SetInitiator(Button(1)); }, "Please select a valid subject."},
        {"no initiator", [&] { Dialog->SetSubject(Relay(1)); }, "Please select a valid initiator."},
        {"same channel",
         [&] {
             Dialog->SetSubject(Relay(1));
             Dialog->SetInitiator(Relay(1));
         },
         "The subject can not be the same as the initiator"},
        {"no action",
         [&] {
             Dialog->SetSubject(Relay(1));
             Dialog->SetInitiator(Button(1));
         },
         "Please select an action"},
        {"go to position in slats mode",
         [&] {
             Dialog->SetSubject(blind);
             Dialog->SetInitiator(Button(1));
             Dialog->Helper().SetAction(GetChannelActionByMap(ActionsLoader, ActionsLoader->ActionMaps().Items(115), *blind));
         },
         "Slats mode is currently enabled for this blind. The action “Go to position” is incompatible with slats "
         "mode.\r\nPlease choose another action, or disable slats mode in the module configuration dialog."},
        {"full list",
         [&] {
             // A limit of 0 makes a list without any links count as full, so none has to be added
             // to reach the last check.
             Relay(2)->Actions().SetLimit(TActionLimitType::altChannel, 0);
             Dialog->SetSubject(Relay(2));
             Dialog->SetInitiator(Button(1));
             SelectMap(single->ActionMap()->Id());
         },
         "Already at maximum number of actions"},
    };
    std::unique_ptr<TActionDialog> dialog;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new dialog for each case drops the subject, initiator and action of the one before.
        dialog = MakeDialog();
        c.Prepare();
        // Cleared after Prepare, so that only what Validate reports is compared.
        Messages.clear();
        EXPECT_FALSE(dialog->Validate());
        EXPECT_EQ(Messages, QStringList{c.Message});
    }
    // OK runs the checks and stays open when one fails.
    Messages.clear();
    // This is still the dialog of the last case, the full list, so clicking OK must give that same
    // message.
    Dialog->show();
    ASSERT_TRUE(Button("btnOk")->isEnabled());
    Button("btnOk")->click();
    EXPECT_EQ(Messages, QStringList{"Already at maximum number of actions"});
    EXPECT_TRUE(Dialog->isVisible());
}

TEST_F(ActionDialogTest, AnExistingLinkIsReplacedOnlyWhenTheUserSaysSo)
{
    const TQuorixAction* single = SingleAction(*Relay(1));
    ASSERT_NE(single, nullptr);
    // The link that the dialog will run into; the action allows no second one from the same
    // initiator.
    ASSERT_NE(Relay(1)->Actions().Add(Button(1), single->Number()), nullptr);
    // No comes first, because it must leave the link in place for the second round to ask about
    // again. No keeps the dialog open and Yes closes it.
    for (const auto& [answer, accepted] : {std::pair{QMessageBox::No, false}, std::pair{QMessageBox::Yes, true}}) {
        auto dialog = MakeDialog();
        dialog->SetSubject(Relay(1));
        dialog->SetInitiator(Button(1));
        SelectMap(single->ActionMap()->Id());
        Answer = answer;
        Messages.clear();
        dialog->show();
        Button("btnOk")->click();
        EXPECT_EQ(Messages, QStringList{"This action already exists, do you wish to override the existing action?"});
        EXPECT_EQ(dialog->isVisible(), !accepted);
    }
    // Editing the link does not ask.
    auto dialog = MakeDialog();
    // The result of Find is dereferenced, so a link with this initiator and action number must
    // still exist after the Yes round.
    dialog->SetAction(*Relay(1)->Actions().Find(Button(1), single->Number()));
    // Editing changes this one link: "&Next", which adds links, is not offered.
    bool nextShown = true;
    // ShowEditModal returns only after the dialog is closed, so the button's visibility has to be
    // recorded from inside, before OK is clicked. Starting nextShown at true makes the later check
    // fail if this lambda never runs.
    SetDialogAnswerer([&](QDialog& shown) {
        nextShown = shown.findChild<QPushButton*>("btnNext")->isVisible();
        shown.findChild<QPushButton*>("btnOk")->click();
    });
    Messages.clear();
    EXPECT_EQ(dialog->ShowEditModal(), QDialog::Accepted);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_FALSE(nextShown);
    EXPECT_EQ(dialog->windowTitle(), "Edit Action");
    EXPECT_EQ(Button("btnClose")->text(), "&Cancel");
}

TEST_F(ActionDialogTest, NextWritesEachLinkWithTheSameInitiatorAndAsksForTheNextSubject)
{
    auto dialog = MakeDialog();
    // Set once, before the loop: both links have to get their initiator from here, which shows
    // that Next keeps it.
    dialog->SetInitiator(Button(1));
    const TQuorixAction* single = SingleAction(*Relay(1));
    ASSERT_NE(single, nullptr);
    dialog->show();
    for (int relay : {1, 2}) {
        // Next empties the subject, so each round has to choose one again and then select the
        // action anew. The action was found for relay 1 but is selected by its map id, which
        // serves relay 2 as well.
        dialog->SetSubject(Relay(relay));
        SelectMap(single->ActionMap()->Id());
        ASSERT_TRUE(Button("btnNext")->isEnabled());
        Messages.clear();
        Button("btnNext")->click();
        EXPECT_EQ(Messages, QStringList{"A new action has been created for subject " + Relay(relay)->GetFullCaption()});
        // With the subject gone, the button must be disabled until another one is chosen.
        EXPECT_EQ(dialog->Subject(), nullptr);
        EXPECT_EQ(dialog->findChild<QPushButton*>("lblSubject")->text(), "Click to select a subject");
        EXPECT_FALSE(Button("btnNext")->isEnabled());
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Initiator(), Button(1));
    for (int relay : {1, 2})
        EXPECT_TRUE(Relay(relay)->Actions().Contains(Button(1), single->Number())) << relay;
}

TEST_F(ActionDialogTest, AnotherSubjectOfTheSameKindKeepsTheActionAndItsValues)
{
    auto dialog = MakeDialog();
    dialog->SetSubject(Relay(1));
    dialog->SetInitiator(Button(1));
    const TQuorixAction* timed = TimedAction(*Relay(1));
    ASSERT_NE(timed, nullptr);
    SelectMap(timed->ActionMap()->Id());
    // 42 is put into the helper's parameters first, and the rows are then refreshed from them. The
    // order matters, because ParameterValues takes the bytes of shown parameters from the row
    // editors.
    dialog->Helper().SetParameter(0, 42);
    dialog->Helper().UpdateParameterRows();
    dialog->SetSubject(Relay(2));
    ASSERT_NE(dialog->Helper().Action(), nullptr);
    // Compares the maps and not the action pointers, since the action is looked up for each
    // subject.
    EXPECT_EQ(dialog->Helper().Action()->ActionMap(), timed->ActionMap());
    EXPECT_EQ(dialog->ParameterValues().at(0), 42);
}

// Blind delays up to 14 minutes came with build 1934.
TEST_F(ActionDialogTest, AnOlderBlindModuleShowsTheUpgradeHintOnItsDelayRow)
{
    // The two builds lie on either side of the limit, one step apart. Both modules stay in the
    // project, so each gets an address of its own.
    for (const auto& [build, hinted] : {std::pair{0x1933, true}, std::pair{0x1934, false}}) {
        TModule* blinds = AddModule(Project, TModuleType::KMQ28, build, uint8_t(build == 0x1933 ? 0x41 : 0x43));
        TChannel* blind = blinds->Channels().Item(1);
        auto dialog = MakeDialog();
        dialog->SetSubject(blind);
        const auto actions = GetChannelActions(ActionsLoader, *blind);
        const TQuorixAction* delayed = nullptr;
        // The loops run to the end, so the last action that has a blind delay and applies to this
        // build is the one used.
        for (const TQuorixAction* action : *actions)
            for (const TQuorixActionParameter* parameter : action->Parameters())
                if (parameter->ParameterType() == TQuorixActionParameterType::vtDelayTimeBlind
                    && action->AppliesToBuild(build))
                    delayed = action;
        ASSERT_NE(delayed, nullptr) << build;
        SelectMap(delayed->ActionMap()->Id());
        const TParameterTreeModel& rows = dialog->Helper().ParameterModel();
        QStringList hints;
        std::vector<QIcon> pictures;
        // The row is found by its parameter type, so the test does not depend on the position of
        // the delay among the parameters.
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.Link(row).Parameter().ParamType == TQuorixActionParameterType::vtDelayTimeBlind) {
                hints << rows.index(row, 0).data(Qt::ToolTipRole).toString();
                pictures.push_back(rows.index(row, 0).data(Qt::DecorationRole).value<QIcon>());
            }
        // Exactly one delay row is expected; the front() calls below also rely on the lists not
        // being empty.
        ASSERT_EQ(hints.size(), 1) << build;
        // Comparing the match with hinted covers both directions: build 1933 must show this text,
        // and build 1934 must not.
        EXPECT_EQ(hints.front() == Tr("QxActionDialogsHelper", "Upgrade your blind module to select up to 14 minutes"), hinted) << build;
        // The hinted row shows the information picture before its name.
        EXPECT_EQ(SamePicture(pictures.front(), Resources.ilOptions.Icon(OptionIcon::Information)), hinted) << build;
        EXPECT_EQ(pictures.front().isNull(), !hinted) << build;
        if (hinted) {
            dialog->show();
            SaveScreenshot(*dialog, "ActionDialogOlderBlind");
        }
    }
}

// A parameter that no row shows (one that selects the channel) keeps its byte when the dialog
// reads the values, while the bytes of the rows come from their editors.
TEST_F(ActionDialogTest, AParameterWithoutARowKeepsItsValue)
{
    // Searches the catalogue for a suitable action instead of naming one. The first that qualifies
    // is tested and ends the test with the return, so the failure at the bottom is reached only
    // when none was found.
    for (const auto& [type, limit] : ActionsLoader->Modules()) {
        for (const TQuorixAction* action : *limit) {
            // A parameter can unwrap into several parts and counts as hidden only when none of
            // them has a name. With several hidden ones the last index is kept, and -1 means there
            // is none.
            int hidden = -1;
            for (int i = 0; i < action->Parameters().Count(); ++i) {
                bool named = false;
                for (const TQuorixActionParameter* part : ActionsLoader->UnwrapParameter(action->Parameters().Items(i)))
                    named = named || !part->Name().isEmpty();
                if (!named)
                    hidden = i;
            }
            // At least two parameters are required, so that the hidden byte is read back together
            // with another one.
            if (hidden < 0 || action->Parameters().Count() < 2)
                continue;
            // Only asks whether the factory can make this type; the probe never enters the project
            // and is freed at the end of the round.
            std::unique_ptr<TModule> probe = TModuleFactory::CreateModule(type);
            if (!probe)
                continue;
            // A negative minimum build is replaced by 0.
            TModule* module = AddModule(Project, type, action->MinimumBuild() < 0 ? 0 : action->MinimumBuild(), 0x51);
            TChannel* subject = nullptr;
            // The subject must have the action's channel type and be able to act as a subject. The
            // last such channel is taken.
            for (TChannel* channel : module->Channels())
                if (channel->GetChannelType() == action->ChannelType() && channel->IsType(TActionType::atSubject))
                    subject = channel;
            if (!subject || !GetChannelActionByMap(ActionsLoader, action->ActionMap(), *subject)) {
                // Every attempt uses address 0x51, so an unsuitable module has to leave the
                // project before the next is added.
                Project.Modules().RemoveAndFree(module);
                continue;
            }
            auto dialog = MakeDialog();
            dialog->SetSubject(subject);
            dialog->Helper().SetAction(GetChannelActionByMap(ActionsLoader, action->ActionMap(), *subject));
            // The action now comes from the lookup for this channel. Equal counts make sure that
            // the index in hidden, found on the catalogue's entry, is valid here too.
            ASSERT_EQ(dialog->Helper().Parameters().Count(), action->Parameters().Count());
            dialog->Helper().SetParameter(hidden, 0x5A);
            // Refreshing the rows must not disturb the hidden byte, which has no editor to be read
            // back from.
            dialog->Helper().UpdateParameterRows();
            EXPECT_EQ(dialog->ParameterValues().at(std::size_t(hidden)), 0x5A);
            return;
        }
    }
    FAIL() << "no action with a parameter that no row shows: the catalogue changed, pick another case";
}

TEST_F(ActionDialogTest, EditingShowsTheLinksValuesAndSwapRefusesAChannelThatCannotChangeSides)
{
    const TQuorixAction* timed = TimedAction(*Relay(1));
    ASSERT_NE(timed, nullptr);
    TChannelAction* link = Relay(1)->Actions().Add(Button(1), timed->Number());
    ASSERT_NE(link, nullptr);
    // The first parameter of the link, which must come back as index 0 of ParameterValues.
    link->SetP1(7);
    auto dialog = MakeDialog();
    dialog->SetAction(*link);
    EXPECT_EQ(dialog->Subject(), Relay(1));
    EXPECT_EQ(dialog->Initiator(), Button(1));
    EXPECT_EQ(dialog->ActionId(), timed->Number());
    EXPECT_EQ(dialog->ParameterValues().at(0), 7);
    dialog->show();
    SaveScreenshot(*dialog, "ActionDialog");

    Messages.clear();
    // Swapping would make the push button channel the subject. The dialog must refuse with a
    // message and keep the relay where it was.
    Button("btnSwap")->click();
    EXPECT_EQ(Messages, QStringList{"Unable to swap subject and initiator."});
    EXPECT_EQ(dialog->Subject(), Relay(1));
}

// A link the model refuses is a message, and nothing is written.
TEST_F(ActionDialogTest, ALinkTheListRefusesIsAMessage)
{
    const TQuorixAction* single = SingleAction(*Relay(3));
    ASSERT_NE(single, nullptr);
    Relay(3)->Actions().SetLimit(TActionLimitType::altChannel, 0);
    // Copies the module's whole memory after the limit is set, so that any difference found at the
    // end comes from CreateActionLink.
    const TRawMemory before = Relays->Memory().ReadArray(0, Relays->Memory().Size());
    Messages.clear();
    // The refusal arrives as a null result and one message box, so a caller has to test the
    // pointer and need not report it again.
    EXPECT_EQ(CreateActionLink(*Relay(3), *Button(1), single->Number(), {1, 2}, false), nullptr);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(Relay(3)->Actions().Count(), 0);
    EXPECT_EQ(Relays->Memory().ReadArray(0, Relays->Memory().Size()), before);
}

} // namespace
