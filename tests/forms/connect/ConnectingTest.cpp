// The connecting commands of the main window through their real windows, against real peers on
// loopback: the simulated bus over TCP and over a pseudo-terminal, a TLS server, a beacon answerer.
#include "forms/connect/AuthorizationKeyForm.h"
#include "forms/connect/ConnectFixture.h"
#include "forms/main/MainTexts.h"
#include "forms/tasks/ScanProgressDialog.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxProj/Project.h"

#include "Quorix/IO/BusWrapper.h"

#include "support/PacketHelpers.h"
#include "support/PtyPeer.h"
#include "support/SimulatedPtyBus.h"
#include "support/SimulatedTcpBus.h"
#include "support/StreamPeer.h"
#include "support/TestCertificate.h"
#include "support/UdpResponder.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Each test triggers a real command on the main window, answers the dialogs it opens, then waits
// for the link. Dialog handlers are registered before the command is triggered, because the dialog
// is answered before the trigger returns.
class ConnectingTest : public ConnectFixture
{
protected:
    std::unique_ptr<TMainForm> FormWithProject(int networkPort = 0)
    {
        // The port goes into the project file, where quick connect finds it later. The default of
        // 0 stands for a project with no network connection stored, which sends quick connect to
        // the wizard instead.
        auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", networkPort)});
        form->UpdateActionStates();
        return form;
    }
    static void Run(TMainForm& form, TCommandId command)
    {
        // The states are refreshed first, so that the check sees the present connection. A
        // disabled action would ignore the trigger, and the assertion reports that here. It leaves
        // only this helper, not the calling test.
        form.UpdateActionStates();
        ASSERT_TRUE(form.Action(command)->isEnabled());
        form.Action(command)->trigger();
    }
    // Connect, through the network page of the wizard.
    static void ConnectOverNetwork(TMainForm& form, quint16 port, bool tls)
    {
        AnswerWizardOverNetwork(port, tls);
        Run(form, TCommandId::actConnect);
    }
    // Connect, through the serial page of the wizard with the port typed in.
    static void ConnectOverSerial(TMainForm& form, const QString& port)
    {
        WhenShown<TConnectionDialog>([port](TConnectionDialog& wizard) {
            Check(wizard, "rbDirectCable", true);
            Click(wizard, "btnNext");
            // The text is typed, not picked from the list, because a pseudo-terminal is not among
            // the ports the test has plugged in.
            Find<QComboBox>(wizard, "cbPort")->setEditText(port);
            Click(wizard, "btnFinish");
        });
        Run(form, TCommandId::actConnect);
    }
    static bool WaitOnline(const TMainForm& form, bool online = true)
    {
        // Runs the event loop while it polls, for up to 15 seconds, and returns false on a
        // timeout. With online set to false it waits for the link to go down.
        return QTest::qWaitFor([&] { return form.Project().BusWrapper().Connected() == online; }, 15000);
    }
};

} // namespace

TEST_F(ConnectingTest, TheNetworkPageReachesTheSimulatedBusAndBecomesTheDefault)
{
    TSimulatedTcpBus bus;
    ASSERT_TRUE(bus.IsListening());
    auto form = FormWithProject();
    ConnectOverNetwork(*form, bus.Port(), false);
    ASSERT_TRUE(WaitOnline(*form));
    EXPECT_EQ(form->Project().BusWrapper().ConnectionMethod(), TConnectionMethod::cnNetwork);
    EXPECT_TRUE(bus.ClientConnected());
    // The choice is stored twice: in the settings as the default for next time, and in the project
    // as its own connection data.
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnNetwork);
    EXPECT_EQ(Settings.TcpPort(), bus.Port());
    EXPECT_EQ(form->Project().Connection().NetworkPort, bus.Port());
    EXPECT_FALSE(form->Project().Connection().NetworkSSL);
    // Refreshed again, since the last explicit refresh was made before the connection existed.
    form->UpdateActionStates();
    EXPECT_FALSE(form->Action(TCommandId::actConnect)->isEnabled());
}

TEST_F(ConnectingTest, TlsPinsTheFirstCertificateAndRefusesAChangedOneWithTheErrorShown)
{
    const TTestCertificate first = TTestCertificate::Make();
    TStreamPeer peer(first);
    ASSERT_TRUE(peer.IsListening());
    // Pins are looked up by host and port together. The second attempt must therefore reach the
    // same port, which is why the peer is kept and just its certificate is replaced.
    const QString endpoint = QString("127.0.0.1:%1").arg(peer.Port());
    auto form = FormWithProject();
    ConnectOverNetwork(*form, peer.Port(), true);
    ASSERT_TRUE(WaitOnline(*form));
    // The pin is the SHA-256 digest of the certificate as lowercase hex, so 32 bytes become 64
    // characters.
    const QByteArray pin = first.Certificate.digest(QCryptographicHash::Sha256).toHex();
    // Kept beside the settings of this run.
    EXPECT_EQ(Settings.CertificatePins().Pin(endpoint), pin);
    form->Disconnect();
    ASSERT_TRUE(WaitOnline(*form, false));
    // Drops what the first session reported, so the refusal awaited below can come only from the
    // second attempt.
    Messages.clear();

    peer.SetCertificate(TTestCertificate::Make());
    ConnectOverNetwork(*form, peer.Port(), true);
    const QString refused = BusErrorText(TBusError::beSslFailed);
    // Waits for the message and not for the offline state: the link is already down before this
    // attempt, so a wait for that would end at once and prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages.contains(refused); }, 15000)) << Messages.join('|').toStdString();
    EXPECT_FALSE(form->Project().BusWrapper().Connected());
    // The refused certificate must not replace the pin, or a second try with it would be accepted.
    EXPECT_EQ(Settings.CertificatePins().Pin(endpoint), pin);
}

