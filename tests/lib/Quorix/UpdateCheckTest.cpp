/*
 * Checks how version texts are parsed and compared, and how the latest version is fetched over
 * HTTPS. The fetch tests run GetLatestVersion on a worker thread against local servers that live
 * on the test's thread, so that thread has to keep handling events while it waits. Endpoints are
 * tried in order, and the first that gives a well-formed version ends the search. Failures of the
 * endpoints do not raise; if none succeeds the result is an empty string. Malformed texts passed
 * to the comparison do raise.
 */
#include "Quorix/UpdateCheck.h"

#include "support/ExceptionMessage.h"
#include "support/HttpsVersionPeer.h"
#include "support/StreamPeer.h"
#include "support/TestCertificate.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

struct TParseCase
{
    const char* Text;
    std::optional<TVersionNumbers> Numbers; // none: fails
};

// Runs the check on a worker thread, as the program does, while this thread serves the peers.
QString LatestVersionOffTheUiThread(const QStringList& endpoints, const TVersionCheckOptions& options)
{
    QString result;
    std::atomic<bool> done = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = GetLatestVersion(endpoints, options);
        // Set after the result is stored, so whoever sees true can also read the finished text.
        done = true;
    }));
    worker->start();
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 60000));
    // The flag is set shortly before the thread really ends. Destroying a QThread that is still
    // running aborts the program, and the lambda uses this function's locals, so both need this
    // wait.
    worker->wait();
    return result;
}

// Each test gets its own fixture, hence a new certificate and unchanged options.
class UpdateCheckFetch : public ::testing::Test
{
protected:
    TTestCertificate Certificate = TTestCertificate::Make();
    // Must stay below Certificate: members are initialised in the order of declaration, and this
    // initialiser reads the certificate. Listing it as an authority lets the local servers pass
    // verification.
    TVersionCheckOptions Options = [this] {
        TVersionCheckOptions options;
        options.CaCertificates = {Certificate.Certificate};
        return options;
    }();
};

} // namespace

TEST(UpdateCheckParse, FourNumbersJoinedByDots)
{
    // Each number may go up to 2147483647, the largest 32-bit int. Leading zeros and white space
    // around the whole text are accepted; white space inside, signs, empty parts and any count
    // other than four are not.
    const std::vector<TParseCase> cases = {
        {"11.10.6.0", TVersionNumbers{11, 10, 6, 0}},
        {"01.2.3.4", TVersionNumbers{1, 2, 3, 4}},
        {" 11.10.7.0\r\n", TVersionNumbers{11, 10, 7, 0}},
        {"0.0.0.2147483647", TVersionNumbers{0, 0, 0, 2147483647}},
        {"2147483647.0.0.0", TVersionNumbers{2147483647, 0, 0, 0}},
        {"0.0.0.2147483648", std::nullopt},
        {"2147483648.0.0.0", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {"1.2.3.4a", std::nullopt},
        {"1.2 .3.4", std::nullopt},
    };
    for (const TParseCase& c : cases) {
        // Filled with values that no case expects, so a parser that reports success without
        // storing the numbers is caught.
        TVersionNumbers numbers{7, 7, 7, 7};
        const bool parsed = TryParseVersion(QString::fromLatin1(c.Text), numbers);
        EXPECT_EQ(parsed, c.Numbers.has_value()) << c.Text;
        // EXPECT_EQ does not stop the test, so an empty optional must be kept from being read
        // here.
        if (parsed && c.Numbers) {
            EXPECT_EQ(numbers, *c.Numbers) << c.Text;
        }
    }
}

TEST(UpdateCheckCompare, NumbersNotTextsAreCompared)
{
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("11.10.6.0"), QStringLiteral("11.10.6.0")));
    // As text, "10" sorts before "6"; as numbers 10 is greater. In the next line the second number
    // decides, 9 against 10, and the 99s after it do not count.
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("11.10.6.0"), QStringLiteral("11.10.10.0")));
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("11.10.6.0"), QStringLiteral("11.9.99.99")));
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("2.0.0.0"), QStringLiteral("10.0.0.0")));
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("1.0.0.0"), QStringLiteral("1.0.0.1")));

    EXPECT_EQ(MessageOf([] { IsNewerVersion(QStringLiteral("1.0.0"), QStringLiteral("1.0.0.0")); }),
              QStringLiteral("Malformed current version 1.0.0"));
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits, so it has to be refused
    // rather than compared. The messages tell which of the two arguments was malformed.
    EXPECT_EQ(MessageOf([] { IsNewerVersion(QStringLiteral("1.0.0.0"), QStringLiteral("1.0.0.4294967296")); }),
              QStringLiteral("Malformed compare version 1.0.0.4294967296"));
}

