/*
 * Checks the address order, progress reports and ending of a bus scan, first on a loop bus and
 * then end to end over TCP with simulated modules. A scan sends one empty remote request per
 * address, and TScanRecorder hangs a project link on the installation to log what observers hear
 * as short strings. Tests wait for "complete" in that log before they compare it with the written
 * frames. The address notation decides where a whole scan begins, so both fixtures hold a
 * THexadecimalAddresses.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Installation/Scanner.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Utils/Address.h"
#include "support/AddressNotation.h"
#include "support/OnlineInstallation.h"
#include "support/SimulatedInstallation.h"
#include "support/TestModel.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Records what the installation's observers hear of a scan: "start", "21 0/3", "complete".
class TScanRecorder
{
public:
    // The callbacks capture this and the installation keeps the address of FLink, so a recorder
    // must stay where it was built and be destroyed before the installation.
    explicit TScanRecorder(TQuorix& quorix) : FQuorix(quorix)
    {
        FLink.OnScanStart = [this](TProjectLinks*) { Events << "start"; };
        FLink.OnScan = [this](TProjectLinks*, uint8_t addr, int progress, int count) {
            Events << QStringLiteral("%1 %2/%3").arg(addr, 2, 16, QLatin1Char('0')).arg(progress).arg(count).toUpper();
            // Called after the event is logged, so an abort from here puts "complete" behind the
            // progress entry that caused it.
            if (OnProgress)
                OnProgress(progress);
        };
        FLink.OnScanComplete = [this](TProjectLinks*) { Events << "complete"; };
        FQuorix.Links().Add(&FLink);
    }
    ~TScanRecorder() { FQuorix.Links().Remove(&FLink); }

    // Remains true after the first completed scan; clear Events before waiting for another one.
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
    // Declared last so that it is destroyed first, while the installation it unregisters from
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
    // One start, 256 progress entries and one complete.
    EXPECT_EQ(Recorder.Events.size(), 258);
    EXPECT_EQ(Recorder.Events.mid(0, 3), (QStringList{"start", "FE 0/256", "FF 1/256"}));
    // Entry 0 is "start", so entry 255 is the progress report numbered 254.
    EXPECT_EQ(Recorder.Events.mid(255), (QStringList{"FC 254/256", "FD 255/256", "complete"}));
    EXPECT_FALSE(Quorix.Scanner().Active());

    // In decimal notation a whole scan begins at FF instead of FE. An explicit range, as in
    // Scan(0, 2), runs from its first to its last address, both included.
    UseDecimalAddresses = true;
    Online.Bus->Written.clear();
    Quorix.Scan(0, 2);
    EXPECT_EQ(Online.Written(3), (QStringList{"FB 00:", "FB 01:", "FB 02:"}));
    Quorix.Scan();
    // The first three frames belong to the range scan before.
    EXPECT_EQ(Online.Written(6).mid(3), (QStringList{"FB FF:", "FB 00:", "FB 01:"}));
}

TEST_F(Scanner, OneAddress)
{
    Quorix.Scan(0x20);
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 2000));
    EXPECT_EQ(Recorder.Events, (QStringList{"start", "20 0/1", "complete"}));
    EXPECT_EQ(Online.Written(1), QStringList{"FB 20:"});

    // Without this the wait below would end at once on the "complete" of the first scan.
    Recorder.Events.clear();
    Quorix.Scan(0xFF);
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 2000));
    // A scan of 0xFF alone also asks 0xFE, which makes the count 2.
    EXPECT_EQ(Recorder.Events, (QStringList{"start", "FE 0/2", "FF 1/2", "complete"}));
}

TEST_F(Scanner, ARestartIgnoresTheCompletionOfTheEarlierRequest)
{
    Quorix.Scan(0x20);
    Quorix.Scan(0x30); // before the request to 0x20 is written
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Completed(); }, 2000));
    // Leaves time for a late completion of the first request to show up as an extra event.
    RunEventLoop(20);
    // The first request was already handed over and still reaches the bus, but it is not reported,
    // and the restart gives no second "start".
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
    // Aborting during the report for 0x12 does not take back that address's request, so three
    // frames are written.
    EXPECT_EQ(Online.Bus->Written.size(), 3u);
    // With no scan running, an abort reports nothing more.
    Quorix.AbortScan();
    EXPECT_EQ(Recorder.Events.size(), 5);
}

TEST_F(Scanner, WithoutABusTheScanWaitsUntilAborted)
{
    Quorix.BusWrapper().Close();
    // Drops anything logged while closing, so that only this scan's events are compared.
    Recorder.Events.clear();
    Quorix.Scan(0x10, 0x12);
    RunEventLoop(30);
    // Not even "start" is reported while there is no bus, although the scan counts as active.
    EXPECT_TRUE(Recorder.Events.isEmpty());
    EXPECT_TRUE(Quorix.Scanner().Active());
    Quorix.AbortScan();
    // Observers can therefore hear a "complete" that no "start" came before.
    EXPECT_EQ(Recorder.Events, QStringList{"complete"});
    EXPECT_FALSE(Quorix.Scanner().Active());
}

namespace {

// An installation on the simulated bus through a real TCP connection.
class ScanOverTcp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bus.Connect(0));
        Detected.OnModuleDetected = [this](TProjectLinks*, TModule* module, bool isNew) {
            // Upper case is applied before the second argument is filled in, which gives "FE new"
            // and not "FE NEW".
            Events << QStringLiteral("%1 %2").arg(module->MainAddress(), 2, 16, QLatin1Char('0')).toUpper().arg(isNew ? "new" : "known");
        };
        Quorix.Links().Add(&Detected);
    }
    void TearDown() override { Quorix.Links().Remove(&Detected); }

    // Scans the whole bus and waits until count modules answered.
    void ScanUntilDetected(int count)
    {
        // Events outlives a scan; left uncleared, the answers of an earlier scan would satisfy the
        // count.
        Events.clear();
        TScanRecorder recorder(Quorix);
        Quorix.Scan();
        // Both conditions are needed, since the scan can complete while the last answers are still
        // travelling over TCP. A failed assertion leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE(WaitUntil([&] { return recorder.Completed() && Events.size() >= count; }, 20000));
        RunEventLoop(20); // no more answers follow
    }

    THexadecimalAddresses Notation;
    // Only these two types get a model class, which is why the KMQ25 module in the test is not
    // taken.
    TRegisteredModelClass Relays{TModuleType::KMQ08, TestModelClass(TModuleType::KMQ08)};
    TRegisteredModelClass Inputs{TModuleType::KMQ22, TestModelClass(TModuleType::KMQ22)};
    TSimulatedInstallation Bus;
    TQuorix& Quorix = Bus.Installation;
    TProjectLink Detected;
    QStringList Events;
};

} // namespace

TEST_F(ScanOverTcp, FindsExactlyTheModulesOnTheBus)
{
    // The values after the type are address, serial and build, as the table of expected modules
    // below shows.
    Bus.Simulated.Add({TModuleType::KMQ08, 0x20, 0x0102, 0x1234, 0, {}});
    Bus.Simulated.Add({TModuleType::KMQ22, 0xFE, 0x0A0B, 0x0736, 0, {}});
    Bus.Simulated.Add({TModuleType::KMQ08, 0x9A, 0x0304, 0x1234, 0, {}});
    // A module of a type without a model answers too, and is not taken.
    Bus.Simulated.Add({TModuleType::KMQ25, 0x30, 0x0506, 0x1234, 0, {}});
    ScanUntilDetected(3);

    // The smart order asks 0xFE first and the addresses ending in A to F last.
    EXPECT_EQ(Events, (QStringList{"FE new", "20 new", "9A new"}));
    ASSERT_EQ(Quorix.Modules().Count(), 3);
    const struct
    {
        uint8_t Address;
        TModuleType Type;
        int Serial;
        int Build;
    } expected[] = {{0xFE, TModuleType::KMQ22, 0x0A0B, 0x0736},
                    {0x20, TModuleType::KMQ08, 0x0102, 0x1234},
                    {0x9A, TModuleType::KMQ08, 0x0304, 0x1234}};
    // Modules are kept in the order they were detected, not the order they were added to the
    // simulated bus.
    for (int i = 0; i < 3; ++i) {
        const TModule* module = Quorix.Modules().Item(i);
        EXPECT_EQ(module->MainAddress(), expected[i].Address);
        EXPECT_EQ(module->TypeId(), expected[i].Type);
        EXPECT_EQ(module->Serial(), expected[i].Serial);
        EXPECT_EQ(module->Build(), expected[i].Build);
        EXPECT_TRUE(module->Detected());
    }
    // One request per address; the last ones may still be on their way to the simulated bus.
    const auto scanRequests = [&] {
        // Requests that carry data are left out, so only the scan's own empty remote requests
        // count.
        return std::count_if(Bus.Simulated.Requests().begin(), Bus.Simulated.Requests().end(),
                             [](const TPacket& p) { return p.Rtr() && p.DataSize() == 0; });
    };
    EXPECT_TRUE(WaitUntil([&] { return scanRequests() >= 256; }, 5000));
    // The wait above ends at 256 or more; this exact check catches an address asked twice.
    EXPECT_EQ(scanRequests(), 256);

    // A second scan confirms the modules and adds none.
    ScanUntilDetected(3);
    EXPECT_EQ(Events, (QStringList{"FE known", "20 known", "9A known"}));
    EXPECT_EQ(Quorix.Modules().Count(), 3);
}
