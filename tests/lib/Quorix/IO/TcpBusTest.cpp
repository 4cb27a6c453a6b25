/*
 * Drives a TTcpBus over real loopback sockets against test peers and judges each connection by the
 * exact sequence of its callbacks. MakeBus wires those callbacks to append to log and received; a
 * test opens the bus, runs the event loop until log ends in "ioready" or "disconnect", and then
 * compares the lists. The lists belong to the fixture and outlive a bus, so a test that replaces
 * the bus clears log afterwards, when the old one has reported its close. All buses of one test
 * share a pins file in a temporary directory, through which a later bus knows the certificate an
 * earlier one met.
 */
#include "Quorix/IO/TcpBus.h"
#include "support/BusLoss.h"
#include "support/PacketHelpers.h"
#include "support/StreamPeer.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A loopback port whose listen queue is full: a further connection attempt gets no answer.
class TUnansweredPort
{
public:
    // Binds to port 0, so the system picks a free port, and reads the choice back with
    // getsockname. If any of these calls fails, Port() stays 0, which the test has to check before
    // it uses the port.
    TUnansweredPort()
    {
        FListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (bind(FListener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(FListener, 0) != 0
            || getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        FPort = ntohs(address.sin_port);
        // A queue of length 0 holds one connection; the next ones are left waiting.
        for (int i = 0; i < 2; ++i) {
            const int filler = socket(AF_INET, SOCK_STREAM, 0);
            // Non-blocking, because the connection that finds the queue full would otherwise hold
            // up the constructor. The result of connect is dropped for the same reason: an attempt
            // still in progress is expected here.
            fcntl(filler, F_SETFL, O_NONBLOCK);
            (void)::connect(filler, reinterpret_cast<sockaddr*>(&address), size);
            FFillers.push_back(filler);
        }
        // Leaves a moment for the fillers to take up the queue before the test makes its own
        // attempt.
        RunEventLoop(20);
    }
    ~TUnansweredPort()
    {
        for (const int filler : FFillers)
            close(filler);
        close(FListener);
    }
    quint16 Port() const { return FPort; }

private:
    int FListener = -1;
    quint16 FPort = 0;
    // Owned descriptors, held until the destructor closes them together with the listener.
    std::vector<int> FFillers;
};

class TcpBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        bus = MakeBus();
    }
    // The bus reports its close into the log.
    void TearDown() override { bus.reset(); }

    // Time-outs that the test waits for are short; the others leave room for a loaded machine.
    static constexpr int Short = 100;
    static constexpr int Long = 5000;

    // The short TLS detection suits plain peers, which never answer a TLS greeting, so each
    // attempt costs the full wait. Tests with a TLS peer pass Long, so that a slow handshake is
    // not mistaken for a plain endpoint.
    std::unique_ptr<TTcpBus> MakeBus(int sslDetect = Short, int auth = Long)
    {
        auto made = std::make_unique<TTcpBus>();
        made->SetHost("127.0.0.1");
        made->SetCertificatePins(TCertificatePins(PinsFile()));
        TTcpBus::TTimeouts timeouts;
        timeouts.Connect = Long;
        timeouts.SslDetect = sslDetect;
        timeouts.Auth = auth;
        // Well below the 50 that tests later run the event loop for, so that an unwanted reconnect
        // would show within that time.
        timeouts.Reconnect = 10;
        made->SetTimeouts(timeouts);
        // The callbacks capture the fixture, so a bus made here must be destroyed before the
        // fixture's lists are.
        made->OnConnect = [this](TCustomBus*) { log << "connect"; };
        made->OnIoReady = [this](TCustomBus*) { log << "ioready"; };
        made->OnDisconnect = [this](TCustomBus*) { log << "disconnect"; };
        made->OnError = [this](TCustomBus*, TBusError e) { log << QString("error %1").arg(int(e)); };
        made->OnReceive = [this](TCustomBus*, const TPacket& p) { received << p.ToString(); };
        return made;
    }