TEST_F(UpdateCheckFetch, BodyWithoutItsLineBreak)
{
    THttpsVersionPeer server(Certificate, "200 OK", "11.10.7.0\r\n");
    EXPECT_EQ(LatestVersionOffTheUiThread({server.Url()}, Options), QStringLiteral("11.10.7.0"));
}

TEST_F(UpdateCheckFetch, FailingEndpointsAreSkippedInOrder)
{
    // The body is a well-formed version, so only the status can be the reason for skipping this
    // server.
    THttpsVersionPeer missing(Certificate, "404 Not Found", "11.99.0.0");
    THttpsVersionPeer garbled(Certificate, "200 OK", "<html>11.99.0.0</html>");
    THttpsVersionPeer second(Certificate, "200 OK", "11.11.0.0");
    THttpsVersionPeer third(Certificate, "200 OK", "11.12.0.0");
    EXPECT_EQ(LatestVersionOffTheUiThread({missing.Url(), second.Url(), third.Url()}, Options),
              QStringLiteral("11.11.0.0"));
    // The third server offers a higher version but is not even contacted: the order of the
    // endpoints decides, not the highest number.
    EXPECT_EQ(third.Peer().Connections(), 0);
    // An empty address in the list is passed over like a failing server and does not end the
    // search.
    EXPECT_EQ(LatestVersionOffTheUiThread({garbled.Url(), QString(), third.Url()}, Options),
              QStringLiteral("11.12.0.0"));
    EXPECT_EQ(LatestVersionOffTheUiThread({missing.Url(), garbled.Url()}, Options), QString());
}

TEST_F(UpdateCheckFetch, NothingIsAskedWithoutEndpoints)
{
    EXPECT_EQ(LatestVersionOffTheUiThread({QString(), QString(), QString()}, Options), QString());
}

TEST_F(UpdateCheckFetch, CertificateIsVerified)
{
    THttpsVersionPeer server(Certificate, "200 OK", "11.10.7.0");
    // Without the extra authority the server's certificate cannot be verified, and the valid
    // version it would send is not used.
    EXPECT_EQ(LatestVersionOffTheUiThread({server.Url()}, TVersionCheckOptions()), QString());
    TVersionCheckOptions otherAuthority;
    // A second call to Make gives a different certificate, so having some authority in the list is
    // not enough; it must be the matching one.
    otherAuthority.CaCertificates = {TTestCertificate::Make().Certificate};
    EXPECT_EQ(LatestVersionOffTheUiThread({server.Url()}, otherAuthority), QString());
}

TEST_F(UpdateCheckFetch, OnlyHttpsIsAsked)
{
    TStreamPeer plain;
    // The peer would send a complete, valid answer if asked. An empty result together with zero
    // connections therefore shows that the address was refused before connecting.
    plain.OnData = [](TStreamPeer& peer) {
        peer.Write("HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\n11.10.7.0");
        peer.CloseClient();
    };
    const QString url = QStringLiteral("http://127.0.0.1:%1/version.txt").arg(plain.Port());
    EXPECT_EQ(LatestVersionOffTheUiThread({url}, Options), QString());
    EXPECT_EQ(plain.Connections(), 0);

    // A redirect from HTTPS to plain HTTP is not followed either.
    THttpsVersionPeer redirect(Certificate, "302 Found", "", "Location: " + url.toLatin1() + "\r\n");
    EXPECT_EQ(LatestVersionOffTheUiThread({redirect.Url()}, Options), QString());
    EXPECT_EQ(plain.Connections(), 0);
}

TEST_F(UpdateCheckFetch, RedirectsOnHttpsAreFollowed)
{
    THttpsVersionPeer target(Certificate, "200 OK", "11.13.0.0");
    // The redirect has an empty body, so the version can only come from the target, whose
    // certificate is covered by the same options.
    THttpsVersionPeer redirect(Certificate, "301 Moved Permanently", "", "Location: " + target.Url().toLatin1() + "\r\n");
    EXPECT_EQ(LatestVersionOffTheUiThread({redirect.Url()}, Options), QStringLiteral("11.13.0.0"));
}

TEST_F(UpdateCheckFetch, SilentServerEndsAtTheTimeOut)
{
    TStreamPeer silent(Certificate); // completes no request
    THttpsVersionPeer second(Certificate, "200 OK", "11.14.0.0");
    // Each endpoint gets this long: the second one's handshake must fit in it on a loaded machine.
    Options.TimeoutMs = 1500;
    // A time-out counts as a failed endpoint like any other: the search moves on and the second
    // server's version is returned.
    EXPECT_EQ(LatestVersionOffTheUiThread({QStringLiteral("https://127.0.0.1:%1/v.txt").arg(silent.Port()), second.Url()},
                                          Options),
              QStringLiteral("11.14.0.0"));
}
