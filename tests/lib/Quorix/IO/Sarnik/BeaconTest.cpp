/*
 * Runs the beacon search against a UDP responder on the loopback address. Refresh sends a request,
 * the responder answers the senders it has recorded, and OnDiscover gets a node for a reply that
 * passes the checks. Datagrams arrive through the event loop, so the tests set OnDiscover before
 * Refresh, wait for the request before they answer, and then wait for the result. The last test
 * checks the local IPv4 addresses of the machine it runs on.
 */
#include "Quorix/IO/Sarnik/Beacon.h"
#include "support/UdpResponder.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

const QHostAddress Loopback(QHostAddress::LocalHost);

// Takes the fields without braces, so that a test can append to Valid before the object is closed.
QByteArray Reply(const QString& fields)
{
    return QString("{%1}").arg(fields).toLatin1();
}

const QString Valid = R"("message": "Quorix Navigation Guidance", "id": "Hall", "model": "SG-2", )"
                      R"("quorix_port": 8445, "quorix_auth": true)";

} // namespace

TEST(SarnikBeacon, SendsTheRequestAndReportsEveryValidReply)
{
    TUdpResponder gateway;
    TSarnikBeacon beacon(Loopback, Loopback, gateway.Port());
    std::vector<TSarnikServerNode> found;
    beacon.OnDiscover = [&](const TSarnikServerNode& node) { found.push_back(node); };
    beacon.Refresh();
    // The responder learns from the request where to answer, so the request must have arrived
    // first.
    ASSERT_TRUE(WaitUntil([&] { return gateway.Requests().size() == 1; }, 2000));
    EXPECT_EQ(gateway.Requests()[0].data(), QByteArray("Quorix Navigation Request"));

    // Of these twelve datagrams three are reported: the first, the converted one and the last. The
    // port 70000 is a number but does not fit into 16 bits, whose largest value is 65535, and a
    // null id does not count as text.
    gateway.Answer({
        Reply(Valid),
        // Values that convert: texts from numbers, the port from text, the flag from text.
        Reply(R"("message": "Quorix Navigation Guidance", "id": 7, "model": "SG-1", )"
              R"("quorix_port": "9000", "quorix_auth": "false")"),
        // Dropped: the message differs in case, a field is missing or does not convert, not JSON.
        Reply(R"("message": "quorix navigation guidance", "id": "x", "model": "y", "quorix_port": 1, )"
              R"("quorix_auth": false)"),
        Reply(R"("message": "Quorix Navigation Guidance", "id": "x", "model": "y", "quorix_port": 1)"),
        Reply(R"("message": "Quorix Navigation Guidance", "id": "x", "model": "y", "quorix_port": "port", )"
              R"("quorix_auth": false)"),
        Reply(R"("message": "Quorix Navigation Guidance", "id": "x", "model": "y", "quorix_port": 70000, )"
              R"("quorix_auth": false)"),
        Reply(R"("message": "Quorix Navigation Guidance", "id": null, "model": "y", "quorix_port": 1, )"
              R"("quorix_auth": false)"),
        QByteArray("not json"),
        QByteArray("[1, 2]"),
        QByteArray(),
        // A reply larger than a datagram is read cut short, so it is no JSON any more.
        Reply(Valid + QString(", \"pad\": \"%1\"").arg(QString(1100, 'p'))),
        // Answers arrive in order: once this one is in, every reply before it was judged.
        Reply(R"("message": "Quorix Navigation Guidance", "id": "Last", "model": "y", "quorix_port": 1, )"
              R"("quorix_auth": false)"),
    });
    ASSERT_TRUE(WaitUntil([&] { return !found.empty() && found.back().Name == "Last"; }, 2000));
    ASSERT_EQ(found.size(), 3u);
    // The reply carries no address, so the host comes from the datagram's sender.
    EXPECT_EQ(found[0].Host, "127.0.0.1");
    EXPECT_EQ(found[0].Name, "Hall");
    EXPECT_EQ(found[0].Model, "SG-2");
    EXPECT_EQ(found[0].Port, 8445);
    EXPECT_TRUE(found[0].HasAuth);
    EXPECT_EQ(found[1].Name, "7");
    EXPECT_EQ(found[1].Port, 9000);
    // The text "false" has to be read by its content; taken as a non-empty string it would count
    // as true.
    EXPECT_FALSE(found[1].HasAuth);
}

TEST(SarnikMasterBeacon, SendsFromEveryLocalAddress)
{
    TUdpResponder gateway;
    TSarnikMasterBeacon master({Loopback, QHostAddress("127.0.0.2")}, Loopback, gateway.Port());
    std::vector<TSarnikServerNode> found;
    master.OnDiscover = [&](const TSarnikServerNode& node) { found.push_back(node); };
    master.Refresh();
    ASSERT_TRUE(WaitUntil([&] { return gateway.Requests().size() == 2; }, 2000));
    EXPECT_NE(gateway.Requests()[0].senderAddress(), gateway.Requests()[1].senderAddress());
    gateway.Answer({Reply(Valid)});
    // One answer goes to both senders and is reported for both, so the same gateway is found
    // twice.
    ASSERT_TRUE(WaitUntil([&] { return found.size() == 2; }, 2000));
    EXPECT_EQ(found[0].Host, "127.0.0.1");
    EXPECT_EQ(found[1].Host, "127.0.0.1");

    // Without local addresses nothing is sent.
    TSarnikMasterBeacon none(QList<QHostAddress>{}, Loopback, gateway.Port());
    none.Refresh();
    RunEventLoop(50);
    EXPECT_EQ(gateway.Requests().size(), 2u);
}

TEST(LocalAddresses, LeaveOutLoopback)
{
    for (const QHostAddress& address : LocalIPv4Addresses()) {
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
        EXPECT_FALSE(address.isLoopback());
    }
    const QList<QHostAddress> all = LocalIPv4Addresses();
    // A machine without a suitable address gives an empty list, and the first address then falls
    // back to AnyIPv4.
    EXPECT_EQ(FirstLocalIPv4Address(), all.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : all.first());
}
