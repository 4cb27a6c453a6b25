/*
 * Checks which answer TExceptionGroup gives as exceptions are added: a repeat is ignored, and from
 * the fourth exception on a restart is advised, whatever the message.
 */
#include "app/QxExceptions/ExceptionGroup.h"

#include <gtest/gtest.h>

#include <vector>

using Quorix::TExceptionGroup;
using R = Quorix::TExceptionResult;

TEST(ExceptionGroup, RepeatsAreIgnoredAndTheFourthAdvisesARestart)
{
    struct Step
    {
        const char* Message;
        R Result;
    };
    const std::vector<Step> steps{
        {"A", R::exrShowException},  {"A", R::exrIgnoreException}, {"A", R::exrIgnoreException},
        {"A", R::exrAdviseRestart},  {"B", R::exrAdviseRestart},   {"C", R::exrAdviseRestart},
    };
    // One group takes all the steps, as each answer depends on those added before.
    TExceptionGroup group;
    for (const Step& step : steps)
        EXPECT_EQ(group.Add(QString::fromLatin1(step.Message)), step.Result) << group.NumExceptions();

    TExceptionGroup other;
    EXPECT_EQ(other.Add(QStringLiteral("A")), R::exrShowException);
    EXPECT_EQ(other.Add(QStringLiteral("B")), R::exrShowException);
    // This A is shown again because B came in between.
    EXPECT_EQ(other.Add(QStringLiteral("A")), R::exrShowException);
}