    QString PinsFile() const { return settingsDir.filePath("pins.ini"); }
    // Opens the file anew on each call, so it shows what was stored and not what the bus
    // remembers. The endpoint comes from the current bus, whose port must already be set.
    QByteArray Pin() const { return TCertificatePins(PinsFile()).Pin(bus->Endpoint()); }
    static QString Error(TBusError e) { return QString("error %1").arg(int(e)); }
    // An error alone does not settle the connection, because a disconnect is still to follow it.
    // Only the last entry counts, so an old one left in log would end the wait at once.
    bool Settled() const { return !log.isEmpty() && (log.last() == "ioready" || log.last() == "disconnect"); }
    // 3 * 5000 leaves room for the connect, TLS detection and authentication time-outs to run one
    // after the other.
    bool Settle() { return WaitUntil([&] { return Settled(); }, 3 * Long); }
    void OpenOn(quint16 port, TTCPSSL option)
    {
        bus->SetPort(port);
        bus->SetSSLOption(option);
        bus->Open();
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<TTcpBus> bus;
    // Declared after bus and therefore destroyed before it. TearDown has to reset the bus first,
    // or its closing report would be appended to a list that is already gone.
    QStringList log;
    QStringList received;
};

} // namespace

TEST_F(TcpBusTest, DefaultsArePort8445AndSendDelay30)
{
    // Built without MakeBus, which sets its own time-outs, so that the defaults of the class show:
    // 2000 for TLS detection, for example, where the fixture uses 100.
    const TTcpBus fresh;
    EXPECT_EQ(fresh.Port(), 8445);
    EXPECT_EQ(fresh.SendDelay(), 30);
    EXPECT_EQ(fresh.ConnectionMethod(), TConnectionMethod::cnNetwork);
    EXPECT_EQ(TTcpBus(TConnectionMethod::cnNetworkQuorix).ConnectionMethod(), TConnectionMethod::cnNetworkQuorix);
    EXPECT_EQ(fresh.Timeouts().SslDetect, 2000);
    EXPECT_EQ(fresh.Timeouts().Auth, 5000);
    EXPECT_EQ(fresh.Timeouts().Reconnect, 200);
    EXPECT_FALSE(fresh.Connected());
}

TEST_F(TcpBusTest, APlainEndpointIsReachedWithoutTlsAfterTheTlsAttempt)
{
    TStreamPeer peer;
    ASSERT_TRUE(peer.IsListening());
    for (const TTCPSSL option : {TTCPSSL::tcpSSLOff, TTCPSSL::tcpSSLAuto}) {
        bus = MakeBus();
        log.clear();
        OpenOn(peer.Port(), option);
        ASSERT_TRUE(Settle()) << log.join(",").toStdString();
        // The TLS attempt ended silently; the plain retry connected.
        EXPECT_EQ(log, QStringList({"connect", "ioready"}));
        EXPECT_TRUE(bus->Connected());
        EXPECT_TRUE(Pin().isEmpty());

        // Replaces the default delay of 30, so the frame does not have to wait for it.
        bus->SetSendDelay(0);
        const TPacket frame = Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});
        bus->Send(frame);
        // Waits for at least a frame's worth of bytes; the comparison that follows then also
        // catches surplus bytes, such as a remainder of the TLS attempt.
        ASSERT_TRUE(WaitUntil([&] { return peer.Received().size() >= frame.Size(); }, 2000));
        EXPECT_EQ(peer.Received(), WireBytes(frame));

        const TPacket answer = Frame(TPriority::yqLow, 0x21, {0xFB, 0x01, 0x00});
        peer.Write(WireBytes(answer));
        ASSERT_TRUE(WaitUntil([&] { return received.size() == 1; }, 2000));
        // Takes the packet out, because the next round of the loop again waits for exactly one
        // entry in received.
        EXPECT_EQ(received.takeFirst(), answer.ToString());

        // Closed by the endpoint without an error: reported as the server's close, then the disconnect.
        peer.CloseClient();
        ASSERT_TRUE(WaitUntil([&] { return log.last() == "disconnect"; }, 2000));
        EXPECT_EQ(log, QStringList({"connect", "ioready", Error(TBusError::beConnectionClosed), "disconnect"}));
        EXPECT_FALSE(bus->Connected());
    }
}

