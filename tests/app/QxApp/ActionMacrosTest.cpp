/*
 * Tests copying a channel's links to other channels, applying a macro to selected channels, and
 * the channel lists and link descriptions around them. The fixture answers message boxes, keeps
 * their texts in Boxes and counts in Serialized how often each module is written. Two tests first
 * search the module types for one whose catalogue actions suit the case, then build real modules
 * of that type and compare link counts, boxes and serialisations after the call.
 */
#include "app/QxApp/ActionMacros.h"
#include "app/QxApp/ActionTexts.h"
#include "app/QxApp/MessageBoxes.h"

#include "lib/Quorix/Core/ActionLinks/LinkFixture.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionMacro.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Module/ModuleTypes.h"

#include <QMessageBox>

#include <map>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The installation of LinkFixture with the message boxes answered and every serialisation counted.
class ActionMacros : public LinkFixture
{
protected:
    void SetUp() override
    {
        // Only question boxes get the answer a test has chosen; the others are closed with OK.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Boxes << box.text();
            return box.icon() == QMessageBox::Question ? Answer : QMessageBox::Ok;
        });
    }
    void TearDown() override { SetMessageBoxAnswerer(nullptr); }

    // Adds a module that counts its own serialisations under its pointer. Building up a test may
    // already count, so the tests clear Serialized just before the call they examine.
    TTestModel* AddCounted(uint8_t address, int relays, int buttons, TModuleType type = TModuleType::KMQ02)
    {
        TTestModel* module = AddModule(address, relays, buttons, type);
        module->OnSerialize = [this, module](int) { ++Serialized[module]; };
        return module;
    }
    // The catalogue's own actions of the channel (the list hands out copies).
    static std::vector<const TQuorixAction*> ActionsOf(const TChannel& channel)
    {
        std::vector<const TQuorixAction*> actions;
        const auto copies = GetChannelActions(ActionsLoader, channel);
        // The number leads from each copy back to the catalogue's entry, so the returned pointers
        // do not depend on the list, which ends with this function.
        for (const TQuorixAction* copy : *copies)
            actions.push_back(FindChannelAction(ActionsLoader, channel, copy->Number()));
        return actions;
    }

    // Reply to question boxes; a test sets No to check that refusing changes nothing.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    QStringList Boxes;
    std::map<const TModule*, int> Serialized;
};

} // namespace

TEST_F(ActionMacros, CopyingToTargetsThatLackAMap)
{
    // Source: a relay that is the subject of three links; targets: two channels of another type
    // that take the maps of the first two links but not that of the third.
    TTestModel* source = AddCounted(0x10, 1, 2);
    TChannel* relay = Channel(source, 0);
    std::vector<const TQuorixAction*> shared, other;
    TModuleType targetType = TModuleType::UNUSED;
    TChannelType targetKind = TChannelType::chRelay;
    // Tries each type with three channel kinds. The inner break leaves only the kinds loop; the
    // changed targetType then ends the outer one.
    for (int type = 1; type < ModuleTypeCount && targetType == TModuleType::UNUSED; ++type)
        for (TChannelType kind : {TChannelType::chRelay, TChannelType::chDimmer, TChannelType::chBlind}) {
            auto probe = TModule::CreateNew<TTestModel>(TModuleType(type));
            probe->AddChannels(1, kind, {TActionType::atSubject});
            probe->SetBuild(0x1000);
            // Emptied for every probe, because the split found for the chosen type is used again
            // below to create the links.
            shared.clear();
            other.clear();
            for (const TQuorixAction* action : ActionsOf(*relay))
                (ChannelSupportsActionMap(ActionsLoader, action->ActionMap(), *Channel(probe.get(), 0)) ? shared : other)
                    .push_back(action);
            // Two shared maps and one other are the least that show a partial copy with more than
            // one link going across.
            if (shared.size() >= 2 && !other.empty()) {
                targetType = TModuleType(type);
                targetKind = kind;
                break;
            }
        }
    ASSERT_NE(targetType, TModuleType::UNUSED) << "no pair of channel types shares only some maps";
    TTestModel* targets = AddCounted(0x20, 0, 0, targetType);
    targets->AddChannels(2, targetKind, {TActionType::atSubject});
    // Room for 8 links, so the two that each target receives are not held back by the limit.
    for (TChannel* channel : targets->Channels())
        channel->Actions().SetLimit(TActionLimitType::altChannel, 8);
    TChannel* first = Channel(targets, 0);

    // The relay is the subject and the source's first button the initiator. The two links that can
    // be copied come first, so index 0 is a shared one.
    for (const TQuorixAction* action : {shared[0], shared[1], other[0]})
        ASSERT_NE(relay->Actions().Add(Channel(source, 1), action->Number()), nullptr);
    relay->Actions().GetAction(0)->SetP1(7);
    Serialized.clear();

    // After No only the question has appeared, and the target is still empty.
    Answer = QMessageBox::No;
    CopyChannelActions(Installation, *relay, {first, Channel(targets, 1)});
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Actions(targets, 0).Count(), 0);

    Answer = QMessageBox::Yes;
    Boxes.clear();
    CopyChannelActions(Installation, *relay, {first, Channel(targets, 1)});
    // First the question, which counts all 3 source links, then the notice that the third one did
    // not fit.
    EXPECT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes[0], QStringLiteral("Are you sure you want to copy 3 action(s) to the channel(s)?"));
    EXPECT_TRUE(Boxes[1].startsWith(QStringLiteral("Not all actions could be copied")));
    // Two shared maps on two targets make 4 links.
    EXPECT_EQ(Actions(targets, 0).OwnCount() + Actions(targets, 1).OwnCount(), 4);
    // Copying replaces the subject only; the initiator is still the button on the source module.
    EXPECT_EQ(Actions(targets, 0).GetAction(0)->Initiator(), Channel(source, 1));
    EXPECT_EQ(Serialized[targets], 1); // once, however many links it got
    // The source module is only read, so it need not be written.
    EXPECT_EQ(Serialized[source], 0);
}

