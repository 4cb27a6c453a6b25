#include "Quorix/IO/DomastraBus.h"
#include "support/BusLoss.h"
#include "support/PacketHelpers.h"
#include "support/StreamPeer.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <algorithm>
#include <random>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// One relay message; the length may lie about the payload.
QByteArray Message(uint32_t type, const QByteArray& payload = {}, std::optional<uint32_t> length = std::nullopt)
{
    QByteArray message(8, 0);
    qToLittleEndian<quint32>(length.value_or(uint32_t(payload.size())), message.data());
    qToLittleEndian<quint32>(type, message.data() + 4);
    return message + payload;
}

const QByteArray Pong = Message(TDomastraBus::mtPong);

class DomastraBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.IsListening());
        bus = MakeBus();
    }
    // The bus reports its close into the log.
    void TearDown() override { bus.reset(); }

    std::unique_ptr<TDomastraBus> MakeBus()
    {
        auto made = std::make_unique<TDomastraBus>();
        made->SetHost("127.0.0.1");
        made->SetPort(server.Port());
        made->SetUsername("ab");
        made->SetPassword("cd");
        made->SetSendDelay(0);
        made->OnConnect = [this](TCustomBus*) { log << "connect"; };
        made->OnIoReady = [this](TCustomBus*) { log << "ioready"; };
        made->OnDisconnect = [this](TCustomBus*) { log << "disconnect"; };
        made->OnError = [this](TCustomBus*, TBusError e) { log << Error(e); };
        made->OnReceive = [this](TCustomBus*, const TPacket& p) { received << p.ToString(); };
        return made;
    }

    static QString Error(TBusError e) { return QString("error %1").arg(int(e)); }

    // Waits until the server holds `count` more bytes than `from` and returns them.
    QByteArray Await(qsizetype from, qsizetype count)
    {
        if (!WaitUntil([&] { return server.Received().size() >= from + count; }, 2000))
            return server.Received().mid(from);
        return server.Received().mid(from, count);
    }

    // Runs the session up to the relay answer: handshake, credentials, login result.
    void Open()
    {
        const int before = server.Connections();
        bus->Open();
        ASSERT_TRUE(WaitUntil([&] { return server.Connections() > before; }, 2000));
    }
    void LogIn()
    {
        Open();
        ASSERT_EQ(Await(0, 11), QByteArray("QuorixLink\x0F"));
        server.Write(Message(TDomastraBus::mtCredentials));
        ASSERT_EQ(Await(11, 13), QByteArray::fromHex("050000002C000000 6162 FF 6364"));
        server.Write(Message(TDomastraBus::mtLoginResult, "\x01"));
        ASSERT_EQ(Await(24, 8), Message(TDomastraBus::mtRelay));
    }
    void Establish()
    {
        LogIn();
        server.Write(Message(TDomastraBus::mtRelay, "\x01"));
        ASSERT_TRUE(WaitUntil([&] { return log.contains("ioready"); }, 2000));
    }
    // Sends a ping and waits for the pong that shows everything before it was handled.
    bool PingPong()
    {
        const qsizetype from = server.Received().size();
        server.Write(Message(TDomastraBus::mtPing));
        return Await(from, 8) == Pong;
    }

    TStreamPeer server;
    std::unique_ptr<TDomastraBus> bus;
    QStringList log;
    QStringList received;
};

} // namespace