TEST_F(TcpBusTest, ATrustedTlsEndpointCarriesFramesBothWaysAndIsPinned)
{
    const auto certificate = TTestCertificate::Make();
    TStreamPeer peer(certificate);
    ASSERT_TRUE(peer.IsListening());
    bus = MakeBus(Long);
    log.clear();
    // The port is set before OpenOn does it again, because the pin below is stored under the bus's
    // endpoint.
    bus->SetPort(peer.Port());
    // A pin of another certificate does not stand against one that is trusted.
    TCertificatePins(PinsFile()).SetPin(bus->Endpoint(), "00ff");
    // Makes the peer's certificate a trusted one; without this it would be an unknown certificate
    // that disagrees with the stored pin.
    bus->AddCaCertificates({certificate.Certificate});
    OpenOn(peer.Port(), TTCPSSL::tcpSSLOn);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
    // The pin is the SHA-256 digest of the certificate in hex, and it has replaced the "00ff"
    // stored above.
    EXPECT_EQ(Pin(), certificate.Certificate.digest(QCryptographicHash::Sha256).toHex());

    bus->SetSendDelay(0);
    const TPacket frame = Frame(TPriority::yqLow, 0x10, {0xFD, 0x00, 0x20});
    bus->Send(frame);
    ASSERT_TRUE(WaitUntil([&] { return peer.Received().size() >= frame.Size(); }, 2000));
    EXPECT_EQ(peer.Received(), WireBytes(frame));
    peer.Write(WireBytes(frame));
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 1; }, 2000));
    EXPECT_EQ(received.first(), frame.ToString());

    // Drops the entries of the connection phase, so that the checks below see only what Close
    // reports.
    log.clear();
    // Closed by the user: no error.
    bus->Close();
    EXPECT_FALSE(bus->Connected());
    EXPECT_EQ(log.filter("error"), QStringList());
    EXPECT_EQ(log.last(), "disconnect");
}

TEST_F(TcpBusTest, TlsWantedOrNotIsReportedWhenTheEndpointDisagrees)
{
    const auto certificate = TTestCertificate::Make();
    TStreamPeer tlsPeer(certificate);
    TStreamPeer plainPeer;
    const struct
    {
        TStreamPeer* peer;
        // Long for the TLS peer, so that its answer is not missed on a loaded machine; Short for
        // the plain peer, where the wait can only run out.
        int sslDetect;
        TTCPSSL option;
        TBusError error;
    } cases[] = {
        // A TLS endpoint where plain TCP was expected.
        {&tlsPeer, Long, TTCPSSL::tcpSSLOff, TBusError::beSslRequired},
        // A plain endpoint where TLS is required.
        {&plainPeer, Short, TTCPSSL::tcpSSLOn, TBusError::beSslFailed},
    };
    for (const auto& c : cases) {
        bus = MakeBus(c.sslDetect);
        log.clear();
        bus->AddCaCertificates({certificate.Certificate});
        OpenOn(c.peer->Port(), c.option);
        ASSERT_TRUE(Settle());
        // Settle returns at the first disconnect. Running on for 50, against a reconnect delay of
        // 10, lets a second attempt or a repeated report reach log before it is compared.
        RunEventLoop(50);
        EXPECT_EQ(log, QStringList({Error(c.error), "disconnect"})) << int(c.option);
        EXPECT_FALSE(bus->Connected());
    }
    // No plain retry after the failed TLS attempt.
    EXPECT_EQ(plainPeer.Connections(), 1);
}