TEST_F(ActionMacros, MacroTakesParametersByIdAndSkipsWhatCannotBeAdded)
{
    // Two subjects of a kind with an action that takes a parameter, two buttons as initiators.
    TModuleType subjectType = TModuleType::UNUSED;
    TChannelType subjectKind = TChannelType::chRelay;
    for (int type = 1; type < ModuleTypeCount && subjectType == TModuleType::UNUSED; ++type)
        for (TChannelType kind : {TChannelType::chRelay, TChannelType::chDimmer, TChannelType::chBlind}) {
            auto probe = TModule::CreateNew<TTestModel>(TModuleType(type));
            probe->AddChannels(1, kind, {TActionType::atSubject});
            probe->SetBuild(0x1000);
            const auto actions = ActionsOf(*Channel(probe.get(), 0));
            // The first parameter must have an id above 0, since the macro below is matched to the
            // action by that id.
            const bool hasParameter = std::any_of(actions.begin(), actions.end(), [](const TQuorixAction* a) {
                return a->Parameters().Count() > 0 && a->Parameters().Items(0)->Id() > 0;
            });
            // The second action is needed at the end of the test, where a link with a different
            // map is tried.
            if (hasParameter && actions.size() >= 2) {
                subjectType = TModuleType(type);
                subjectKind = kind;
                break;
            }
        }
    ASSERT_NE(subjectType, TModuleType::UNUSED);
    TTestModel* module = AddCounted(0x10, 0, 0, subjectType);
    // Channels 0 and 1 become the subjects, 2 and 3 the buttons.
    module->AddChannels(2, subjectKind, {TActionType::atSubject});
    module->AddChannels(2, TChannelType::chPushButton, {TActionType::atInitiator});
    for (TChannel* channel : module->Channels())
        channel->Actions().SetLimit(TActionLimitType::altChannel, 8);
    TChannel* relay = Channel(module, 0);
    const std::vector<const TQuorixAction*> actions = ActionsOf(*relay);
    const auto withParameter = std::find_if(actions.begin(), actions.end(), [](const TQuorixAction* a) {
        return a->Parameters().Count() > 0 && a->Parameters().Items(0)->Id() > 0;
    });
    // Must come before the iterator is dereferenced in the next statement.
    ASSERT_NE(withParameter, actions.end());
    const TQuorixAction& action = **withParameter;

    TQuorixActionMacro macro;
    macro.SetActionMap(action.ActionMap());
    // The macro's parameters in another order than the action's: the id decides.
    macro.SetParameter(1, action.Parameters().Items(0));
    // Slot 1 carries the real parameter with 42, while slot 0 has no parameter and holds 9. Taking
    // values by position would give the link 9.
    macro.SetParameterValue(1, 42);
    macro.SetParameter(0, nullptr);
    macro.SetParameterValue(0, 9);
    // Channel 2 is put among the subjects as well as the initiators, to show that it is passed
    // over as a subject.
    macro.SetSelectedSubjects({relay, Channel(module, 1), Channel(module, 2)});
    macro.SetSelectedInitiators({Channel(module, 2), Channel(module, 3)});
    Serialized.clear();
    ApplyActionMacro(Installation, macro);

    // The button (channel 2) is no subject of the map and not its own initiator: it gets nothing.
    EXPECT_EQ(Actions(module, 0).OwnCount(), 2);
    // Two initiators give each of the two subjects 2 links.
    EXPECT_EQ(Actions(module, 1).OwnCount(), 2);
    EXPECT_EQ(Actions(module, 2).OwnCount(), 0);
    EXPECT_EQ(Actions(module, 0).GetAction(0)->GetParameter(0), 42);
    // Four links were added, yet their module is written once.
    EXPECT_EQ(Serialized[module], 1);

    // Once more: the links exist already, nothing doubles.
    ApplyActionMacro(Installation, macro);
    EXPECT_EQ(Actions(module, 0).OwnCount(), 2);

    // A full list takes nothing more, silently.
    Actions(module, 1).SetLimit(TActionLimitType::altChannel, 2);
    // One initiator and a new map offer each subject exactly one more link: channel 0 goes from 2
    // to 3, while channel 1 stays at its limit of 2.
    TQuorixActionMacro more = macro;
    more.SetSelectedInitiators({Channel(module, 2)});
    // A map already linked would be turned down as a duplicate and would show nothing about the
    // limit.
    const auto other = std::find_if(actions.begin(), actions.end(),
                                    [&](const TQuorixAction* a) { return a->ActionMap() != action.ActionMap(); });
    ASSERT_NE(other, actions.end());
    more.SetActionMap((*other)->ActionMap());
    ApplyActionMacro(Installation, more);
    EXPECT_EQ(Actions(module, 1).OwnCount(), 2);
    EXPECT_EQ(Actions(module, 0).OwnCount(), 3);
}

