/*
 * Checks how a list of program step actions is searched by action number: the first match wins,
 * and a missing number raises an exception that names it. The fixture fills the list with three
 * actions, two of which share number 7.
 */
#include "Quorix/Exception.h"
#include "Quorix/ProgramStepActions/Action.h"
#include "Quorix/ProgramStepActions/ActionMap.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

class ProgramStepActionListTest : public ::testing::Test
{
protected:
    // The actions refer to these maps by address, so the maps are declared before the list and are
    // destroyed after it.
    TProgramStepActionMap On{1, "On", "On"};
    TProgramStepActionMap Off{2, "Off", "Off"};
    TProgramStepActionMap Other{3, "Other", "Other"};
    TProgramStepActionList List;

    void SetUp() override
    {
        List.Add(TProgramStepAction(7, &On, 0, 0x9999));
        List.Add(TProgramStepAction(0, &Off, 0, 0x9999));
        List.Add(TProgramStepAction(7, &Other, 0, 0x9999));
    }
};

TEST_F(ProgramStepActionListTest, LooksUpTheFirstActionWithTheNumber)
{
    EXPECT_EQ(List.GetActionMapByNumber(7), &On);
    EXPECT_EQ(List.GetActionMapByNumber(0), &Off);
    EXPECT_TRUE(List.ContainsActionNumber(0));
    EXPECT_TRUE(List.ContainsActionNumber(7));
}

TEST_F(ProgramStepActionListTest, MissingNumberRaisesAndIsNotContained)
{
    for (int number : {1, -1, 256}) {
        EXPECT_FALSE(List.ContainsActionNumber(number));
        try {
            List.GetActionMapByNumber(number);
            ADD_FAILURE() << "no exception for " << number;
        } catch (const Exception& e) {
            // The message carries the number as asked for, also when it is negative or above 255.
            EXPECT_EQ(e.Message(), "TProgramStepActionList does not contain Action with Id " + QString::number(number));
        }
    }
}

} // namespace
