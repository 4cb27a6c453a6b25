/*
 * Runs the online version check on its own thread, with small functions in place of a real
 * download, and looks at what reaches the UI thread. The result arrives through the event loop, so
 * each test keeps that loop running with qWaitFor instead of blocking on the thread. A QPointer
 * becomes null when the thread object is deleted, which is how the tests see that it freed itself.
 */
#include "app/QxApp/OnlineVersion.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

using namespace Quorix;

namespace {

// Starts a check with the fetch and waits for its result on this (the UI) thread; the thread must
// free itself afterwards.
std::optional<TOnlineVersionResult> RunVersionCheck(TOnlineVersionThread::TFetch fetch, const QString& current)
{
    QObject receiver;
    std::optional<TOnlineVersionResult> result;
    // The handler writes to a local variable, so this function may not return before the result is
    // in.
    const auto handler = [&result](const TOnlineVersionResult& r) { result = r; };
    QPointer<TOnlineVersionThread> thread = new TOnlineVersionThread(&receiver, handler, std::move(fetch), current);
    thread->start();
    // Both conditions are needed, since the result alone would not show that the thread object is
    // gone. After 10 seconds the expectation fails but the function still returns, perhaps with an
    // empty result.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value() && thread.isNull(); }, 10000));
    return result;
}

} // namespace

TEST(OnlineVersionThread, HandsItsResultToTheUiThreadAndFreesItself)
{
    struct TVersionCase
    {
        const char* Published;
        const char* Current;
        bool HasUpdate;
        bool HasError;
    };
    const TVersionCase cases[] = {
        {"1.2.0.0", "1.1.9.0", true, false},
        {"1.1.9.0", "1.1.9.0", false, false},
        {"", "1.1.9.0", false, true},          // nothing fetched
        {"1.2.0.0", "not a version", false, true}, // malformed current version
    };
    for (const TVersionCase& c : cases) {
        SCOPED_TRACE(c.Published);
        const QString published = QLatin1String(c.Published);
        const auto result = RunVersionCheck([published] { return published; }, QLatin1String(c.Current));
        // This has to be an ASSERT, because the lines below dereference the optional and that is
        // undefined when it is empty.
        ASSERT_TRUE(result.has_value());
        // The fetched text is passed on unchanged, also when the comparison ends in an error.
        EXPECT_EQ(result->OnlineVersion, published);
        EXPECT_EQ(result->HasUpdate, c.HasUpdate);
        EXPECT_EQ(result->HasError, c.HasError);
    }
}

TEST(OnlineVersionThread, NoEndpointsIsAnError)
{
    QObject receiver;
    std::optional<TOnlineVersionResult> result;
    // This constructor takes a list of addresses instead of a fetch function. Both entries are
    // empty, so there is nothing to ask and the result must carry an error.
    QPointer<TOnlineVersionThread> thread = new TOnlineVersionThread(
        &receiver, [&result](const TOnlineVersionResult& r) { result = r; }, QStringList{QString(), QString()},
        QStringLiteral("1.0.0.0"));
    thread->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value() && thread.isNull(); }, 10000));
    EXPECT_TRUE(result->HasError);
    EXPECT_FALSE(IsUpdateAvailable(QStringLiteral("1.0.0.0"), QStringLiteral("1.0.0.0")));
}

TEST(OnlineVersionThread, AReceiverThatHasGoneGetsNothing)
{
    auto receiver = std::make_unique<QObject>();
    bool called = false;
    QPointer<TOnlineVersionThread> thread = new TOnlineVersionThread(
        receiver.get(), [&called](const TOnlineVersionResult&) { called = true; },
        [] { return QStringLiteral("2.0.0.0"); }, QStringLiteral("1.0.0.0"));
    // The receiver goes before the thread starts, so the outcome does not depend on which of the
    // two is faster.
    receiver.reset();
    thread->start();
    // No result is expected here, so the end of the thread object is the only thing to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, 10000));
    EXPECT_FALSE(called);
}