TEST_F(ConnectingTest, TheSerialPageReachesTheSimulatedBusOnATypedPort)
{
    TSimulatedPtyBus bus;
    ASSERT_TRUE(bus.IsValid());
    auto form = FormWithProject();
    ConnectOverSerial(*form, bus.Path());
    ASSERT_TRUE(WaitOnline(*form));
    EXPECT_EQ(form->Project().BusWrapper().ConnectionMethod(), TConnectionMethod::cnDirectCable);
    EXPECT_EQ(Settings.SerialPort(), bus.Path());
    form->Disconnect();
}

// The cable is pulled, with the window idle or in the middle of a scan: the window goes offline as
// after a dropped network session, by itself, in the ribbon, the status bar, the detector page and
// the commands.
TEST_F(ConnectingTest, ALostSerialPortTakesTheWindowOffline)
{
    // Each round gets its own peer and window. The message list belongs to the fixture and is
    // shared by both rounds, so it is cleared at the start.
    for (const bool duringScan : {false, true}) {
        SCOPED_TRACE(duringScan ? "during a scan" : "idle");
        Messages.clear();
        TPtyPeer peer;
        ASSERT_TRUE(peer.IsValid());
        auto form = FormWithProject();
        const auto* group = Find<QGroupBox>(*form, "grpConnection");
        const auto* target = Find<QLabel>(*form, "lblStatusTarget");
        const auto* busState = Find<QLabel>(*form, "lblStatusBus");
        const QWidget* detector = Find(*form, "tabDetector");
        const auto enabled = [&form](TCommandId id) { return form->Action(id)->isEnabled(); };
        // Looks at what the window shows, not at the bus object. No state refresh is called after
        // connecting, so the window has to update these by itself.
        const auto online = [&] {
            return group->title() == "Connected" && detector->isEnabled() && enabled(TCommandId::actScan)
                   && enabled(TCommandId::actDisconnect) && !enabled(TCommandId::actConnect);
        };
        ConnectOverSerial(*form, peer.Path());
        ASSERT_TRUE(WaitUntil(online, 15000)) << group->title().toStdString();

        if (duringScan) {
            // The port vanishes from inside the progress dialog, and not before the peer has
            // received bytes, so the loss falls into a running scan.
            WhenShown<TScanProgressDialog>([&](TScanProgressDialog&) {
                EXPECT_TRUE(WaitUntil([&] { return peer.ReceivedCount() > 0; }, 10000));
                peer.Vanish();
            });
            form->Action(TCommandId::actScan)->trigger();
        } else {
            peer.Vanish();
        }
        // Polled as one condition, because the message, title, page and commands need not change
        // in the same moment.
        const auto offline = [&] {
            return !Messages.isEmpty() && group->title() == "Working offline" && !detector->isEnabled()
                   && enabled(TCommandId::actConnect) && !enabled(TCommandId::actScan);
        };
        ASSERT_TRUE(WaitUntil(offline, 15000)) << group->title().toStdString() << " " << Messages.join('|').toStdString();
        // One loss gives one message, also during a scan, where both the scan and the link are cut
        // off.
        ASSERT_EQ(Messages.size(), 1);
        // Compares the beginning only, which leaves room for details after the error text.
        EXPECT_TRUE(Messages[0].startsWith(BusErrorText(TBusError::beConnectionClosedUnexpected)));
        EXPECT_EQ(target->text(), "Working offline");
        EXPECT_EQ(busState->text(), "");
        EXPECT_TRUE(enabled(TCommandId::actQuickConnect));
        for (TCommandId id : {TCommandId::actDisconnect, TCommandId::actSynchronize, TCommandId::actSetClock})
            EXPECT_FALSE(enabled(id)) << form->Action(id)->text().toStdString();
    }
}

