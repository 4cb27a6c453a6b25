/*
 * Checks that a process killed by a signal leaves a report file, which the next reader takes and
 * thereby removes.
 */
#include "app/QxExceptions/FatalSignals.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>

using namespace Quorix;

TEST(FatalSignals, ASignalLeavesASmallReportThatIsTakenOnce)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("reports/fatal-signal.txt"));
    // The block runs in a child process, so the signal ends that one and the test goes on with the
    // file it left.
    EXPECT_EXIT(
        {
            InstallFatalSignalHandlers(file);
            std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
    // The mask covers the group and other permissions: only the owner may have access.
    EXPECT_EQ(QFile(file).permissions().toInt() & 0x77, 0);
    const QString report = TakeFatalSignalReport(file);
    EXPECT_TRUE(report.startsWith(QStringLiteral("QuorixLink stopped on signal 11 (SIGSEGV)\nversion: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("call stack:\n")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(TakeFatalSignalReport(file).isEmpty());
}
