/*
 * Checks that real modules, channels, steps and tree nodes lead to the right pictures and status
 * icons. The objects are built from test models or by the module factory, and the tests change
 * them step by step, asking again after each change, so later expectations rest on earlier
 * settings. Status icons go through two stages: the model is first read into a plain state, then
 * the state is turned into icon numbers. The last test links channels by actions to check the role
 * that feeds into that state.
 */
#include "app/QxMod/TreeIcons.h"
#include "app/QxMod/TreeNodeData.h"

#include "lib/Quorix/Core/ActionLinks/LinkFixture.h"
#include "support/TestModel.h"
#include "support/TestProgramModel.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Core/Programs/ProgramStepGroup.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using K = TImageKind;
using L = TImageListId;
using V = std::vector<int>;

// Builds a channel of the wanted class inside the module's channel list and hands it over. The
// module owns it, so the returned reference is valid only as long as the module keeps the channel.
template <typename T, typename... Args>
T& AddTreeIconChannel(TModule& module, Args&&... args)
{
    auto channel = std::make_unique<T>(module.Channels(), std::forward<Args>(args)...);
    // Taken before the move, which leaves the pointer empty. Only the ownership moves, so the
    // reference still names the same object.
    T& ref = *channel;
    module.Channels().AddNew(std::move(channel));
    return ref;
}

} // namespace

TEST(TreeIcons, PicturesOfModulesChannelsAndNodes)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ02);
    module->SetMainAddress(0x21);
    auto& button = AddTreeIconChannel<TTestResponseTimeChannel>(*module, uint8_t(1), TChannelType::chPushButton);
    EXPECT_EQ(GetModuleImageIndex(K::ikNormal, *module), (TImageIndex{L::ModuleType, 17}));
    // An overlay is looked up in the options list, and position -1 there means that no mark is
    // drawn.
    EXPECT_EQ(GetModuleImageIndex(K::ikOverlay, *module), (TImageIndex{L::Options, -1}));
    module->SetWriteProtected(true);
    EXPECT_EQ(GetModuleImageIndex(K::ikOverlay, *module), (TImageIndex{L::Options, 62}));
    // Write protection stays on, so 57 in place of 62 shows that the dynamic address takes
    // precedence; there is room for one mark only.
    module->SetDynamicAddress(true);
    EXPECT_EQ(GetModuleImageIndex(K::ikOverlay, *module), (TImageIndex{L::Options, 57}));

    // The channel's own picture is the ordinal of its kind; a response time of 1 s shows, 65 ms not.
    EXPECT_EQ(GetChannelImageIndex(K::ikNormal, button), (TImageIndex{L::ChannelType, 0}));
    EXPECT_EQ(GetChannelImageIndex(K::ikOverlay, button), (TImageIndex{L::Options, 58}));
    button.ResponseTime = TResponseTime::rt65ms;
    EXPECT_EQ(GetChannelImageIndex(K::ikOverlay, button), (TImageIndex{L::Options, -1}));

    TProgramStep_V2 step;
    step.SetTimeBase(TTimeBase::tbSunset);
    // A step's picture follows its time base: sunset gives option 4, the icon that also marks a
    // sunset switched on.
    EXPECT_EQ(GetOptionImageIndex(K::ikNormal, step), (TImageIndex{L::Options, 4}));

    // A node names its kind, then the module, then the channel it stands for. It holds plain
    // pointers, so module and button have to live on through the loop.
    const std::pair<TTreeNodeData, TImageIndex> nodes[] = {
        {{TTreeNodeKind::nkProject}, {L::NavigationTree, 0}},
        {{TTreeNodeKind::nkOther}, {L::NavigationTree, 9}},
        {{TTreeNodeKind::nkModule, module.get()}, {L::ModuleType, 17}},
        {{TTreeNodeKind::nkChannel, nullptr, &button}, {L::ChannelType, 0}},
    };
    for (const auto& [node, image] : nodes) {
        // A selected node keeps its ordinary picture, and there is no state picture for any of
        // these kinds.
        EXPECT_EQ(GetNodeImageIndex(K::ikSelected, node), image);
        EXPECT_EQ(GetNodeImageIndex(K::ikState, node), TImageIndex{});
    }
}