TEST_F(DomastraBusTest, WalksTheSessionFromHandshakeToRelayedFrames)
{
    EXPECT_EQ(bus->SendDelay(), 0);
    EXPECT_EQ(TDomastraBus().SendDelay(), 30);
    EXPECT_EQ(bus->ConnectionMethod(), TConnectionMethod::cnDomastra);
    EXPECT_EQ(bus->Handshake(), "QuorixLink");

    LogIn();
    EXPECT_TRUE(bus->Authenticated());
    EXPECT_TRUE(bus->Connected());
    EXPECT_FALSE(bus->IsConnecting());
    EXPECT_TRUE(log.isEmpty());

    server.Write(Message(TDomastraBus::mtRelay, "\x01"));
    ASSERT_TRUE(WaitUntil([&] { return log.size() == 2; }, 2000));
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
    EXPECT_TRUE(bus->CanRelay());
    const TPacket frame = Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});
    bus->Send(frame);
    EXPECT_EQ(Await(32, 8 + frame.Size()), Message(TDomastraBus::mtBusBytes, WireBytes(frame)));

    // Bus bytes: every message is parsed on its own, an incomplete frame at its end is dropped.
    const TPacket first = Frame(TPriority::yqLow, 0x05, {0xFF, 0x01});
    const TPacket second = Frame(TPriority::yqFirmware, 0x10, {0x60, 1, 2, 3});
    const QByteArray split = WireBytes(second);
    server.Write(Message(TDomastraBus::mtBusBytes, WireBytes(first) + WireBytes(second) + split.left(5)));
    server.Write(Message(TDomastraBus::mtBusBytes, split.mid(5)));
    server.Write(Message(TDomastraBus::mtBusBytes, split));
    ASSERT_TRUE(PingPong());
    EXPECT_EQ(received, QStringList({first.ToString(), second.ToString(), second.ToString()}));

    // Ignored types.
    server.Write(Message(TDomastraBus::mtIgnored28, "whatever") + Message(TDomastraBus::mtIgnored29));
    ASSERT_TRUE(PingPong());
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));

    // Closing an established relay sends the exit and leaves the closing to the server.
    log.clear();
    const qsizetype before = server.Received().size();
    bus->Close();
    EXPECT_EQ(Await(before, 8), Message(TDomastraBus::mtExit));
    RunEventLoop(20);
    EXPECT_TRUE(server.ClientOpen());
    EXPECT_FALSE(bus->Connected());
    server.CloseClient();
    ASSERT_TRUE(WaitUntil([&] { return log.size() == 2; }, 2000));
    EXPECT_EQ(log, QStringList({"disconnect", "disconnect"}));
}

// Frames queued between the login and the relay answer go nowhere: they are not reported as
// sent, though their callbacks run, so that whoever waits for them goes on.
TEST_F(DomastraBusTest, AFrameDroppedBeforeTheRelayAnswerIsNotReportedAsSent)
{
    QStringList sent;
    int callbacks = 0;
    bus->OnSend = [&](TCustomBus*, const TPacket& p) { sent << p.ToString(); };
    const auto callback = [&](TCustomBus*, const TPacket&) { ++callbacks; };
    LogIn();
    const TPacket frame = Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});
    bus->Send(frame, callback);
    ASSERT_TRUE(WaitUntil([&] { return callbacks == 1; }, 2000));
    ASSERT_TRUE(PingPong());
    EXPECT_EQ(server.Received().size(), 32 + 8);
    EXPECT_TRUE(sent.isEmpty());

    server.Write(Message(TDomastraBus::mtRelay, "\x01"));
    ASSERT_TRUE(WaitUntil([&] { return log.contains("ioready"); }, 2000));
    bus->Send(frame, callback);
    ASSERT_TRUE(WaitUntil([&] { return callbacks == 2; }, 2000));
    EXPECT_EQ(sent, QStringList{frame.ToString()});
}

// The gateway server going away during a scan: the requests still waiting are freed unsent, and
// the one on its way to the UI thread raises nothing.
TEST_F(DomastraBusTest, APeerGoneWhileScanRequestsWaitFreesThemAndRaisesNothing)
{
    Establish();
    const TBusLoss loss = LoseBusDuringScan(*bus, [&] { server.CloseClient(); }, [&] { return log.contains("disconnect"); });
    EXPECT_TRUE(loss.Reported);
    EXPECT_TRUE(loss.Failures.isEmpty()) << loss.Failures.join(", ").toStdString();
    EXPECT_EQ(loss.QueuedAtEnd, 0);
    EXPECT_EQ(loss.SentAfterEnd, 0);
}

// The server's "too many connections" ends the session, whenever it comes, as a refused relay
// does: nothing connected or connecting is left, so that the bus can be opened anew.
TEST_F(DomastraBusTest, TooManyConnectionsEndsTheSession)
{
    for (const bool established : {false, true}) {
        bus = MakeBus();
        log.clear();
        if (established)
            Establish();
        else
            Open();
        const qsizetype from = server.Received().size();
        server.Write(Message(TDomastraBus::mtTooManyConnections));
        ASSERT_TRUE(WaitUntil([&] { return log.contains("disconnect"); }, 2000)) << log.join(",").toStdString();
        RunEventLoop(20);
        QStringList expected{Error(TBusError::beMaxConnectionsReached), "disconnect"};
        if (established) {
            expected.prepend("ioready");
            expected.prepend("connect");
            // An established relay is left with an exit.
            EXPECT_EQ(server.Received().mid(from), Message(TDomastraBus::mtExit));
        }
        EXPECT_EQ(log, expected) << established;
        EXPECT_FALSE(bus->Connected());
        EXPECT_FALSE(bus->IsConnecting());
        EXPECT_TRUE(WaitUntil([&] { return !server.ClientOpen(); }, 10000));
    }
}

