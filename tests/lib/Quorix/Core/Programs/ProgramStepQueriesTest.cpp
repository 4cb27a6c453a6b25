/*
 * Checks how a step's action number is turned into a type name, an action type and an action map.
 * The queries go through the module's step kinds in the order in which they were added and take
 * the first one that lists the number, so the fixture's order of Add calls decides the expected
 * results. Further cases cover the raised messages and the per-channel search for temperature
 * steps, which goes by the number too.
 */
#include "Quorix/Core/Programs/ProgramStepQueries.h"

#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/ExceptionMessage.h"
#include "support/TestProgramModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Kinds in this order: input (actions 0 to 251), thermostat (252 to 255), relays (248 to 255).
class ProgramStepQueriesTest : public ::testing::Test
{
protected:
    // Module is already built here by its member initializer. The order of the Add calls matters:
    // relays overlap input at 248 to 251 and thermostat at 252 to 255, so with relays added first
    // both test numbers would resolve to relays.
    ProgramStepQueriesTest()
    {
        CreateProgramStepActionsLoader();
        Module->AddChannels(2, TChannelType::chPushButton);
        TProgramStepGroup& group = Module->Programs.ProgramStepGroup();
        group.Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *Channel(0));
        group.Add(TProgramStepTypeName::pstnThermostat, TProgramStepActionType::psatThermostat, *Channel(1));
        group.Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays, *Channel(1));
    }
    ~ProgramStepQueriesTest() override { FreeProgramStepActionsLoader(); }

    TChannel* Channel(int idx) { return Module->Channels().Item(idx); }
    TProgramStep_V2& AddStep(TChannel* channel, int action)
    {
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(channel);
        step->SetActionIndex(action);
        return *Module->Programs.ProgramSteps().Add(std::move(step));
    }

    std::unique_ptr<TTestProgramModel> Module = TModule::CreateNew<TTestProgramModel>(21);
};

} // namespace

TEST_F(ProgramStepQueriesTest, FirstKindThatListsTheNumberDecides)
{
    struct TCase
    {
        int Action;
        TProgramStepTypeName Name;
        TProgramStepActionType Type;
        int MapId;
    };
    // The step's own channel does not matter: only its module's kinds do.
    const TCase cases[] = {
        {250, TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, 5},
        {253, TProgramStepTypeName::pstnThermostat, TProgramStepActionType::psatThermostat, 254},
    };
    for (const TCase& c : cases) {
        const TProgramStep_V2& step = AddStep(Channel(1), c.Action);
        EXPECT_EQ(GetProgramStepTypeName(ProgramStepActionsLoader, step), c.Name) << c.Action;
        EXPECT_EQ(GetProgramStepActionType(ProgramStepActionsLoader, step), c.Type) << c.Action;
        EXPECT_EQ(GetProgramStepActionMap(ProgramStepActionsLoader, step)->Id(), c.MapId) << c.Action;
    }
}

TEST_F(ProgramStepQueriesTest, UnknownNumberOrMissingChannelRaise)
{
    // 256 is one above the highest number the three kinds list, and a default-built step has no
    // channel through which a module could be reached. Both end in the same three messages.
    const TProgramStep_V2& unknown = AddStep(Channel(0), 256);
    const TProgramStep_V2 withoutChannel;
    for (const TProgramStep_V2* step : {&unknown, &withoutChannel}) {
        EXPECT_EQ(MessageOf([&] { GetProgramStepActionMap(ProgramStepActionsLoader, *step); }),
                  "Could't find ActionMap for given ProgramStep :|");
        EXPECT_EQ(MessageOf([&] { GetProgramStepActionType(ProgramStepActionsLoader, *step); }),
                  "Could't find ActionType for given ProgramStep :|");
        EXPECT_EQ(MessageOf([&] { GetProgramStepTypeName(ProgramStepActionsLoader, *step); }),
                  "Could't find TypeName for given ProgramStep :|");
    }
}

TEST_F(ProgramStepQueriesTest, ChannelHasTemperatureProgramSteps)
{
    const TProgramStepGroup& group = Module->Programs.ProgramStepGroup();
    // A disabled step counts too, and 253 makes Channel(0) match although its own kind is input.
    // Channel(1) has a thermostat kind, but 250 resolves to input, so it does not match.
    AddStep(Channel(0), 253).SetEnabled(false);
    AddStep(Channel(1), 250);
    EXPECT_TRUE(group.ChannelHasTemperatureProgramSteps(Channel(0)));
    EXPECT_FALSE(group.ChannelHasTemperatureProgramSteps(Channel(1)));
}
