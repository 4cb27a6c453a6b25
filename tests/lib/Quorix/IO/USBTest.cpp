#include "Quorix/IO/USB.h"
#include "Quorix/IO/USBPnPGroup.h"

#include "support/FakeUSBPortSource.h"

#include <gtest/gtest.h>

using namespace Quorix;
using QuorixTest::FakePortSource;

namespace {

QStringList Entries(const TUSBPnPGroup& group)
{
    QStringList entries;
    for (int i = 0; i < group.Count(); ++i)
        entries << QString("%1:%2").arg(group.Item(i).Port()).arg(int(group.Item(i).ConnectionMethod()));
    return entries;
}

} // namespace

TEST(USBPnPGroup, ListsThePortsOfTheWatchedProductsInWatcherOrder)
{
    FakePortSource source;
    source.FPorts = {
        {"ttyUSB0", "USB\\VID_0000&PID_0518"}, {"ttyUSB1", "USB\\VID_0000&PID_0B1B"},
        {"ttyUSB2", "USB\\VID_0000&PID_0516"}, {"ttyUSB3", "usb\\vid_0000&pid_0b1b"},
        {"ttyUSB4", "USB\\VID_0000&PID_0B1C"}, {"ttyUSB5", "USB\\VID_0000&PID_0517"},
        {"ttyUSB6", "USB\\VID_1234&PID_0B1B"}, {"ttyACM0", "USB\\VID_0000&PID_0999"},
    };
    TUSBPnPGroup group(&source);
    int changes = 0;
    group.OnChange = [&](TUSBPnPGroup* sender) {
        EXPECT_EQ(sender, &group);
        ++changes;
    };
    EXPECT_EQ(group.Count(), 0);
    group.Enumerate();
    EXPECT_EQ(changes, 1);
    // cnDirectCable 0, cnDirectCableSarnik 3, cnDirectCableQ55 6, cnDirectCableQ54 5
    EXPECT_EQ(Entries(group),
              QStringList({"ttyUSB1:0", "ttyUSB3:0", "ttyUSB2:3", "ttyUSB5:6", "ttyUSB0:5", "ttyUSB4:0"}));
}

TEST(USBPnPGroup, FollowsDevicesThatComeAndGoOnceEnumerated)
{
    FakePortSource source;
    TUSBPnPGroup group(&source);
    int changes = 0;
    group.OnChange = [&](TUSBPnPGroup*) { ++changes; };
    source.Plug("ttyUSB0", 0x0B1B);
    EXPECT_EQ(changes, 0); // nothing before the first Enumerate
    EXPECT_EQ(group.Count(), 0);

    group.Enumerate();
    source.Plug("ttyUSB1", 0x0516);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Entries(group), QStringList({"ttyUSB0:0", "ttyUSB1:3"}));
    source.Unplug("ttyUSB0");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Entries(group), QStringList({"ttyUSB1:3"}));

    source.Plug("ttyUSB2", 0x0B1B, 0x1234); // another maker's device
    source.Plug("ttyUSB3", 0x0600);         // another product
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Entries(group), QStringList({"ttyUSB1:3"}));
}

TEST(USBPnP, MatchesItsHardwareIdInAnyCase)
{
    FakePortSource source;
    source.FPorts = {{"ttyUSB0", "USB\\VID_0000&PID_0B1B"}, {"ttyUSB1", "USB\\VID_0000&PID_0516"}};
    TUSBPnP watcher(source, "vid_0000&pid_0b1b");
    int changes = 0;
    watcher.OnChange = [&](TUSBPnP* sender) {
        EXPECT_EQ(sender, &watcher);
        ++changes;
    };
    watcher.Refresh();
    EXPECT_EQ(watcher.Ports(), QStringList{"ttyUSB0"});
    EXPECT_EQ(changes, 1);
    watcher.StopNotifications();
    source.Plug("ttyUSB2", 0x0B1B);
    EXPECT_EQ(changes, 1);
}

TEST(USBPnPGroup, EveryHardwareIdCarriesTheOneVendorId)
{
    const QString vendor = QString::asprintf("VID_%04X&", UsbVendorId);
    for (uint16_t product : {0x0B1B, 0x0516, 0x0517, 0x0518, 0x0B1C})
        EXPECT_EQ(TUSBPnPGroup::HardwareId(product), vendor + QString::asprintf("PID_%04X", product));
}