TEST_F(TcpBusTest, AnEndpointMetOnceKeepsItsCertificateAndItsTls)
{
    const auto first = TTestCertificate::Make();
    auto peer = std::make_unique<TStreamPeer>(first);
    ASSERT_TRUE(peer->IsListening());
    // Kept because a plain peer later has to listen on this same port: pins are stored per
    // endpoint.
    const quint16 port = peer->Port();

    // First contact: the unknown certificate is trusted and pinned.
    bus = MakeBus(Long);
    log.clear();
    OpenOn(port, TTCPSSL::tcpSSLAuto);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
    EXPECT_EQ(Pin(), first.Certificate.digest(QCryptographicHash::Sha256).toHex());
    bus->Close();

    // The same certificate again connects.
    bus = MakeBus(Long);
    log.clear();
    OpenOn(port, TTCPSSL::tcpSSLAuto);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
    bus->Close();

    // Another certificate at the same endpoint is refused, for any option, without a plain retry.
    peer->SetCertificate(TTestCertificate::Make());
    for (const TTCPSSL option : {TTCPSSL::tcpSSLAuto, TTCPSSL::tcpSSLOn, TTCPSSL::tcpSSLOff}) {
        bus = MakeBus(Long);
        log.clear();
        OpenOn(port, option);
        ASSERT_TRUE(Settle());
        RunEventLoop(50);
        EXPECT_EQ(log, QStringList({Error(TBusError::beSslFailed), "disconnect"})) << int(option);
    }
    // The three refused attempts have not overwritten the pin of the first certificate.
    EXPECT_EQ(Pin(), first.Certificate.digest(QCryptographicHash::Sha256).toHex());

    // The endpoint now speaks plain TCP: it is not taken back to plain TCP silently.
    peer.reset();
    // The old peer is destroyed first to free the port. No certificate makes the new one speak
    // plain TCP.
    peer = std::make_unique<TStreamPeer>(std::nullopt, port);
    ASSERT_TRUE(peer->IsListening());
    // Back to the short detection, since this peer will not answer the TLS greeting.
    bus = MakeBus();
    log.clear();
    OpenOn(port, TTCPSSL::tcpSSLAuto);
    ASSERT_TRUE(Settle());
    RunEventLoop(50);
    EXPECT_EQ(log, QStringList({Error(TBusError::beSslFailed), "disconnect"}));
    // The new peer counts from zero: one connection is the TLS attempt, and a plain retry would
    // make it two.
    EXPECT_EQ(peer->Connections(), 1);
}

TEST_F(TcpBusTest, TheKeyGoesOutFirstAndTheFirstDataConfirmsIt)
{
    TStreamPeer peer;
    const TPacket answer = Frame(TPriority::yqHigh, 0x30, {0x00, 0x01});
    // The peer answers only when it has exactly the key's bytes, so the arrival of the answer
    // proves that nothing was sent before or after it.
    peer.OnData = [&](TStreamPeer& p) {
        if (p.Received() == "s\xE9same")
            p.Write(WireBytes(answer));
    };
    // The hex escape ends at the "s", which is no hex digit. A key whose next letter lies between
    // a and f would need the literal split there.
    bus->SetAuth(QString::fromLatin1("s\xE9same"));
    EXPECT_EQ(bus->Auth(), QString::fromLatin1("s\xE9same"));
    OpenOn(peer.Port(), TTCPSSL::tcpSSLOff);
    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }, 3000)) << log.join(",").toStdString();
    // The key in the single-byte code page, no length, terminator or line end.
    EXPECT_EQ(peer.Received(), QByteArray("s\xE9same"));
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
    EXPECT_EQ(received, QStringList{answer.ToString()});
    // The euro sign has no code in Latin-1, so such a key is refused when it is set instead of
    // being sent altered.
    EXPECT_THROW(bus->SetAuth(QString::fromUtf8("\u20AC")), Exception);
}

TEST_F(TcpBusTest, AKeyThatIsNotConfirmedFailsTheConnectionOnce)
{
    TStreamPeer silent;
    TStreamPeer closing;
    // Hangs up as soon as data arrives, while the silent peer lets the authentication time-out run
    // out. Both must end in the same error, and without a "connect", since the key was never
    // confirmed.
    closing.OnData = [](TStreamPeer& p) { p.CloseClient(); };
    for (TStreamPeer* peer : {&silent, &closing}) {
        // Both waits are short because the silent peer uses up each of them: first TLS detection,
        // then authentication.
        bus = MakeBus(Short, Short);
        log.clear();
        bus->SetAuth("key");
        OpenOn(peer->Port(), TTCPSSL::tcpSSLOff);
        ASSERT_TRUE(Settle());
        RunEventLoop(50);
        EXPECT_EQ(log, QStringList({Error(TBusError::beAuthenticationFailed), "disconnect"}));
        EXPECT_EQ(peer->Received(), "key");
        EXPECT_FALSE(bus->Connected());
    }
}

// Whatever the key or TLS option, a refused connection says that the endpoint could not be reached.
TEST_F(TcpBusTest, ARefusedConnectionIsNeverReportedAsConnectedNorAsAnotherFailure)
{
    // Filled from a server that listens only inside the block below. Once it is destroyed, nothing
    // listens on that port and connections to it are refused.
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    for (const QString& key : {QString(), QString("key")}) {
        for (const TTCPSSL option : {TTCPSSL::tcpSSLOff, TTCPSSL::tcpSSLOn, TTCPSSL::tcpSSLAuto}) {
            bus = MakeBus();
            log.clear();
            bus->SetAuth(key);
            OpenOn(port, option);
            ASSERT_TRUE(Settle());
            RunEventLoop(50);
            EXPECT_EQ(log, QStringList({Error(TBusError::beCannotFindEndpoint), "disconnect"}))
                << key.toStdString() << int(option);
            EXPECT_FALSE(bus->Connected());
        }
    }
}

