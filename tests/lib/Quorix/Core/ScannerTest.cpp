/*
 * Runs scans of the bus and checks both sides of them: the requests written to the test bus and
 * the events reported to observers. A recorder hooks a link into the installation and turns each
 * callback into a short string, so the order of events can be compared as a list. Scans advance
 * through the event loop, so a test starts one and then waits for "complete" before looking at the
 * results.
 */
#include "Quorix/Core/Installation.h"
#include "Quorix/Core/ProjectLinks.h"
#include "Quorix/Core/Scanner.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Utils/Address.h"
#include "support/AddressNotation.h"
#include "support/OnlineInstallation.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Records what the installation's observers hear of a scan: "start", "21 0/3", "complete".
class TScanRecorder
{
public:
    explicit TScanRecorder(TQuorix& quorix) : FQuorix(quorix)
    {
        // The callbacks capture this and the installation is given the address of FLink, so a
        // recorder must not be copied or moved while it is registered.
        FLink.OnScanStart = [this](TProjectLinks*) { Events << "start"; };
        FLink.OnScan = [this](TProjectLinks*, uint8_t addr, int progress, int count) {
            Events << QStringLiteral("%1 %2/%3").arg(addr, 2, 16, QLatin1Char('0')).arg(progress).arg(count).toUpper();
            // Called after the event is recorded, so a handler that aborts the scan still finds
            // its own step in the list, ahead of "complete".
            if (OnProgress)
                OnProgress(progress);
        };
        FLink.OnScanComplete = [this](TProjectLinks*) { Events << "complete"; };
        FQuorix.Links().Add(&FLink);
    }
    // Without this the installation would keep a pointer to a destroyed link.
    ~TScanRecorder() { FQuorix.Links().Remove(&FLink); }

    bool Completed() const { return Events.contains("complete"); }

    QStringList Events;
    std::function<void(int progress)> OnProgress;

private:
    TQuorix& FQuorix;
    TProjectLink FLink;
};

class Scanner : public ::testing::Test
{
protected:
    THexadecimalAddresses Notation;
    TOnlineInstallation Online;
    TQuorix& Quorix = Online.Installation;
    // Declared last so that it is destroyed first and can remove its link while the installation
    // still exists.
    TScanRecorder Recorder{Quorix};
};

} // namespace

TEST_F(Scanner, WholeBusInTheNotationsOrderOneRequestPerAddress)
{
    Quorix.Scan();
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 5000));
    ASSERT_EQ(Online.Bus->Written.size(), 256u);
    const QStringList written = Online.Written(256);
    EXPECT_EQ(written.mid(0, 3), (QStringList{"FB FE:", "FB FF:", "FB 00:"}));
    EXPECT_TRUE(Online.Bus->Written[0].Rtr());
    // One start, 256 addresses and one completion. Event n + 1 belongs to progress n, so index 255
    // is progress 254 at address FC, as the scan begins at FE and wraps past FF.
    EXPECT_EQ(Recorder.Events.size(), 258);
    EXPECT_EQ(Recorder.Events.mid(0, 3), (QStringList{"start", "FE 0/256", "FF 1/256"}));
    EXPECT_EQ(Recorder.Events.mid(255), (QStringList{"FC 254/256", "FD 255/256", "complete"}));
    EXPECT_FALSE(Quorix.Scanner().Active());

    // With decimal notation a whole scan begins at FF instead of FE. A scan with explicit limits
    // keeps them, and both limits are included.
    UseDecimalAddresses = true;
    Online.Bus->Written.clear();
    Quorix.Scan(0, 2);
    EXPECT_EQ(Online.Written(3), (QStringList{"FB 00:", "FB 01:", "FB 02:"}));
    Quorix.Scan();
    EXPECT_EQ(Online.Written(6).mid(3), (QStringList{"FB FF:", "FB 00:", "FB 01:"}));
}

TEST_F(Scanner, OneAddress)
{
    Quorix.Scan(0x20);
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 2000));
    EXPECT_EQ(Recorder.Events, (QStringList{"start", "20 0/1", "complete"}));
    EXPECT_EQ(Online.Written(1), QStringList{"FB 20:"});

    Recorder.Events.clear();
    // Asking for FF scans FE as well, so the count is 2.
    Quorix.Scan(0xFF);
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 2000));
    EXPECT_EQ(Recorder.Events, (QStringList{"start", "FE 0/2", "FF 1/2", "complete"}));
}

TEST_F(Scanner, ARestartIgnoresTheCompletionOfTheEarlierRequest)
{
    Quorix.Scan(0x20);
    Quorix.Scan(0x30); // before the request to 0x20 is written
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 2000));
    // Extra time for a late completion of the first request, which would otherwise add events
    // after the check.
    RunEventLoop(20);
    // The request to 20 still goes out, but it yields no progress and no second start.
    EXPECT_EQ(Online.Written(2), (QStringList{"FB 20:", "FB 30:"}));
    EXPECT_EQ(Recorder.Events, (QStringList{"start", "30 0/1", "complete"}));
}

TEST_F(Scanner, AbortCompletesOnceAndStopsTheRequests)
{
    Recorder.OnProgress = [&](int progress) {
        if (progress == 2)
            Quorix.AbortScan();
    };
    Quorix.Scan(0x10, 0x1F);
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 2000));
    RunEventLoop(20);
    EXPECT_EQ(Recorder.Events, (QStringList{"start", "10 0/16", "11 1/16", "12 2/16", "complete"}));
    // Addresses 10, 11 and 12 were requested before the abort at progress 2, and nothing may
    // follow.
    EXPECT_EQ(Online.Bus->Written.size(), 3u);
    // Aborting a finished scan must not report a second completion.
    Quorix.AbortScan();
    EXPECT_EQ(Recorder.Events.size(), 5);
}

TEST_F(Scanner, WithoutABusTheScanWaitsUntilAborted)
{
    Quorix.BusWrapper().Close();
    Recorder.Events.clear();
    Quorix.Scan(0x10, 0x12);
    RunEventLoop(30);
    // The scan is active but has not begun: "start" is held back too, so the abort yields a lone
    // "complete".
    EXPECT_TRUE(Recorder.Events.isEmpty());
    EXPECT_TRUE(Quorix.Scanner().Active());
    Quorix.AbortScan();
    EXPECT_EQ(Recorder.Events, QStringList{"complete"});
    EXPECT_FALSE(Quorix.Scanner().Active());
}
