#include "Quorix/IO/Domastra/Discovery.h"
#include "support/UdpResponder.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

TEST(DomastraDiscovery, SendsTheQueryAndTakesOnlySixteenByteAnswers)
{
    const QHostAddress loopback(QHostAddress::LocalHost);
    TUdpResponder server;
    TDomastraDiscovery discovery(loopback, loopback, server.Port());
    std::vector<TDomastraServerNode> found;
    discovery.OnDiscover = [&](const TDomastraServerNode& node) { found.push_back(node); };
    discovery.Refresh();
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() == 1; }, 2000));
    EXPECT_EQ(server.Requests()[0].data(), QByteArray::fromHex("00000000444D0000"));

    QByteArray answer(16, '\xEE');
    answer[8] = 1;
    answer[9] = 2;
    answer[10] = 3;
    answer[11] = char(250);
    server.Answer({answer.left(15), answer + 'x', answer, QByteArray()});
    ASSERT_TRUE(WaitUntil([&] { return !found.empty(); }, 2000));
    EXPECT_EQ(found[0].Host, "127.0.0.1");
    EXPECT_EQ(found[0].Version, "Domastra v1.2.3.250");

    // Late answers are reported too, as often as they come. Answers arrive in order, so had a bad one
    // before counted, this one would be the third.
    server.Answer({answer});
    ASSERT_TRUE(WaitUntil([&] { return found.size() >= 2; }, 2000));
    EXPECT_EQ(found.size(), 2u);
}

TEST(DomastraDiscovery, ASocketThatCannotBeBoundReachesTheCreator)
{
    // 192.0.2.1 is a documentation address that no machine of ours holds.
    EXPECT_THROW(TDomastraDiscovery(QHostAddress("192.0.2.1"), QHostAddress(QHostAddress::LocalHost), 1), Exception);
}
