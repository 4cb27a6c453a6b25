#include "forms/common/WaitDialogs.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/DomastraBus.h"
#include "Quorix/IO/TcpBus.h"
#include "support/LoopBus.h"
#include "support/Screenshots.h"
#include "support/StreamPeer.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace Quorix;

TEST(WaitSteps, StepsTicksAndLongWaits)
{
    struct
    {
        int Seconds, Step, Ticks;
    } const cases[] = {
        {10, 2, 50}, {8, 3, 34}, {5, 5, 20}, {1, 25, 4}, {20, 1, 100},
        {40, 1, 100}, // 0.625 rounds to 1
        {60, 0, 240}, // 0.41 rounds to 0: the bar follows the ticks and still closes
        {0, 100, 1},  {-3, 100, 1},
    };
    for (const auto& c : cases) {
        const TWaitSteps steps = WaitSteps(c.Seconds);
        EXPECT_EQ(steps.Step, c.Step) << c.Seconds;
        EXPECT_EQ(steps.Ticks, c.Ticks) << c.Seconds;
        EXPECT_EQ(WaitPosition(steps, steps.Ticks), 100) << c.Seconds;
        EXPECT_LT(WaitPosition(steps, steps.Ticks - 1), 100) << c.Seconds;
    }
}

TEST(WaitDialogs, TheTimedWaitClosesItselfWhenFull)
{
    TDelayWaitingOperationForm form;
    form.SetDuration(10);
    form.SetOperationText("Erasing all transmitters, please wait.");
    form.SetTickInterval(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(QuorixTest::SaveScreenshot(form, "DelayWaitingOperationForm"));
}

TEST(WaitDialogs, AConnectionThatFailsAtOnceStillClosesWithOk)
{
    QStringList messages;
    SetMessageBoxAnswerer([&messages](QMessageBox& box) {
        messages << box.text();
        return QMessageBox::Ok;
    });
    // A loopback port where nobody listens.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    TBusWrapper wrapper;
    bool error = false;
    TBusLink link;
    link.OnError = [&error](TCustomBus*, TBusError) { error = true; };
    wrapper.RegisterLink(&link);
    auto bus = std::make_unique<TTcpBus>();
    bus->SetHost("127.0.0.1");
    bus->SetPort(port);
    bus->SetSSLOption(TTCPSSL::tcpSSLOff);
    TMakingNetworkConnectionDialog dialog(nullptr, wrapper);
    dialog.AssignBus(std::move(bus));
    // A generous deadline in case the refusal never arrives.
    QTimer::singleShot(30000, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(error);
    EXPECT_TRUE(messages.isEmpty()) << "the main window reports bus errors";
    wrapper.Close();
    wrapper.UnregisterLink(&link);
    SetMessageBoxAnswerer({});
}

namespace {
// A bus whose connection attempt goes on until the test lets it connect.
class TPendingBus : public QuorixTest::TLoopBus
{
public:
    void Arrive() { TLoopBus::Connect(); }

protected:
    void Connect() override {}
};
} // namespace

// Closing the wait would leave the attempt going on unseen: Escape and the close box leave it
// open, and the attempt's outcome still ends it with OK.
TEST(WaitDialogs, EscapeAndTheCloseBoxDoNotEndTheConnectingWait)
{
    TBusWrapper wrapper;
    auto owned = std::make_unique<TPendingBus>();
    TPendingBus* bus = owned.get();
    TMakingNetworkConnectionDialog dialog(nullptr, wrapper);
    dialog.AssignBus(std::move(owned));
    bool stayed = false;
    SetDialogAnswerer([&](QDialog& shown) {
        ASSERT_TRUE(QuorixTest::WaitUntil([&] { return wrapper.BusAssigned(); }, 5000));
        QTest::keyClick(&shown, Qt::Key_Escape);
        shown.close();
        stayed = shown.isVisible();
        bus->Arrive();
        QuorixTest::WaitUntil([&] { return !shown.isVisible(); }, 5000);
    });
    EXPECT_EQ(ExecDialog(dialog), QDialog::Accepted);
    SetDialogAnswerer({});
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(wrapper.Connected());
    wrapper.Close();
}

// The relay server closes the connection before the login: no error is reported, the disconnect
// ends the wait all the same.
TEST(WaitDialogs, ARelayClosedBeforeTheLoginEndsTheConnectingWait)
{
    QuorixTest::TStreamPeer server;
    ASSERT_TRUE(server.IsListening());
    TBusWrapper wrapper;
    auto bus = std::make_unique<TDomastraBus>();
    bus->SetHost("127.0.0.1");
    bus->SetPort(server.Port());
    bool ended = false;
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_TRUE(QuorixTest::WaitUntil([&] { return server.Connections() == 1; }, 5000));
        server.CloseClient();
        ended = QuorixTest::WaitUntil([&] { return !dialog.isVisible(); }, 2000);
    });
    ShowConnectingDialog(nullptr, wrapper, std::move(bus));
    SetDialogAnswerer({});
    EXPECT_TRUE(ended);
    EXPECT_FALSE(wrapper.Connected());
    EXPECT_FALSE(wrapper.IsConnecting());
    wrapper.Close();
}