// The DALI devices by their device type, their groups, and the input of the relay module with
// input, as the model makes them.
TEST(TreeIcons, DaliChannelsAndTheRelayModulesInputHaveTheirOwnPictures)
{
    // Comes before the factory calls, as the test needs the actual model classes and not a general
    // module.
    RegisterModelClasses();
    auto gateway = TModuleFactory::CreateModule(TModuleType::KMDALI);
    // The cast to a reference throws if the factory made something else, which fails the test at
    // once.
    auto& dali = dynamic_cast<TDali&>(*gateway);
    using D = TDaliDeviceType;
    // A present device and one with an address conflict share picture 51; only the overlay 64
    // tells them apart.
    const std::pair<D, int> devices[] = {{D::dtEmergencyLamp, 11}, {D::dtSequencer, 4}, {D::dtRelay, 2},
                                         {D::dtPresent, 51},       {D::dtAbsent, 50},    {D::dtAddressConflict, 51}};
    for (const auto& [type, picture] : devices) {
        SCOPED_TRACE(int(type));
        // The same device changes its type each time, so its picture has to follow the current
        // type and not the one it was made with.
        dali.Device(3).SetDeviceType(type);
        EXPECT_EQ(GetChannelImageIndex(K::ikNormal, dali.Device(3)), (TImageIndex{L::ChannelType, picture}));
        EXPECT_EQ(GetChannelImageIndex(K::ikOverlay, dali.Device(3)),
                  (TImageIndex{L::Options, type == D::dtAddressConflict ? 64 : -1}));
    }
    // A group's picture whatever its stored device type.
    EXPECT_EQ(GetChannelImageIndex(K::ikNormal, *dali.GroupChannels().GetChannelBySubIdx(0)),
              (TImageIndex{L::ChannelType, 51}));

    auto relays = TModuleFactory::CreateModule(TModuleType::KMQ13);
    int inputs = 0;
    // Only the inputs are examined; the module's other channels are passed over.
    for (TChannel* channel : relays->Channels())
        if (dynamic_cast<TQ13Input*>(channel)) {
            ++inputs;
            EXPECT_EQ(GetChannelImageIndex(K::ikNormal, *channel), (TImageIndex{L::ChannelType, 49}));
        }
    // Without this the test would pass unnoticed if the module had no such input at all.
    EXPECT_GT(inputs, 0);
}

TEST(TreeIcons, StatusIconsFromTheModel)
{
    auto module = TModule::CreateNew<TTestProgramModel>();
    module->SetMainAddress(0x30);
    module->AddChannels(2, TChannelType::chPushButton, {TActionType::atInitiator});
    auto& counter = AddTreeIconChannel<TTestCounterChannel>(*module, uint8_t(4));
    TChannel* withStep = module->Channels().Item(0);
    module->SetRemark(QStringLiteral("behind the cupboard"));
    module->SetTerminatorStatus(true);
    module->Programs.SetActiveProgram(TProgram::prgSummer);
    // Summer is already active, but its icon 10 is not shown until the program step and its group
    // entry have been added.
    EXPECT_EQ(ModuleStatusIcons(ModuleStatusStateOf(*module)), (V{15, 16}));

    module->Programs.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *withStep);
    auto step = std::make_unique<TProgramStep_V2>();
    step->SetChannel(withStep);
    module->Programs.ProgramSteps().Add(std::move(step));
    // The 99 stands in the list beforehand to show that icons are appended and what is there is
    // kept.
    V icons{99};
    GetModuleStatusIcons(icons, *module);
    EXPECT_EQ(icons, (V{99, 15, 16, 10}));

    // Without a program-step catalogue the step's kind is unknown: it counts as a plain step.
    EXPECT_EQ(ChannelStatusIcons(ChannelStatusStateOf(*withStep)), V{0});
    // The neighbour has no step of its own, so the module's programs alone give it no mark.
    EXPECT_EQ(ChannelStatusIcons(ChannelStatusStateOf(*module->Channels().Item(1))), V{});
    // The counter mark 45 appears once a number of pulses is set.
    counter.Settings.SetPulses(1000);
    EXPECT_EQ(ChannelStatusIcons(ChannelStatusStateOf(counter)), V{45});
    // A main address of 0xFF counts as none, which clears the channel's icons although its pulses
    // are still set.
    module->SetMainAddress(0xFF);
    EXPECT_EQ(ChannelStatusIcons(ChannelStatusStateOf(counter)), V{});

    TTestAlarmModel alarms;
    alarms.Alarm2.SetEnabled(false);
    alarms.Calendar.SetSunset(false);
    // What is left on is sunrise and alarm 1, giving 3 and 26. The two that were switched off
    // leave no mark, as this module shows no programs.
    EXPECT_EQ(ModuleStatusIcons(ModuleStatusStateOf(alarms)), (V{3, 26}));
}

using TreeIconActionRoles = LinkFixture;

// An action is stored with the channel it acts on, and the channel passed to Add is the one that
// starts it. The roles are 1 for an initiator, 2 for a subject, 3 for both and -1 for a channel
// without actions.
TEST_F(TreeIconActionRoles, InitiatorSubjectOrBoth)
{
    TTestModel* relays = AddModule(0x21, 2, 0);
    TTestModel* buttons = AddModule(0x30, 0, 2);
    auto& both = AddTreeIconChannel<TTestChannel>(*buttons, uint8_t(4), TChannelType::chPushButton,
                                                  TActionTypes{TActionType::atInitiator, TActionType::atSubject});
    // Set before the channel gets an action of its own below, which is what makes it a subject.
    both.Actions().SetLimit(TActionLimitType::altChannel, 8);
    Actions(relays, 0).Add(Channel(buttons, 0), 1);
    // Makes the channel an initiator; with the next line it is a subject too, hence role 3.
    Actions(relays, 0).Add(&both, 1);
    both.Actions().Add(Channel(buttons, 1), 1);
    EXPECT_EQ(GetChannelActionRole(*Channel(buttons, 0)), 1);
    EXPECT_EQ(GetChannelActionRole(*Channel(relays, 0)), 2);
    EXPECT_EQ(GetChannelActionRole(both), 3);
    EXPECT_EQ(GetChannelActionRole(*Channel(relays, 1)), -1);
    // The role carries through the state to the icon for both directions.
    EXPECT_EQ(ChannelStatusIcons(ChannelStatusStateOf(both)), V{24});
}
