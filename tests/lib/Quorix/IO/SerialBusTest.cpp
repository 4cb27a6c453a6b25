/*
 * Drives TSerialBus through a pseudo-terminal whose other end the test holds as the peer. The
 * fixture's callbacks write connects, disconnects, errors and received frames into lists, which
 * the tests compare after Open, Send, a vanished port or Close. Received bytes arrive through the
 * event loop, so the tests run it until the expected entry is there. A lost or missing port leaves
 * ShouldStopImmediately set until Close clears it. The last two tests open no port and check the
 * error mapping and the creation from a USB entry.
 */
#include "Quorix/IO/SerialBus.h"
#include "support/BusLoss.h"
#include "Quorix/IO/USBPnPGroup.h"
#include "support/PacketHelpers.h"
#include "support/PtyPeer.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

std::vector<uint8_t> Wire(const TPacket& p)
{
    // Raw is cut at Size, so bytes behind the end of the frame do not enter the comparison.
    return {p.Raw().begin(), p.Raw().begin() + p.Size()};
}

class SerialBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.IsValid());
        bus.SetPort(peer.Path());
        bus.OnConnect = [this](TCustomBus*) { log << "connect"; };
        bus.OnIoReady = [this](TCustomBus*) { log << "ioready"; };
        bus.OnDisconnect = [this](TCustomBus*) { log << "disconnect"; };
        bus.OnError = [this](TCustomBus*, TBusError e) { errors.push_back(e); };
        bus.OnReceive = [this](TCustomBus*, const TPacket& p) { received << p.ToString(); };
    }
    // Members are destroyed in reverse order, log before bus, so a disconnect raised while the bus
    // is destroyed would write into a dead list.
    void TearDown() override { bus.OnDisconnect = nullptr; }

    TPtyPeer peer;
    TSerialBus bus;
    QStringList log;
    std::vector<TBusError> errors;
    QStringList received;
};

} // namespace

TEST_F(SerialBusTest, OpensThePortAt38400Baud8N1WithoutFlowControl)
{
    EXPECT_EQ(bus.SendDelay(), 50);
    EXPECT_EQ(bus.ConnectionMethod(), TConnectionMethod::cnDirectCable);
    bus.Open();
    ASSERT_TRUE(bus.Connected());
    EXPECT_EQ(log, QStringList({"connect", "ioready"}));
    EXPECT_TRUE(errors.empty()); // the pty's missing control lines are no failure
    EXPECT_FALSE(bus.ShouldStopImmediately());

    termios line{};
    // On a pseudo-terminal the master end shows the settings made on the port's end.
    ASSERT_EQ(tcgetattr(peer.MasterFd(), &line), 0);
    EXPECT_EQ(cfgetospeed(&line), speed_t(B38400));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // Software flow control would take the data bytes 0x11 and 0x13 for start and stop signals.
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u);
}

TEST_F(SerialBusTest, WritesFinalizedFramesAndDeliversReceivedOnesWhole)
{
    bus.SetSendDelay(0);
    bus.Open();
    TPacket out;
    out.SetAddress(0x21);
    out.SetDataSize(2);
    out.SetCommand(0x02);
    out.SetData(1, 0x01);
    // The packet is not finalized here, so the start byte, checksum and end byte of the expected
    // frame have to come from Send.
    bus.Send(out);
    const TPacket expected = Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});
    ASSERT_TRUE(WaitUntil([&] { return peer.ReceivedCount() >= 8; }, 2000));
    EXPECT_EQ(peer.Received(), Wire(expected));

    // Garbage, a whole frame, and a frame split over two pieces.
    const TPacket first = Frame(TPriority::yqLow, 0x05, {0xFF, 0x01});
    const TPacket split = Frame(TPriority::yqFirmware, 0x10, {0x60, 1, 2, 3, 4, 5, 6, 7});
    // The garbage ends in two 0F, so the parser meets three in a row and must find that the third
    // one starts the frame.
    std::vector<uint8_t> bytes = Bytes("00 FF 0F 0F");
    for (uint8_t b : Wire(first))
        bytes.push_back(b);
    const auto splitWire = Wire(split);
    // Five of the frame's 14 bytes: the four before the data and the first data byte.
    bytes.insert(bytes.end(), splitWire.begin(), splitWire.begin() + 5);
    peer.Write(bytes);
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 1; }, 2000));
    // Gives a partial frame time to show up if it were delivered.
    RunEventLoop(20);
    EXPECT_EQ(received, QStringList{first.ToString()});
    peer.Write({splitWire.begin() + 5, splitWire.end()});
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 2; }, 2000));
    EXPECT_EQ(received[1], split.ToString());
    EXPECT_TRUE(errors.empty());
}

