/*
 * Serves one canned answer over HTTPS: the constructor puts the whole response together, and the
 * handler it sets on the stream peer sends that copy and closes the connection.
 */
#pragma once

#include "support/StreamPeer.h"
#include "support/TestCertificate.h"

#include <QByteArray>
#include <QString>

namespace QuorixTest {

// A loopback HTTPS server that answers every request with one fixed HTTP response.
class THttpsVersionPeer
{
public:
    THttpsVersionPeer(const TTestCertificate& certificate, const QByteArray& status, const QByteArray& body,
                      const QByteArray& extraHeaders = {})
        : FPeer(certificate)
    {
        // Each extra header must end in its own CR LF, since the blank line that ends the header
        // follows directly.
        const QByteArray response = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                                    + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders
                                    + "\r\n" + body;
        FPeer.OnData = [response](TStreamPeer& peer) {
            // The blank line ends a request's header; no answer goes out before it.
            if (peer.Received().contains("\r\n\r\n")) {
                peer.Write(response);
                peer.CloseClient();
            }
        };
    }

    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/downloads/version.txt").arg(FPeer.Port()); }
    TStreamPeer& Peer() { return FPeer; }

private:
    TStreamPeer FPeer;
};

} // namespace QuorixTest