TEST_F(DomastraBusTest, CutsMessagesHoweverTheyArrive)
{
    Establish();
    // A message split over two reads.
    const QByteArray ping = Message(TDomastraBus::mtPing);
    server.Write(ping.left(5));
    EXPECT_TRUE(WaitUntil([&] { return bus->ReceiveBuffer().FillCount() == 5; }, 2000));
    const qsizetype from = server.Received().size();
    server.Write(ping.mid(5));
    EXPECT_EQ(Await(from, 8), Pong);

    // Two messages in one read, handled in order.
    server.Write(Message(TDomastraBus::mtPing) + Message(TDomastraBus::mtCredentials));
    EXPECT_EQ(Await(from + 8, 8 + 13), Pong + Message(TDomastraBus::mtCredentials, "ab\xFF" "cd"));

    // A payload of 300 bytes is taken whole.
    QByteArray frames;
    int count = 0;
    for (; frames.size() + 14 <= 300; ++count)
        frames += WireBytes(Frame(TPriority::yqLow, uint8_t(count), {0xFE, 1, 2, 3, 4, 5, 6, 7}));
    server.Write(Message(TDomastraBus::mtBusBytes, frames.leftJustified(300, '\0')));
    ASSERT_TRUE(PingPong());
    EXPECT_EQ(received.size(), count);
    EXPECT_EQ(bus->ReceiveBuffer().FillCount(), 0);

    // A whole message of an unknown type: one byte goes, the rest is looked at again.
    server.Write(Message(99));
    EXPECT_TRUE(WaitUntil([&] { return bus->ReceiveBuffer().FillCount() == 7; }, 10000))
        << bus->ReceiveBuffer().FillCount();
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
}

TEST_F(DomastraBusTest, AfterTheServersExitLaterReadsAreIgnored)
{
    Establish();
    const qsizetype from = server.Received().size();
    // The ping behind the exit in the same read is still answered.
    server.Write(Message(TDomastraBus::mtExit) + Message(TDomastraBus::mtPing));
    EXPECT_EQ(Await(from, 8), Pong);
    EXPECT_EQ(log.last(), Error(TBusError::beConnectionClosed));
    server.Write(Message(TDomastraBus::mtPing));
    RunEventLoop(50);
    EXPECT_EQ(server.Received().size(), from + 8);
    server.CloseClient();
    ASSERT_TRUE(WaitUntil([&] { return log.last() == "disconnect"; }, 2000));
    EXPECT_EQ(log.count(Error(TBusError::beConnectionClosed)), 1);
}

TEST_F(DomastraBusTest, RefusalsLeaveTheBusDisconnected)
{
    const struct
    {
        QByteArray login;
        QByteArray relay; // sent after an accepted login
        QStringList expected;
    } cases[] = {
        {QByteArray(1, 0), {}, {"disconnect", Error(TBusError::beAuthenticationFailed)}},
        // A login result without its byte is a refusal.
        {{}, {}, {"disconnect", Error(TBusError::beAuthenticationFailed)}},
        {"\x01", "\x02", {Error(TBusError::beRelayNotAllowed), "disconnect"}},
        {"\x01", QByteArray(1, 0), {Error(TBusError::beRelayNotAllowed), "disconnect"}},
    };
    for (const auto& c : cases) {
        bus = MakeBus();
        log.clear();
        Open();
        ASSERT_EQ(Await(0, 11), QByteArray("QuorixLink\x0F"));
        server.Write(Message(TDomastraBus::mtLoginResult, c.login));
        if (!c.relay.isNull()) {
            ASSERT_EQ(Await(11, 8), Message(TDomastraBus::mtRelay));
            server.Write(Message(TDomastraBus::mtRelay, c.relay));
            // The relay is left with an exit.
            EXPECT_EQ(Await(19, 8), Message(TDomastraBus::mtExit));
        }
        ASSERT_TRUE(WaitUntil([&] { return log.size() == 2; }, 2000)) << log.join(",").toStdString();
        RunEventLoop(20);
        EXPECT_EQ(log, c.expected) << c.login.toHex().toStdString() << " " << c.relay.toHex().toStdString();
        EXPECT_FALSE(bus->Connected());
        EXPECT_FALSE(bus->IsConnecting());
        EXPECT_TRUE(WaitUntil([&] { return !server.ClientOpen(); }, 10000));
    }
}

