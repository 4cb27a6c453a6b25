/*
 * Checks each way a modal wait can end and the outcome that Run() reports for it. Run() does not
 * return until the wait is over, so a test has to arrange the ending beforehand: with a
 * single-shot timer that fires while the box is up, or with a state that already ends the wait.
 * The long limit of 60000 keeps the time-out from being mistaken for the event under test.
 */
#include "forms/common/ModalWait.h"

#include "support/LoopBus.h"

#include "Quorix/IO/BusWrapper.h"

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
        // Nothing else is queued here, so the limit is the only thing that can end this wait.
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
        // No cancel caption is set, so the key has to leave the box standing. That is checked
        // before Finish(), which closes the wait in any case and lets Run() return.
        QTest::keyClick(&wait.Dialog(), Qt::Key_Escape);
        EXPECT_TRUE(wait.Dialog().isVisible());
        wait.Finish();
    });
    EXPECT_EQ(wait.Run(60000), TOutcome::Finished);
}

TEST(ModalWait, AWaitThatOffersToCancelEndsByEscapeOrTheTitleBar)
{
    for (const bool escape : {true, false}) {
        TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
        wait.SetCancelCaption(QStringLiteral("&Cancel"));
        EXPECT_TRUE(wait.Dialog().windowFlags() & Qt::WindowCloseButtonHint);
        QTimer::singleShot(20, [&wait, escape] {
            if (escape)
                QTest::keyClick(&wait.Dialog(), Qt::Key_Escape);
            else
                wait.Dialog().close();
        });
        EXPECT_EQ(wait.Run(60000), TOutcome::Cancelled) << escape;
    }
}

TEST(ModalWait, AWaitOnTheBusEndsOnceTheBusIsGone)
{
    TBusWrapper wrapper;
    {
        // Not connected: nothing to wait for.
        TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
        wait.EndWhenDisconnected(wrapper);
        // The wrapper was not opened, so no disconnect will ever be announced; the wait has to
        // look at the present state as well, or it would sit until its limit.
        EXPECT_EQ(wait.Run(60000), TOutcome::BusLost);
    }
    auto owned = std::make_unique<QuorixTest::TLoopBus>();
    // Taken before the pointer is moved into the wrapper, since owned is empty afterwards and the
    // timer still needs the bus to break the connection.
    QuorixTest::TLoopBus* bus = owned.get();
    wrapper.Open(std::move(owned));
    // Without a connection the next wait would report BusLost at once and pass for the wrong
    // reason.
    ASSERT_TRUE(wrapper.Connected());
    {
        TModalWait wait(nullptr, QStringLiteral("Please wait"), QStringLiteral("Waiting"));
        wait.EndWhenDisconnected(wrapper);
        QTimer::singleShot(20, [bus] { bus->Lose(); });
        EXPECT_EQ(wait.Run(60000), TOutcome::BusLost);
    }
    // The wait let go of the wrapper: a later disconnect finds no wait.
    wrapper.Close();
}
