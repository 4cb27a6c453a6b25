/*
 * Checks the rules behind the connection form with tables of cases. A stored method picks a
 * button, a button with a port and the known USB interfaces leads back to a method, and the fields
 * are checked before closing; port numbers and gateway page addresses are covered too. The tests
 * share no state: a loop hands the rows to the rule and compares the results.
 */
#include "forms/connect/ConnectionRules.h"

#include "support/FakeUSBPortSource.h"

#include <gtest/gtest.h>

using namespace Quorix;
using M = TConnectionMethod;
using Ch = TConnectionChoice;

TEST(ConnectionRules, AStoredMethodChecksItsButtonAndEveryCableChecksTheDirectCable)
{
    // Four methods share ccDirectCable, so the choice alone cannot give the stored method back;
    // the next test needs the port and the USB group for that.
    const std::pair<M, Ch> cases[] = {
        {M::cnDirectCable, Ch::ccDirectCable},      {M::cnDirectCableSarnik, Ch::ccDirectCable},
        {M::cnDirectCableQ54, Ch::ccDirectCable},   {M::cnDirectCableQ55, Ch::ccDirectCable},
        {M::cnDomastra, Ch::ccDomastra},            {M::cnNetwork, Ch::ccNetwork},
        {M::cnNetworkQuorix, Ch::ccSarnik},
    };
    for (const auto& [method, choice] : cases)
        EXPECT_EQ(ChoiceOfMethod(method), choice) << int(method);
}

TEST(ConnectionRules, ADirectCableTakesTheMethodOfTheInterfaceOnExactlyThatPort)
{
    // The source is declared first because the group gets its address and must be destroyed before
    // it. Enumerate() runs while nothing is plugged, so the two ports have to reach the group
    // afterwards.
    QuorixTest::FakePortSource source;
    TUSBPnPGroup group(&source);
    group.Enumerate();
    source.Plug("ttyUSB0", 0x0516);
    source.Plug("ttyACM1", 0x0518);
    const struct
    {
        Ch choice;
        QString port;
        // Null leaves no interfaces to look in: ttyUSB0 then gives cnDirectCable instead of
        // cnDirectCableSarnik. So does ttyusb0 with a group, as case counts in a port name.
        const TUSBPnPGroup* usb;
        M method;
    } cases[] = {
        {Ch::ccDirectCable, "ttyUSB0", &group, M::cnDirectCableSarnik},
        {Ch::ccDirectCable, "ttyACM1", &group, M::cnDirectCableQ54},
        {Ch::ccDirectCable, "ttyusb0", &group, M::cnDirectCable},
        {Ch::ccDirectCable, "/dev/pts/7", &group, M::cnDirectCable},
        {Ch::ccDirectCable, "", &group, M::cnDirectCable},
        {Ch::ccDirectCable, "ttyUSB0", nullptr, M::cnDirectCable},
        {Ch::ccDomastra, "ttyUSB0", &group, M::cnDomastra},
        {Ch::ccNetwork, "", nullptr, M::cnNetwork},
        {Ch::ccSarnik, "", nullptr, M::cnNetworkQuorix},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MethodOfChoice(c.choice, c.port, c.usb), c.method) << c.port.toStdString();
}

TEST(ConnectionRules, TheClosingCheckNamesTheFirstEmptyFieldOnly)
{
    const TConnectionFields filled{M::cnDirectCable, "ttyUSB0", "10.0.0.2", "8445", "10.0.0.3", "8764", 1};
    // Works on a copy, so a change does not leak into the next row, and what a row clears is the
    // one cause of its error.
    auto with = [&](M method, auto change) {
        TConnectionFields f = filled;
        f.Method = method;
        change(f);
        return f;
    };
    const auto none = [](TConnectionFields&) {};
    const struct
    {
        TConnectionFields fields;
        bool passed;
        // An empty text does not mean success: cnNetworkQuorix without a selected gateway fails
        // with no message, so Passed is compared on its own.
        QString error;
    } cases[] = {
        {with(M::cnDirectCableQ55, none), true, ""},
        {with(M::cnDirectCable, [](auto& f) { f.SerialPort.clear(); }), false, "Please enter a serial port name"},
        {with(M::cnDirectCableSarnik, [](auto& f) { f.SerialPort.clear(); }), false, "Please enter a serial port name"},
        {with(M::cnDomastra, [](auto& f) { f.DomastraHost.clear(); f.DomastraPort.clear(); }), false,
         "Please enter the IP address of the Domastra Server"},
        {with(M::cnDomastra, [](auto& f) { f.DomastraPort.clear(); }), false,
         "Please enter the port that the Domastra server is listening on (default 8445)"},
        // Only emptiness counts: a blank host or a port that is no number pass here.
        {with(M::cnDomastra, [](auto& f) { f.DomastraHost = " "; f.DomastraPort = "x"; f.SerialPort.clear(); }), true,
         ""},
        {with(M::cnNetwork, [](auto& f) { f.NetworkHost.clear(); }), false, "Please enter the IP address of the server"},
        {with(M::cnNetwork, [](auto& f) { f.NetworkPort.clear(); }), false,
         "Please enter the port that the server is listening on"},
        {with(M::cnNetworkQuorix, [](auto& f) { f.SelectedGateways = 0; }), false, ""},
        {with(M::cnNetworkQuorix, none), true, ""},
    };
    for (const auto& c : cases) {
        const TClosingCheck check = CheckConnectionFields(c.fields);
        EXPECT_EQ(check.Passed, c.passed) << c.error.toStdString();
        EXPECT_EQ(check.Error, c.error);
    }
}

TEST(ConnectionRules, APortIsAWholeNumberFromOneTo65535)
{
    // The text must be a number as a whole: 84a5 gives no port rather than 84.
    const std::pair<QString, std::optional<int>> cases[] = {
        {"8445", 8445}, {"1", 1}, {"65535", 65535}, {"0", std::nullopt}, {"65536", std::nullopt},
        {"-1", std::nullopt}, {"", std::nullopt}, {"84a5", std::nullopt}, {"8445.0", std::nullopt},
    };
    for (const auto& [text, port] : cases)
        EXPECT_EQ(PortNumber(text), port) << text.toStdString();
}

TEST(ConnectionRules, AWebPageIsOnlyEverHttpOnAnAddress)
{
    // An IPv6 address gets brackets, so that its colons are not read as the start of a port. A
    // refused host gives a URL whose text is empty.
    const std::pair<QString, QString> cases[] = {
        {"192.168.1.20", "http://192.168.1.20"},
        {"::1", "http://[::1]"},
        // What a peer could send instead of an address never reaches the browser.
        {"evil.example/x?y", ""},
        {"192.168.1.20/admin", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& [host, page] : cases)
        EXPECT_EQ(GatewayWebPage(host).toString(), page) << host.toStdString();
}