TEST_F(ConnectingTest, QuickConnectAsksForAMissingKeyAndCancelConnectsWithoutOne)
{
    TSimulatedTcpBus bus;
    // A stored port lets quick connect go ahead without the wizard. The flag set next, with no
    // password stored, is what brings up the key prompt.
    auto form = FormWithProject(bus.Port());
    form->Project().Connection().NetworkRequiresAuthentication = true;
    bool asked = false;
    WhenShown<TAuthorizationKeyForm>([&](TAuthorizationKeyForm& prompt) {
        asked = true;
        Click(prompt, "btnCancel");
    });
    Run(*form, TCommandId::actQuickConnect);
    EXPECT_TRUE(asked);
    // Cancelling the prompt does not cancel the connection: it goes on without a key, and the
    // project's password stays empty.
    ASSERT_TRUE(WaitOnline(*form));
    EXPECT_EQ(form->Project().Connection().NetworkPassword, "");
}

TEST_F(ConnectingTest, QuickConnectSendsTheEnteredKeyAndKeepsItWhenAskedTo)
{
    TStreamPeer peer;
    // Any answer confirms the key.
    peer.OnData = [](TStreamPeer& p) { p.Write(WireBytes(Frame(TPriority::yqLow, 0x10, {0xFD, 0x00, 0x20}))); };
    auto form = FormWithProject(peer.Port());
    form->Project().Connection().NetworkRequiresAuthentication = true;
    WhenShown<TAuthorizationKeyForm>([](TAuthorizationKeyForm& prompt) {
        Type(prompt, "edtAuthorizationKey", "door-key");
        Check(prompt, "chkRememberKey", true);
        Click(prompt, "btnOk");
    });
    Run(*form, TCommandId::actQuickConnect);
    ASSERT_TRUE(WaitOnline(*form));
    // The key must be the very first bytes on the stream, ahead of the bus traffic that may follow
    // it.
    EXPECT_TRUE(peer.Received().startsWith("door-key"));
    EXPECT_EQ(form->Project().Connection().NetworkPassword, "door-key");
}

TEST_F(ConnectingTest, QuickConnectWithNothingStoredOpensTheWizard)
{
    auto form = FormWithProject();
    bool shown = false;
    WhenShown<TConnectionDialog>([&](TConnectionDialog& wizard) {
        shown = true;
        Click(wizard, "btnCancel");
    });
    // With port 0 in the project there is nothing to connect to, so the same command opens the
    // wizard. Cancelling that leaves the window offline.
    Run(*form, TCommandId::actQuickConnect);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form->Project().BusWrapper().Connected());
}

TEST_F(ConnectingTest, GoToSarnikConnectsToAGatewayFromItsBeaconAndOpensItsPage)
{
    {
        // This first window has no project, so the command ends with a message. The block destroys
        // it before the real run starts.
        auto form = MakeForm();
        form->Action(TCommandId::actGoToSarnik)->trigger();
        EXPECT_EQ(Messages, QStringList{"To connect to a Sarnik, please open a project first."});
    }
    TSimulatedTcpBus bus;
    TUdpResponder gateway;
    // Set before the window and its wizard are made, so that the beacon goes to the responder's
    // port on loopback.
    Discovery.SarnikPort = gateway.Port();
    auto form = FormWithProject();
    WhenShown<TConnectionDialog>([&](TConnectionDialog& wizard) {
        EXPECT_EQ(wizard.Page(), TConnectionDialog::cpSarnik);
        EXPECT_FALSE(Shown(wizard, "btnBack"));
        // The answer is held back until a request has come in, as a gateway speaks when asked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway.Requests().empty(); }, 5000));
        gateway.Answer({SarnikReply("Hall", bus.Port(), false)});
        auto* list = Find<QTableWidget>(wizard, "lstGateways");
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }, 5000));
        // The finish button is disabled while no row is selected, and a click on a disabled button
        // does nothing.
        list->selectRow(0);
        Click(wizard, "btnFinish");
    });
    Run(*form, TCommandId::actGoToSarnik);
    ASSERT_TRUE(WaitOnline(*form));
    EXPECT_EQ(form->Project().BusWrapper().ConnectionMethod(), TConnectionMethod::cnNetworkQuorix);
    // The page opens at the address the reply came from, without the bus port named in it. The
    // name "Hall" comes from the reply's id.
    EXPECT_EQ(Urls.Urls, QList<QUrl>{QUrl("http://127.0.0.1")});
    EXPECT_EQ(form->Project().Connection().NetworkHostname, "Hall");

    // Connected some other way: the question, and No keeps that connection.
    form->Disconnect();
    ASSERT_TRUE(WaitOnline(*form, false));
    // Same bus and same port as before, but reached through the network page. The method is now
    // cnNetwork instead of cnNetworkQuorix, and that difference raises the question.
    ConnectOverNetwork(*form, bus.Port(), false);
    ASSERT_TRUE(WaitOnline(*form));
    QStringList questions;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        questions << box.text();
        return QMessageBox::No;
    });
    form->Action(TCommandId::actGoToSarnik)->trigger();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("A connection to a Sarnik is required to navigate to it."));
    EXPECT_TRUE(form->Project().BusWrapper().Connected());
    // Still the one page opened by the first run: answering No opens no second one.
    EXPECT_EQ(Urls.Urls.size(), 1);
}