TEST_F(DomastraBusTest, LengthsThatFitTheBufferAreWaitedFor)
{
    Establish();
    // The largest payload there is room for.
    server.Write(Message(TDomastraBus::mtIgnored28, QByteArray(TDomastraBus::MaxPayload, 'x')));
    ASSERT_TRUE(PingPong());
    // An unknown type with a length that cannot fit is no message: the search moves on.
    server.Write(Message(99, {}, 0xFFFFFFF0u));
    RunEventLoop(50);
    EXPECT_LT(bus->ReceiveBuffer().FillCount(), 8);
    EXPECT_TRUE(bus->Connected());
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
}

// A header of an unknown type, or of a known one with a length that no message has, costs its one
// byte at once: the messages behind it are not held until that many bytes arrived, and the
// connection stays.
TEST_F(DomastraBusTest, JunkCostsNoMoreThanTheBytesItOccupies)
{
    const QByteArray junk[] = {
        Message(99, {}, 1000),
        Message(0x12345678, {}, uint32_t(TDomastraBus::MaxPayload)),
        QByteArray::fromHex("A5 5A 00 01 02 03 7F 3C 9E"),
        QByteArray::fromHex("01 02 03"),
        Message(TDomastraBus::mtBusBytes, "\x0F", 0xFFFFFFFFu),
        Message(TDomastraBus::mtPing, {}, 0x80000000u),
        Message(TDomastraBus::mtCredentials, {}, uint32_t(TDomastraBus::MaxPayload) + 1),
    };
    // Five modules answering a scan, each in its own message.
    QByteArray answers;
    QStringList expected;
    for (uint8_t address = 0x10; address < 0x15; ++address) {
        const TPacket answer = Frame(TPriority::yqLow, address, {0xFF, 0x01, 0x02, 0x03});
        answers += Message(TDomastraBus::mtBusBytes, WireBytes(answer));
        expected << answer.ToString();
    }
    for (const QByteArray& bytes : junk) {
        bus = MakeBus();
        log.clear();
        received.clear();
        Establish();
        server.Write(bytes + answers);
        EXPECT_TRUE(WaitUntil([&] { return received.size() == expected.size(); }, 2000)) << bytes.toHex().toStdString();
        EXPECT_EQ(received, expected) << bytes.toHex().toStdString();
        ASSERT_TRUE(PingPong()) << bytes.toHex().toStdString();
        EXPECT_EQ(bus->ReceiveBuffer().FillCount(), 0);
        EXPECT_TRUE(bus->Connected());
        EXPECT_EQ(log, QStringList({"connect", "ioready"}));
    }
}

// Behind junk the reader meets the next message's length field where it looks for a type: a frame
// of 11, 12 or 14 bytes reads as ping, exit or "too many connections". While resynchronising, such
// a header counts only with the length its type has.
TEST_F(DomastraBusTest, JunkBeforeFramesWhoseLengthIsAKnownTypeKeepsTheSession)
{
    const QByteArray junk[] = {
        // The misread header names 5 bytes, which arrive.
        QByteArray::fromHex("DE AD BE EF 05 00 00 00"),
        // It names more bytes than the buffer holds.
        QByteArray::fromHex("A5 5A 00 01 02 03 7F 3C 9E"),
        QByteArray::fromHex("11 22 33 44 55 66"),
        QByteArray::fromHex("7F"),
    };
    for (const int frameSize : {11, 12, 14}) {
        // Five modules answering a scan, each in its own message.
        QByteArray answers;
        QStringList expected;
        for (uint8_t address = 0x70; address < 0x75; ++address) {
            const TPacket answer = Frame(TPriority::yqLow, address, std::vector<uint8_t>(std::size_t(frameSize - 6), 0xFF));
            ASSERT_EQ(answer.Size(), frameSize);
            answers += Message(TDomastraBus::mtBusBytes, WireBytes(answer));
            expected << answer.ToString();
        }
        for (const QByteArray& bytes : junk) {
            const std::string label = bytes.toHex().toStdString() + " / " + std::to_string(frameSize);
            bus = MakeBus();
            log.clear();
            received.clear();
            Establish();
            const qsizetype sent = server.Received().size();
            server.Write(bytes + answers);
            EXPECT_TRUE(WaitUntil([&] { return received.size() == expected.size(); }, 2000)) << label;
            EXPECT_EQ(received, expected) << label;
            ASSERT_TRUE(PingPong()) << label;
            // Nothing was answered to a misread ping.
            EXPECT_EQ(server.Received().size(), sent + 8) << label;
            EXPECT_TRUE(bus->Connected()) << label;
            EXPECT_EQ(log, QStringList({"connect", "ioready"})) << label;
        }
    }
}

