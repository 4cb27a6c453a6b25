// The connecting commands of the main window through their real windows, against real peers on
// loopback: the simulated bus over TCP and over a pseudo-terminal, a TLS server, a beacon answerer.
#include "forms/connect/AuthorizationKeyForm.h"
#include "forms/connect/ConnectFixture.h"
#include "forms/main/MainTexts.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxProj/Project.h"

#include "Quorix/IO/BusWrapper.h"

#include "support/PacketHelpers.h"
#include "support/SimulatedPtyBus.h"
#include "support/SimulatedTcpBus.h"
#include "support/StreamPeer.h"
#include "support/TestCertificate.h"
#include "support/UdpResponder.h"

#include <QAction>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class ConnectingTest : public ConnectFixture
{
protected:
    std::unique_ptr<TMainForm> FormWithProject(int networkPort = 0)
    {
        auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", networkPort)});
        form->UpdateActionStates();
        return form;
    }
    static void Run(TMainForm& form, TCommandId command)
    {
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
    static bool WaitOnline(const TMainForm& form, bool online = true)
    {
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
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnNetwork);
    EXPECT_EQ(Settings.TcpPort(), bus.Port());
    EXPECT_EQ(form->Project().Connection().NetworkPort, bus.Port());
    EXPECT_FALSE(form->Project().Connection().NetworkSSL);
    form->UpdateActionStates();
    EXPECT_FALSE(form->Action(TCommandId::actConnect)->isEnabled());
}

TEST_F(ConnectingTest, TlsPinsTheFirstCertificateAndRefusesAChangedOneWithTheErrorShown)
{
    const TTestCertificate first = TTestCertificate::Make();
    TStreamPeer peer(first);
    ASSERT_TRUE(peer.IsListening());
    const QString endpoint = QString("127.0.0.1:%1").arg(peer.Port());
    auto form = FormWithProject();
    ConnectOverNetwork(*form, peer.Port(), true);
    ASSERT_TRUE(WaitOnline(*form));
    const QByteArray pin = first.Certificate.digest(QCryptographicHash::Sha256).toHex();
    // Kept beside the settings of this run.
    EXPECT_EQ(Settings.CertificatePins().Pin(endpoint), pin);
    form->Disconnect();
    ASSERT_TRUE(WaitOnline(*form, false));
    Messages.clear();

    peer.SetCertificate(TTestCertificate::Make());
    ConnectOverNetwork(*form, peer.Port(), true);
    const QString refused = BusErrorText(TBusError::beSslFailed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages.contains(refused); }, 15000)) << Messages.join('|').toStdString();
    EXPECT_FALSE(form->Project().BusWrapper().Connected());
    EXPECT_EQ(Settings.CertificatePins().Pin(endpoint), pin);
}

TEST_F(ConnectingTest, TheSerialPageReachesTheSimulatedBusOnATypedPort)
{
    TSimulatedPtyBus bus;
    ASSERT_TRUE(bus.IsValid());
    auto form = FormWithProject();
    WhenShown<TConnectionDialog>([&](TConnectionDialog& wizard) {
        Check(wizard, "rbDirectCable", true);
        Click(wizard, "btnNext");
        Find<QComboBox>(wizard, "cbPort")->setEditText(bus.Path());
        Click(wizard, "btnFinish");
    });
    Run(*form, TCommandId::actConnect);
    ASSERT_TRUE(WaitOnline(*form));
    EXPECT_EQ(form->Project().BusWrapper().ConnectionMethod(), TConnectionMethod::cnDirectCable);
    EXPECT_EQ(Settings.SerialPort(), bus.Path());
    form->Disconnect();
}

TEST_F(ConnectingTest, QuickConnectAsksForAMissingKeyAndCancelConnectsWithoutOne)
{
    TSimulatedTcpBus bus;
    auto form = FormWithProject(bus.Port());
    form->Project().Connection().NetworkRequiresAuthentication = true;
    bool asked = false;
    WhenShown<TAuthorizationKeyForm>([&](TAuthorizationKeyForm& prompt) {
        asked = true;
        Click(prompt, "btnCancel");
    });
    Run(*form, TCommandId::actQuickConnect);
    EXPECT_TRUE(asked);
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
    Run(*form, TCommandId::actQuickConnect);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form->Project().BusWrapper().Connected());
}

TEST_F(ConnectingTest, GoToSarnikConnectsToAGatewayFromItsBeaconAndOpensItsPage)
{
    {
        auto form = MakeForm();
        form->Action(TCommandId::actGoToSarnik)->trigger();
        EXPECT_EQ(Messages, QStringList{"To connect to a Sarnik, please open a project first."});
    }
    TSimulatedTcpBus bus;
    TUdpResponder gateway;
    Discovery.SarnikPort = gateway.Port();
    auto form = FormWithProject();
    WhenShown<TConnectionDialog>([&](TConnectionDialog& wizard) {
        EXPECT_EQ(wizard.Page(), TConnectionDialog::cpSarnik);
        EXPECT_FALSE(Shown(wizard, "btnBack"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway.Requests().empty(); }, 5000));
        gateway.Answer({SarnikReply("Hall", bus.Port(), false)});
        auto* list = Find<QTableWidget>(wizard, "lstGateways");
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }, 5000));
        list->selectRow(0);
        Click(wizard, "btnFinish");
    });
    Run(*form, TCommandId::actGoToSarnik);
    ASSERT_TRUE(WaitOnline(*form));
    EXPECT_EQ(form->Project().BusWrapper().ConnectionMethod(), TConnectionMethod::cnNetworkQuorix);
    EXPECT_EQ(Urls.Urls, QList<QUrl>{QUrl("http://127.0.0.1")});
    EXPECT_EQ(form->Project().Connection().NetworkHostname, "Hall");

    // Connected some other way: the question, and No keeps that connection.
    form->Disconnect();
    ASSERT_TRUE(WaitOnline(*form, false));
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
    EXPECT_EQ(Urls.Urls.size(), 1);
}