TEST_F(TcpBusTest, AConnectionThatIsNotAnsweredTimesOutOnce)
{
    TUnansweredPort unanswered;
    // Port 0 means that the helper could not set up its listener, and the rest would then test
    // nothing.
    ASSERT_NE(unanswered.Port(), 0);
    // The TLS time-out is shorter than the connect time-out, but only counts once TCP is up.
    TTcpBus::TTimeouts timeouts = bus->Timeouts();
    // 300 against 100 for TLS detection: a detection clock that started before TCP was up would
    // run out first.
    timeouts.Connect = 3 * Short;
    bus->SetTimeouts(timeouts);
    OpenOn(unanswered.Port(), TTCPSSL::tcpSSLAuto);
    ASSERT_TRUE(Settle());
    RunEventLoop(50);
    EXPECT_EQ(log, QStringList({Error(TBusError::beCannotFindEndpoint), "disconnect"}));
}

// A gateway that reboots during a scan: the requests still waiting are freed unsent, and the
// one on its way to the UI thread raises nothing; the server's close is the only report.
TEST_F(TcpBusTest, APeerGoneWhileScanRequestsWaitFreesThemAndRaisesNothing)
{
    TStreamPeer peer;
    OpenOn(peer.Port(), TTCPSSL::tcpSSLOff);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(bus->Connected());
    // The first callback cuts the connection; the second tells the helper when the bus has
    // reported the loss.
    const TBusLoss loss = LoseBusDuringScan(*bus, [&] { peer.CloseClient(); }, [&] { return log.contains("disconnect"); });
    EXPECT_TRUE(loss.Reported);
    EXPECT_TRUE(loss.Failures.isEmpty()) << loss.Failures.join(", ").toStdString();
    EXPECT_EQ(loss.QueuedAtEnd, 0);
    EXPECT_EQ(loss.SentAfterEnd, 0);
    // Compares the first four entries only; what may follow them is not judged here.
    EXPECT_EQ(log.mid(0, 4), QStringList({"connect", "ioready", Error(TBusError::beConnectionClosed), "disconnect"}));
}

TEST_F(TcpBusTest, ManyFramesArrivingAtOnceAreDeliveredWhole)
{
    TStreamPeer peer;
    OpenOn(peer.Port(), TTCPSSL::tcpSSLOff);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(bus->Connected());
    // 3000 bytes and more, so frames straddle the 1024-byte reads.
    QByteArray bytes;
    QStringList expected;
    for (int i = 0; bytes.size() < 3000; ++i) {
        // The counter goes into two places of the frame, so that neighbouring frames differ and a
        // lost, swapped or wrongly joined one changes the list.
        const TPacket frame = Frame(TPriority::yqLow, uint8_t(i), {0xFE, uint8_t(i), 1, 2, 3, 4, 5, 6});
        bytes += WireBytes(frame);
        expected << frame.ToString();
    }
    peer.Write(bytes);
    ASSERT_TRUE(WaitUntil([&] { return received.size() == expected.size(); }, 3000));
    EXPECT_EQ(received, expected);
}

TEST(CertificatePins, AreKeptPerEndpointInTheSettingsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pins.ini");
    TCertificatePins pins(file);
    EXPECT_TRUE(pins.Pin("10.0.0.5:8445").isEmpty());
    pins.SetPin("10.0.0.5:8445", "ab12");
    // Same host, other port: the whole endpoint is the key, so this must not replace the pin
    // above.
    pins.SetPin("10.0.0.5:9000", "cd34");
    // Reads through a second object while the first is still alive, so a pin cannot wait for the
    // first one's destructor to be stored.
    const TCertificatePins again(file);
    EXPECT_EQ(again.Pin("10.0.0.5:8445"), "ab12");
    EXPECT_EQ(again.Pin("10.0.0.5:9000"), "cd34");
    EXPECT_TRUE(again.Pin("10.0.0.6:8445").isEmpty());
}
