#include "Quorix/IO/USB.h"
#include "Quorix/IO/USBPnPGroup.h"

#include "support/FakeUSBPortSource.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Quorix;
using QuorixTest::DeviceId;
using QuorixTest::FakePortSource;
using QuorixTest::WaitUntil;

namespace {

QStringList Entries(const TUSBPnPGroup& group)
{
    QStringList entries;
    for (int i = 0; i < group.Count(); ++i)
        entries << QString("%1:%2").arg(group.Item(i).Port()).arg(int(group.Item(i).ConnectionMethod()));
    return entries;
}

// Counts the events of one type that the application delivers.
class TEventCounter : public QObject
{
public:
    TEventCounter(QEvent::Type type, int& count) : FType(type), FCount(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        FCount += event->type() == FType;
        return false;
    }

private:
    QEvent::Type FType;
    int& FCount;
};

} // namespace

TEST(USBPnPGroup, ListsThePortsOfTheWatchedProductsInWatcherOrder)
{
    FakePortSource source;
    source.FPorts = {
        {"ttyUSB0", DeviceId(0x0518)}, {"ttyUSB1", DeviceId(0x0B1B)},
        {"ttyUSB2", DeviceId(0x0516)}, {"ttyUSB3", DeviceId(0x0B1B).toLower()},
        {"ttyUSB4", DeviceId(0x0B1C)}, {"ttyUSB5", DeviceId(0x0517)},
        {"ttyUSB6", DeviceId(0x0B1B, uint16_t(UsbVendorId + 1))}, {"ttyACM0", DeviceId(0x0999)},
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

TEST(USBPnPGroup, EveryHardwareIdCarriesTheVendorIdOfTheBuildSetting)
{
    const QString vendor = QStringLiteral("VID_%1&").arg(QStringLiteral(QUORIX_USB_VENDOR_ID_SETTING).toUpper());
    for (uint16_t product : {0x0B1B, 0x0516, 0x0517, 0x0518, 0x0B1C})
        EXPECT_EQ(TUSBPnPGroup::HardwareId(product), vendor + QString::asprintf("PID_%04X", product));
}

// The system's ports are listed on a worker thread; the watchers hear of a device on the thread
// that owns the source, from the list that rescan found.
TEST(SystemUSBPortSource, RescansOffTheOwnersThreadAndReportsOnIt)
{
    QMutex mutex;
    QList<TUSBSerialPort> present;
    std::atomic<int> listedOnOwner = 0;
    std::atomic<int> listed = 0;
    const QThread* owner = QThread::currentThread();
    TSystemUSBPortSource source([&] {
        listedOnOwner += QThread::currentThread() == owner;
        ++listed;
        QMutexLocker lock(&mutex);
        return present;
    });
    source.SetRescanInterval(10);
    TUSBPnPGroup group(&source);
    group.Enumerate();
    const int enumerated = listed;
    ASSERT_EQ(listedOnOwner, enumerated) << "the list a window asks for is the present one";
    int changes = 0;
    group.OnChange = [&](TUSBPnPGroup*) {
        EXPECT_EQ(QThread::currentThread(), owner);
        ++changes;
    };
    {
        QMutexLocker lock(&mutex);
        present = {{"ttyUSB0", DeviceId(0x0B1B)}, {"ttyUSB1", DeviceId(0x0516)}};
    }
    ASSERT_TRUE(WaitUntil([&] { return group.Count() == 2; }, 10000));
    EXPECT_EQ(Entries(group), QStringList({"ttyUSB0:0", "ttyUSB1:3"}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(listedOnOwner, enumerated) << "every rescan lists on a worker thread";
    {
        QMutexLocker lock(&mutex);
        present.removeFirst();
    }
    ASSERT_TRUE(WaitUntil([&] { return group.Count() == 1; }, 10000));
    EXPECT_EQ(Entries(group), QStringList({"ttyUSB1:3"}));
}

// The worker rescans while the owner's thread is busy elsewhere, and hands it a list only when
// the ports changed: an unchanged rescan gives the owner's thread nothing to do.
TEST(SystemUSBPortSource, HandsTheOwnerOnlyAChangedList)
{
    QMutex mutex;
    QList<TUSBSerialPort> present;
    std::atomic<int> listed = 0;
    const QThread* owner = QThread::currentThread();
    TSystemUSBPortSource source([&] {
        listed += QThread::currentThread() != owner;
        QMutexLocker lock(&mutex);
        return present;
    });
    source.SetRescanInterval(1);
    TUSBPnPGroup group(&source);
    group.Enumerate();
    int changes = 0;
    group.OnChange = [&](TUSBPnPGroup*) { ++changes; };
    // The owner's thread runs no events while it waits here.
    const auto listedAgain = [&](int times) {
        const int target = listed + times;
        const QDeadlineTimer deadline(10000);
        while (listed < target && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return listed >= target;
    };
    QCoreApplication::sendPostedEvents();
    int handed = 0;
    TEventCounter counter(QEvent::MetaCall, handed);
    qApp->installEventFilter(&counter);
    ASSERT_TRUE(listedAgain(3)) << "the rescans wait for the owner's thread";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(handed, 0);
    {
        QMutexLocker lock(&mutex);
        present = {{"ttyUSB0", DeviceId(0x0B1B)}};
    }
    ASSERT_TRUE(listedAgain(3));
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Entries(group), QStringList({"ttyUSB0:0"}));
}

// Watching stops while a rescan is still listing: the stop waits for the listing, and the list it
// found reaches nothing.
TEST(SystemUSBPortSource, StoppedDuringARescan)
{
    std::atomic<bool> started = false;
    std::atomic<bool> release = false;
    const QThread* owner = QThread::currentThread();
    TSystemUSBPortSource source([&] {
        // The first watcher lists the present ports at once, on the owner's thread.
        if (QThread::currentThread() == owner)
            return QList<TUSBSerialPort>();
        started = true;
        while (!release)
            QThread::msleep(1);
        return QList<TUSBSerialPort>{{"ttyUSB0", "USB\\VID_0000&PID_0B1B"}};
    });
    source.SetRescanInterval(1);
    TUSBPnP watcher(source, "VID_0000&PID_0B1B");
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }, 10000));
    std::thread releaser([&] {
        QThread::msleep(20);
        release = true;
    });
    watcher.StopNotifications();
    releaser.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(watcher.Ports().isEmpty());
}

// A list the worker found before the watching stopped arrives after it started again, when the
// port it holds is gone: the watcher never shows that unplugged port, and the next rescans, which
// find the ports as the source knows them, would never correct it.
TEST(SystemUSBPortSource, AListFromBeforeAStopNeverShowsAPortUnpluggedSince)
{
    QMutex mutex;
    QList<TUSBSerialPort> present;
    QSemaphore listedPlugged;
    const QThread* owner = QThread::currentThread();
    TSystemUSBPortSource source([&] {
        QMutexLocker lock(&mutex);
        if (QThread::currentThread() != owner && !present.isEmpty())
            listedPlugged.release();
        return present;
    });
    source.SetRescanInterval(1);
    TUSBPnP watcher(source, "VID_0000&PID_0B1B");
    {
        QMutexLocker lock(&mutex);
        present = {{"ttyUSB0", "USB\\VID_0000&PID_0B1B\\5&1A2B"}};
    }
    // The second listing of the plugged port starts after the first one handed its list over; the
    // owner's thread has not taken it yet.
    ASSERT_TRUE(listedPlugged.tryAcquire(2, 10000));
    watcher.StopNotifications();
    {
        QMutexLocker lock(&mutex);
        present.clear();
    }
    watcher.StartNotifications();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(watcher.Ports(), QStringList{});
    EXPECT_EQ(source.KnownPorts(), QList<TUSBSerialPort>{});
}

namespace {

template <typename T>
concept RescannableFromOutside = requires(T& source) { source.Rescan(); } || requires(T& source) {
    source.PortsFound(QList<TUSBSerialPort>());
};

} // namespace

// Only the worker rescans the system's ports: nobody else can start a rescan beside it.
TEST(SystemUSBPortSource, RescansOnlyOnItsWorker)
{
    EXPECT_FALSE(RescannableFromOutside<TSystemUSBPortSource>);
}
