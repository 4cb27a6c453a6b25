/*
 * Pins the full text of ActionLimitException, in which the module's display name stands inside
 * double quotes.
 */
#include "Quorix/Exceptions.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(ActionLimitException, NamesTheModule)
{
    const ActionLimitException e(QStringLiteral("Hall - KMQ02 (21)"));
    EXPECT_EQ(e.Message(), "The maximum amount of actions in the module \"Hall - KMQ02 (21)\" has been reached, "
                           "no additional actions can be created.");
}
