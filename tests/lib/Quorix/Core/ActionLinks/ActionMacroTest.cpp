/*
 * Checks the macro as a plain holder of parameter definitions, parameter values and four channel
 * lists. Definitions and values are separate arrays that grow when a setter goes past their end,
 * while getters raise an error there. Each eligible list has a flag that tells a list that was set
 * from one that never was; the selected lists have no part in it.
 */
#include "Quorix/Actions/Parameter.h"
#include "Quorix/Core/ActionLinks/ActionMacro.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Exception.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorix;

namespace {

class ActionMacro : public ::testing::Test
{
protected:
    ActionMacro() { Module->AddChannels(3); }

    TChannel* Channel(int idx) const { return Module->Channels().Item(idx); }

    // Declared before Macro and so destroyed after it, which keeps the channels alive as long as
    // the macro's lists point to them.
    std::unique_ptr<QuorixTest::TTestModel> Module = TModule::CreateNew<QuorixTest::TTestModel>();
    TQuorixActionMacro Macro;
};

} // namespace

TEST_F(ActionMacro, ANewMacroIsEmptyAndEveryChannelIsEligible)
{
    EXPECT_TRUE(Macro.Title().isEmpty());
    EXPECT_EQ(Macro.ActionMap(), nullptr);
    EXPECT_TRUE(Macro.Parameters().empty());
    EXPECT_FALSE(Macro.HasEligibleInitiators());
    EXPECT_FALSE(Macro.HasEligibleSubjects());
    for (const TChannelArray* list : {&Macro.EligibleInitiators(), &Macro.SelectedInitiators(),
                                      &Macro.EligibleSubjects(), &Macro.SelectedSubjects()})
        EXPECT_TRUE(list->empty());
}

TEST_F(ActionMacro, DefinitionsAndValuesGrowIndependentlyToTheIndexSet)
{
    const TQuorixActionParameter delay(1, TQuorixActionParameterType::vtDelayTime, "Delay", "", 0);
    // Setting index 3 of an empty array makes it four long and fills 0 to 2 with zero.
    Macro.SetParameterValue(3, 0x7F);
    EXPECT_TRUE(Macro.Parameters().empty());
    for (int idx = 0; idx < 3; ++idx)
        EXPECT_EQ(Macro.GetParameterValue(idx), 0);
    EXPECT_EQ(Macro.GetParameterValue(3), 0x7F);

    // Grows the definitions to two, with null in the skipped slot 0. The macro keeps the pointer
    // itself, so the definition must outlive it.
    Macro.SetParameter(1, &delay);
    ASSERT_EQ(Macro.Parameters().size(), 2u);
    EXPECT_EQ(Macro.GetParameter(0), nullptr);
    EXPECT_EQ(Macro.GetParameter(1), &delay);

    // A shorter index overwrites its slot and leaves the length alone.
    Macro.SetParameterValue(0, 5);
    EXPECT_EQ(Macro.GetParameterValue(0), 5);
    EXPECT_EQ(Macro.GetParameterValue(3), 0x7F);
}

TEST_F(ActionMacro, AnIndexOutsideTheArrayRaisesARangeError)
{
    Macro.SetParameterValue(1, 9);
    // Only the values have grown, to two entries, so index 0 is already outside the definitions
    // and index 2 is the first outside the values.
    EXPECT_THROW(Macro.GetParameter(0), ERangeError);
    EXPECT_THROW(Macro.GetParameterValue(2), ERangeError);
    EXPECT_THROW(Macro.GetParameterValue(-1), ERangeError);
    EXPECT_THROW(Macro.SetParameter(-1, nullptr), ERangeError);
    EXPECT_THROW(Macro.SetParameterValue(-1, 0), ERangeError);
    EXPECT_EQ(Macro.GetParameterValue(1), 9);
}

TEST_F(ActionMacro, AnEligibleListSetsItsFlagEvenWhenEmpty)
{
    // An empty list still counts as set, so the flag cannot be derived from the list's size.
    Macro.SetEligibleSubjects({});
    EXPECT_TRUE(Macro.HasEligibleSubjects());
    EXPECT_TRUE(Macro.EligibleSubjects().empty());
    EXPECT_FALSE(Macro.HasEligibleInitiators());

    Macro.SetEligibleInitiators({Channel(2), Channel(0)});
    EXPECT_TRUE(Macro.HasEligibleInitiators());
    EXPECT_EQ(Macro.EligibleInitiators(), (TChannelArray{Channel(2), Channel(0)}));
}

TEST_F(ActionMacro, SelectedListsKeepACopyOfTheLastContentAndTouchNoFlag)
{
    TChannelArray chosen{Channel(0), Channel(1)};
    Macro.SetSelectedInitiators(chosen);
    chosen = {Channel(2)};
    Macro.SetSelectedInitiators(chosen);
    // Changing the caller's list after the call must not reach the macro.
    chosen.push_back(Channel(0));
    EXPECT_EQ(Macro.SelectedInitiators(), TChannelArray{Channel(2)});

    Macro.SetSelectedSubjects({Channel(1)});
    EXPECT_EQ(Macro.SelectedSubjects(), TChannelArray{Channel(1)});
    EXPECT_FALSE(Macro.HasEligibleInitiators());
    EXPECT_FALSE(Macro.HasEligibleSubjects());
}
