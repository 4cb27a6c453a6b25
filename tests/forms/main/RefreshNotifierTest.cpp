#include "forms/main/RefreshNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using namespace Quorix;

TEST(RefreshNotifier, ABurstGivesOneNotificationOneDelayAfterItsFirstSignal)
{
    TRefreshNotifier notifier(200);
    int count = 0;
    qint64 at = 0;
    // Started before the first signal: the notification is never early, so it reads the whole delay.
    QElapsedTimer clock;
    notifier.OnNotify = [&](TRefreshNotifier*) {
        ++count;
        at = clock.elapsed();
    };
    clock.start();
    // The burst lets the event loop run between its signals but takes far less than the delay.
    for (int i = 0; i < 10; ++i) {
        notifier.Signal();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return count > 0; }, 5000));
    // A second notification would come one delay later; none may come in more than that.
    EXPECT_FALSE(QTest::qWaitFor([&] { return count > 1; }, 300));
    EXPECT_EQ(count, 1);
    EXPECT_GE(at, 200);
}

TEST(RefreshNotifier, ASignalDuringTheNotificationGivesOneMore)
{
    TRefreshNotifier notifier(50);
    int count = 0;
    notifier.OnNotify = [&](TRefreshNotifier* sender) {
        if (++count == 1)
            sender->Signal();
    };
    notifier.Signal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count == 2; }, 5000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return count > 2; }, 150));
    EXPECT_EQ(count, 2);
}

TEST(RefreshNotifier, SignalsFromAnotherThreadReachTheUiThreadAndStopEndsThem)
{
    TRefreshNotifier notifier(50);
    int count = 0;
    bool onUiThread = false;
    notifier.OnNotify = [&](TRefreshNotifier*) {
        ++count;
        onUiThread = QThread::currentThread() == qApp->thread();
    };
    QThread* worker = QThread::create([&notifier] {
        for (int i = 0; i < 20; ++i)
            notifier.Signal();
    });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_TRUE(QTest::qWaitFor([&] { return count == 1; }, 5000));
    EXPECT_TRUE(onUiThread);

    notifier.Signal();
    notifier.Stop();
    notifier.Signal();
    EXPECT_FALSE(QTest::qWaitFor([&] { return count > 1; }, 150));
    EXPECT_EQ(count, 1) << "nothing after Stop began";
}