// Junk of any content and length before frames of every length, one run after the other: no
// session ends, nothing is answered to a misreading, and a junk run costs at most the one frame it
// overlaps.
TEST_F(DomastraBusTest, JunkOfAnyContentBeforeFramesOfEveryLengthKeepsTheSession)
{
    std::mt19937 random(20240611);
    const auto randomByte = [&] { return uint8_t(random() & 0xFF); };
    constexpr int FramesPerRun = 2;
    int runs = 0;
    int lost = 0;
    for (int frameSize = 6; frameSize <= MaxPacketSize; ++frameSize) {
        bus = MakeBus();
        log.clear();
        received.clear();
        Establish();
        // A run: the junk, then frames of addresses of their own, each in its own message.
        QByteArray stream;
        QStringList sent;
        std::vector<std::string> labels;
        for (const bool zeros : {false, true}) {
            for (const int junkLength : {1, 2, 3, 4, 5, 6, 7, 8, 16, 32, 64}) {
                QByteArray junk(junkLength, '\0');
                if (!zeros)
                    std::generate(junk.begin(), junk.end(), randomByte);
                stream += junk;
                for (int k = 0; k < FramesPerRun; ++k) {
                    std::vector<uint8_t> data(std::size_t(frameSize - 6));
                    std::generate(data.begin(), data.end(), randomByte);
                    const TPacket frame = Frame(TPriority::yqLow, uint8_t(sent.size()), data);
                    stream += Message(TDomastraBus::mtBusBytes, WireBytes(frame));
                    sent << frame.ToString();
                }
                labels.push_back(std::to_string(junkLength) + (zeros ? " zero" : " random") + " bytes before "
                                 + std::to_string(frameSize) + "-byte frames");
            }
        }
        const qsizetype answered = server.Received().size();
        server.Write(stream);
        ASSERT_TRUE(PingPong()) << frameSize;
        // Nothing but the pong.
        EXPECT_EQ(server.Received().size(), answered + 8) << frameSize;
        for (std::size_t run = 0; run < labels.size(); ++run) {
            int arrived = 0;
            for (int k = 0; k < FramesPerRun; ++k)
                arrived += int(received.count(sent[qsizetype(run * FramesPerRun + k)]));
            EXPECT_LE(FramesPerRun - arrived, 1) << labels[run];
            lost += FramesPerRun - arrived;
        }
        // Nor a frame that was not sent, nor one twice.
        EXPECT_TRUE(std::all_of(received.begin(), received.end(), [&](const QString& f) { return sent.contains(f); }));
        EXPECT_EQ(QStringList(received).removeDuplicates(), 0) << frameSize;
        EXPECT_TRUE(bus->Connected()) << frameSize;
        EXPECT_EQ(log, QStringList({"connect", "ioready"})) << frameSize;
        runs += int(labels.size());
    }
    RecordProperty("JunkRuns", runs);
    RecordProperty("FramesLost", lost);
}

// The end of junk and the length of the next header read as an exit or "too many connections"
// while the rest has not arrived: the message waits for what follows, which shows it a misreading.
// A real one is taken once the server closes.
TEST_F(DomastraBusTest, AControlMessageThatMayBeJunkWaitsForWhatFollows)
{
    for (const int frameSize : {12, 14}) {
        bus = MakeBus();
        bus->SetSettleTime(60000);
        log.clear();
        received.clear();
        Establish();
        const TPacket frame = Frame(TPriority::yqLow, 0x21, std::vector<uint8_t>(std::size_t(frameSize - 6), 0xFF));
        const QByteArray message = Message(TDomastraBus::mtBusBytes, WireBytes(frame));
        server.Write(QByteArray(4, '\0') + message.left(4));
        ASSERT_TRUE(WaitUntil([&] { return bus->ReceiveBuffer().FillCount() == 8 || log.size() > 2; }, 2000));
        server.Write(message.mid(4));
        ASSERT_TRUE(WaitUntil([&] { return received.size() == 1 || log.size() > 2; }, 2000)) << frameSize;
        EXPECT_EQ(received, QStringList{frame.ToString()});
        ASSERT_TRUE(PingPong());
        EXPECT_TRUE(bus->Connected());
        EXPECT_EQ(log, QStringList({"connect", "ioready"}));

        // The 8 bytes of the real exit or "too many connections", alone.
        server.Write(Message(uint32_t(frameSize)));
        ASSERT_TRUE(WaitUntil([&] { return bus->ReceiveBuffer().FillCount() == 8; }, 2000));
        server.CloseClient();
        ASSERT_TRUE(WaitUntil([&] { return log.contains("disconnect"); }, 2000));
        const TBusError reported = frameSize == 12 ? TBusError::beConnectionClosed : TBusError::beMaxConnectionsReached;
        EXPECT_EQ(log.mid(2), QStringList({Error(reported), "disconnect"})) << frameSize;
    }
}