TEST_F(ActionMacros, ChannelSelectionsAndDescriptions)
{
    TTestModel* module = AddModule(0x10, 2, 2);
    module->AddChannels(1, TChannelType::chOpenCollector, {TActionType::atSubject});
    // Two relays, two buttons and the open collector.
    EXPECT_EQ(GetAllChannels(Installation).size(), 5u);
    Channel(module, 1)->SetVisible(false);
    Channel(module, 2)->SetOptions({TChannelOption::coVirtual});
    // Channel 1 is hidden, channel 2 is virtual and channel 4 is the open collector, which leaves
    // 0 and 3.
    EXPECT_EQ(FilterMacroChannels(GetAllChannels(Installation)), (TChannelArray{Channel(module, 0), Channel(module, 3)}));

    TChannel* relay = Channel(module, 0);
    const TQuorixAction& action = *ActionsOf(*relay).front();
    // Whatever the function's name says, the relay is expected in this list, and the link below
    // takes it as its subject.
    const TChannelArray subjects = GetInitiatorChannelsForActionMap(Installation, action.ActionMap());
    EXPECT_NE(std::find(subjects.begin(), subjects.end(), relay), subjects.end());
    EXPECT_EQ(std::find(subjects.begin(), subjects.end(), Channel(module, 1)), subjects.end()); // hidden

    // Channel 2 was made virtual above. That keeps it out of the macro lists, but a link may still
    // have it as initiator.
    TChannelAction* link = relay->Actions().Add(Channel(module, 2), action.Number());
    ASSERT_NE(link, nullptr);
    const QString description = GetChannelActionDescription(*link);
    EXPECT_TRUE(description.startsWith(GetActionMapTitle(*action.ActionMap())));
    EXPECT_FALSE(description.endsWith(QStringLiteral("\r\n")));
}
