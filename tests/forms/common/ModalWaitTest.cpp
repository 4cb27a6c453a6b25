#include "forms/common/ModalWait.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Quorix;

namespace {
using TOutcome = TModalWait::TOutcome;
}

TEST(ModalWait, EndsByTheCallersEventByTheUserOrByItsLimit)
{
    {
        TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
        wait.Finish(); // the answer came before the box was shown
        EXPECT_EQ(wait.Run(60000), TOutcome::Finished);
        EXPECT_FALSE(wait.Dialog().isVisible());
    }
    {
        TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
        QTimer::singleShot(20, [&wait] { wait.Finish(); });
        EXPECT_EQ(wait.Run(60000), TOutcome::Finished);
    }
    {
        TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
        EXPECT_EQ(wait.Run(30), TOutcome::TimedOut);
    }
    {
        TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
        wait.SetCancelCaption(QStringLiteral("&Cancel"));
        QTimer::singleShot(20, [&wait] {
            wait.Dialog().findChild<QPushButton*>(QStringLiteral("ModalWaitCancel"))->click();
        });
        EXPECT_EQ(wait.Run(60000), TOutcome::Cancelled);
    }
}

TEST(ModalWait, EscapeEndsOnlyAWaitThatOffersToCancel)
{
    TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
    QTimer::singleShot(20, [&wait] {
        QTest::keyClick(&wait.Dialog(), Qt::Key_Escape);
        EXPECT_TRUE(wait.Dialog().isVisible());
        wait.Finish();
    });
    EXPECT_EQ(wait.Run(60000), TOutcome::Finished);
}