// While the reader resynchronises, an exit or "too many connections" does not end the session by
// itself: the frames behind it still arrive, and the server's own close ends it.
TEST_F(DomastraBusTest, AControlMessageBehindJunkDoesNotEndTheSession)
{
    Establish();
    const TPacket frame = Frame(TPriority::yqLow, 0x22, {0xFF, 0x01, 0x02, 0x03});
    server.Write(QByteArray::fromHex("63") + Message(TDomastraBus::mtTooManyConnections) + Message(TDomastraBus::mtExit)
                 + Message(TDomastraBus::mtBusBytes, WireBytes(frame)));
    ASSERT_TRUE(PingPong());
    EXPECT_EQ(received, QStringList{frame.ToString()});
    EXPECT_TRUE(bus->Connected());
    server.CloseClient();
    ASSERT_TRUE(WaitUntil([&] { return log.contains("disconnect"); }, 2000));
    EXPECT_EQ(log, QStringList({"connect", "ioready", "disconnect"}));
}

TEST_F(DomastraBusTest, ARefusedConnectionSaysTheServerCouldNotBeReached)
{
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    bus->SetPort(port);
    bus->Open();
    EXPECT_TRUE(bus->IsConnecting());
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }, 2000));
    RunEventLoop(20);
    EXPECT_EQ(log, QStringList{Error(TBusError::beCannotFindEndpoint)});
    EXPECT_FALSE(bus->Connected());
    EXPECT_FALSE(bus->IsConnecting());
}

TEST_F(DomastraBusTest, TextsThatDoNotFitTheWireAreRefused)
{
    EXPECT_THROW(bus->SetHandshake(QString(256, 'h')), Exception);
    bus->SetHandshake(QString(255, 'h'));
    EXPECT_EQ(bus->Handshake().size(), 255);
    EXPECT_THROW(bus->SetUsername(QString::fromUtf8("\u0141ukasz")), Exception);
    EXPECT_THROW(bus->SetPassword(QString::fromUtf8("\u20AC")), Exception);

    bus->SetUsername(QString(600, 'u'));
    bus->SetPassword(QString(424, 'p'));
    EXPECT_THROW(bus->Open(), Exception);
    EXPECT_FALSE(bus->IsConnecting());
    bus->SetPassword(QString(423, 'p'));
    bus->Open();
    EXPECT_TRUE(bus->IsConnecting());
}

TEST(ByteBuffer, AppendsShiftsAndDiscardsWhatDoesNotFit)
{
    TByteBuffer buffer;
    EXPECT_EQ(buffer.FillCount(), 0);
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    buffer.Fill(bytes.data(), 5);
    buffer.Fill(bytes.data(), 0);
    buffer.Fill(bytes.data(), -3);
    EXPECT_EQ(buffer.FillCount(), 5);
    buffer.Shift(2);
    ASSERT_EQ(buffer.FillCount(), 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer.Buffer(), buffer.Buffer() + 3), std::vector<uint8_t>({3, 4, 5}));
    buffer.Shift(10);
    EXPECT_EQ(buffer.FillCount(), 0);

    const std::vector<uint8_t> big(TByteBuffer::MaxSize + 1, 7);
    EXPECT_THROW(buffer.Fill(big.data(), TByteBuffer::MaxSize + 1), Exception);
    buffer.Fill(big.data(), TByteBuffer::MaxSize - 1);
    // What would overflow drops everything held before it.
    buffer.Fill(bytes.data(), 2);
    EXPECT_EQ(buffer.FillCount(), 2);
    EXPECT_EQ(buffer.Buffer()[0], 1);
}