// The cable is pulled: one error, then the port closes with a disconnect, as a dropped session of
// the other transports ends, so that whoever follows the connection goes offline.
TEST_F(SerialBusTest, AVanishingPortIsReportedOnceAndEndsTheConnection)
{
    bus.Open();
    ASSERT_TRUE(bus.Connected());
    log.clear();
    // Records the error count at the moment of the disconnect, which proves that the error came
    // first.
    bus.OnDisconnect = [this](TCustomBus*) { log << QString("disconnect after %1 error(s)").arg(errors.size()); };
    peer.Vanish();
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }, 2000));
    RunEventLoop(50);
    EXPECT_EQ(errors, std::vector<TBusError>{TBusError::beConnectionClosedUnexpected});
    EXPECT_EQ(log, QStringList{"disconnect after 1 error(s)"});
    EXPECT_TRUE(bus.ShouldStopImmediately());
    EXPECT_FALSE(bus.Connected()); // the dead port is closed, so it stops signalling errors
    TPacket packet = Frame(TPriority::yqHigh, 0x21, {0x02});
    EXPECT_NO_THROW(bus.SendBlocking(packet));

    log.clear();
    // Close after the loss raises another disconnect and clears the stop flag; the count in the
    // text is still 1.
    bus.Close();
    EXPECT_EQ(log, QStringList{"disconnect after 1 error(s)"});
    EXPECT_FALSE(bus.ShouldStopImmediately());
    EXPECT_EQ(errors.size(), 1u);
}

// A cable pulled during a scan: the error stops the sender thread, which writes nothing more and
// raises nothing; the disconnect that follows frees the waiting requests unsent.
TEST_F(SerialBusTest, APortGoneWhileScanRequestsWaitFreesThemAndRaisesNothing)
{
    bus.Open();
    ASSERT_TRUE(bus.Connected());
    // The helper gets the way to lose the bus and the condition for its end, here the disconnect
    // entry, which comes after the error.
    const TBusLoss loss = LoseBusDuringScan(bus, [&] { peer.Vanish(); }, [&] { return log.contains("disconnect"); });
    EXPECT_TRUE(loss.Reported);
    EXPECT_TRUE(loss.Failures.isEmpty()) << loss.Failures.join(", ").toStdString();
    EXPECT_EQ(loss.QueuedAtEnd, 0);
    EXPECT_EQ(loss.SentAfterEnd, 0);
    EXPECT_EQ(errors, std::vector<TBusError>{TBusError::beConnectionClosedUnexpected});
}

TEST_F(SerialBusTest, APortThatDoesNotExistCannotBeFound)
{
    // Named per process: the port's lock file would tell a concurrent run that it is busy.
    bus.SetPort(QString("/dev/quorix-no-such-port-%1").arg(QCoreApplication::applicationPid()));
    bus.Open();
    RunEventLoop(20);
    EXPECT_EQ(errors, std::vector<TBusError>{TBusError::beCannotFindEndpoint});
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(bus.ShouldStopImmediately());
    // The port was never open, yet Close still raises the disconnect and resets the stop flag.
    bus.Close();
    EXPECT_EQ(log, QStringList{"disconnect"});
    EXPECT_FALSE(bus.ShouldStopImmediately());
}

TEST(SerialBus, MapsPortErrorsToBusErrors)
{
    using P = QSerialPort;
    // The open flag decides what a missing device means: before opening, the port could not be
    // found; while open, the connection was lost. NoError maps to no value, so there is nothing to
    // report.
    const struct
    {
        P::SerialPortError error;
        bool open;
        std::optional<TBusError> expected;
    } cases[] = {
        {P::NoError, true, std::nullopt},
        {P::DeviceNotFoundError, false, TBusError::beCannotFindEndpoint},
        {P::DeviceNotFoundError, true, TBusError::beConnectionClosedUnexpected},
        {P::ResourceError, true, TBusError::beConnectionClosedUnexpected},
        {P::ReadError, true, TBusError::beConnectionClosedUnexpected},
        {P::PermissionError, false, TBusError::beUnexpectedError},
        {P::OpenError, false, TBusError::beUnexpectedError},
        {P::WriteError, true, TBusError::beUnexpectedError},
        {P::UnsupportedOperationError, true, TBusError::beUnexpectedError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSerialBus::MapError(c.error, c.open), c.expected) << int(c.error) << " open " << c.open;
}

TEST(SerialBus, IsCreatedFromAUsbInterfaceEntry)
{
    const auto bus = TSerialBus::CreateSerialBus(TUSBConnectionInfo("ttyUSB3", TConnectionMethod::cnDirectCableQ54));
    EXPECT_EQ(bus->ConnectionMethod(), TConnectionMethod::cnDirectCableQ54);
    EXPECT_EQ(bus->Port(), "ttyUSB3");
    // The entry is built from a name and a method; baud rate and send delay are the bus's own
    // defaults.
    EXPECT_EQ(bus->BaudRate(), 38400);
    EXPECT_EQ(bus->SendDelay(), 50);
}
