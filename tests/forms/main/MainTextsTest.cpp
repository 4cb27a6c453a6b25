/*
 * Checks the logic behind the main window by passing hand-built values straight to its functions
 * and comparing the results. No state is shared between tests, and only the command-line test
 * creates files, in a temporary folder. The traffic meter and quick connect tests each change one
 * object step by step, so the order of their lines matters: a later expectation depends on the
 * calls or assignments before it.
 */
#include "forms/main/MainTexts.h"
#include "forms/main/OldProjectNames.h"
#include "forms/main/QuickConnect.h"
#include "forms/main/TrafficMeter.h"

#include "app/QxProj/ProjectRecords.h"

#include "Quorix/IO/CustomBus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace Quorix;

TEST(MainCaption, ProductVersionModeFileAndChanges)
{
    struct
    {
        TCaptionState State;
        // The last row has a project with an empty path, which must read "Unsaved project"; the
        // asterisk appears only where the final flag is true.
        const char* Caption;
    } const cases[] = {
        {{"QuorixLink", "1.0.0", false, false, "", false}, "QuorixLink 1.0.0"},
        {{"QuorixLink", "1.0.0", true, false, "", false}, "QuorixLink 1.0.0 - Advanced mode"},
        {{"QuorixLink", "1.0.0", false, true, "/p/House.qzp", true}, "QuorixLink 1.0.0 - /p/House.qzp*"},
        {{"QuorixLink", "1.0.0", true, true, "", false}, "QuorixLink 1.0.0 - Advanced mode - Unsaved project"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainCaption(c.State), QString::fromUtf8(c.Caption));
}

TEST(MainBusStatus, TextsByMethodAndState)
{
    TBusStatusTexts t = BusStatusTexts({});
    EXPECT_EQ(t.ConnectionGroup, "Working offline");
    EXPECT_EQ(t.Target, "Working offline");
    EXPECT_TRUE(t.Bus.isEmpty());

    t = BusStatusTexts({true, TConnectionMethod::cnNetwork, "127.0.0.1", "house", "", false, true});
    EXPECT_EQ(t.ConnectionGroup, "Connected");
    EXPECT_EQ(t.Target, "house 127.0.0.1");
    EXPECT_EQ(t.Bus, "Bus Off/Buffer Full");
    // An empty project name must leave no leading space before the address.
    t = BusStatusTexts({true, TConnectionMethod::cnNetworkQuorix, "10.0.0.2", "", "", true, false});
    EXPECT_EQ(t.Target, "10.0.0.2");
    EXPECT_EQ(t.Bus, "Bus Active/Receive Ready");
    // The name "x" is left out for this method, whereas cnNetwork puts it before the address.
    EXPECT_EQ(BusStatusTexts({true, TConnectionMethod::cnDomastra, "relay", "x", "", true, false}).Target, "relay");
    EXPECT_EQ(BusStatusTexts({true, TConnectionMethod::cnDirectCable, "", "", "ttyusb0", true, false}).Target, "TTYUSB0");
    EXPECT_EQ(BusErrorText(TBusError::beConnectionClosedUnexpected),
              "Connection closed unexpectedly, check the connection");
}

TEST(MainScanWarnings, OnceEachAndNoneWhileCreatingAProject)
{
    EXPECT_TRUE(ScanWarnings({false, false, true, false}).Address255);
    // The second flag silences the address 255 warning, yet must leave the collision warning
    // alone, as the last expectation shows.
    EXPECT_FALSE(ScanWarnings({false, true, true, false}).Address255);
    const TScanWarnings creating = ScanWarnings({true, false, true, true});
    EXPECT_FALSE(creating.Address255);
    EXPECT_FALSE(creating.Collisions);
    EXPECT_TRUE(ScanWarnings({false, true, false, true}).Collisions);
}

TEST(MainCommandLine, OnlyOneExistingProjectFileWithTheExactExtension)
{
    QTemporaryDir folder;
    const QString project = folder.filePath("House.qzp");
    const QString upper = folder.filePath("Upper.QZP");
    for (const QString& name : {project, upper}) {
        // Opening for writing creates an empty file, so these cases depend on name and existence,
        // not on project content.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<QString> one{"QuorixLink", project};
    EXPECT_EQ(ProjectFromCommandLine(one), project);
    // Opening a folder named like a project tells the user why it does not open.
    const QString named = folder.filePath("Folder.qzp");
    ASSERT_TRUE(QDir().mkpath(named));
    EXPECT_EQ(ProjectFromCommandLine(std::vector<QString>{"QuorixLink", named}), named);
    const std::vector<QString> cases[] = {
        {"QuorixLink"},
        {"QuorixLink", upper},
        {"QuorixLink", project, project},
        {"QuorixLink", folder.filePath("Missing.qzp")},
        {"QuorixLink", folder.path()},
    };
    // The failure message uses back(), so every row needs at least the program name.
    for (const auto& args : cases)
        EXPECT_TRUE(ProjectFromCommandLine(args).isEmpty()) << args.back().toStdString();
}

TEST(MainTrafficMeter, SumsCapsShiftsAndRestartsAfterTheLogShrinks)
{
    TTrafficMeter meter;
    // With a fixed size of 1000, a tick's result divided by 1000 is the number of log entries it
    // counted.
    const auto size = [](int) { return 1000; };
    EXPECT_EQ(meter.Tick(5, size), 5000);
    // The tick returns the full 5000, but the stored point is capped at 2048.
    EXPECT_EQ(meter.Points().back(), 2048);
    EXPECT_EQ(meter.Tick(6, size), 1000) << "only what came since the last tick";
    // The log was cleared: count from 0 again, never a negative range.
    EXPECT_EQ(meter.Tick(2, size), 2000);
    EXPECT_EQ(meter.Index(), 2);
    // The counts run from 3 to 32, one new entry per tick, so each tick yields 1000, which is
    // under the cap.
    for (int i = 0; i < 30; ++i)
        meter.Tick(2 + i + 1, size);
    EXPECT_EQ(int(meter.Points().size()), TTrafficMeter::PointCount);
    EXPECT_EQ(meter.Points().back(), 1000);
}

TEST(MainImportNames, SectionAndKeysWithoutCase)
{
    const QHash<QString, QString> names = ReadOldProjectNames(
        "[General]\r\n10=Not this\r\n[MODULES]\r\n10=Kitchen\r\n1A=Hall\r\n; comment\r\nbroken line\r\n[Other]\r\n20=No\r\n");
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value("10"), "Kitchen");
    // The file has "1A", and QHash lookup is case-sensitive, so this passes only if keys are
    // stored in lower case.
    EXPECT_EQ(names.value("1a"), "Hall");
    // The explicit length is needed because the data starts with a zero byte, where a plain C
    // string would end and leave nothing to parse.
    EXPECT_TRUE(ReadOldProjectNames(QByteArray("\x00\xFF garbage", 10)).isEmpty());
}

TEST(MainQuickConnect, FirstRuleThatApplies)
{
    TConnection c;
    EXPECT_EQ(ChooseQuickConnect(c, 0).Route, TQuickConnectRoute::qcWizard);
    EXPECT_EQ(ChooseQuickConnect(c, 1).Route, TQuickConnectRoute::qcUsb);
    c.DomastraHost = "relay";
    // The second argument is still 1, so a filled DomastraHost takes precedence over USB;
    // NetworkHost, set next, outranks both.
    EXPECT_EQ(ChooseQuickConnect(c, 1).Route, TQuickConnectRoute::qcGateway);
    c.NetworkHost = "127.0.0.1";
    c.NetworkRequiresAuthentication = true;
    TQuickConnectChoice choice = ChooseQuickConnect(c, 1);
    EXPECT_EQ(choice.Route, TQuickConnectRoute::qcNetwork);
    EXPECT_TRUE(choice.AskKey);
    c.NetworkPassword = "key";
    // The key is asked for only while authentication is required and no password is stored.
    EXPECT_FALSE(ChooseQuickConnect(c, 1).AskKey);
    EXPECT_EQ(BuildQuickConnectBus(ChooseQuickConnect(c, 0), c, "key", nullptr) != nullptr, true);
    // A default choice gives no bus even though c has a network host: the choice decides the
    // route, not the connection data.
    EXPECT_EQ(BuildQuickConnectBus({}, c, "", nullptr), nullptr);
}
