/*
 * Broadcasts a fixed query through the discovery socket and turns each answer of the right size
 * into a server node, passed straight to OnDiscover; a server that answers twice is reported
 * twice.
 */
#include "Quorix/IO/Domastra/Discovery.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

// Four zero bytes, "DM", two zero bytes.
const QByteArray Query = QByteArray::fromRawData("\0\0\0\0DM\0\0", 8);

} // namespace

TDomastraDiscovery::TDomastraDiscovery(const QHostAddress& localAddress, const QHostAddress& broadcastAddress,
                                       quint16 port)
    : FServer(localAddress, broadcastAddress, port,
              [this](const QByteArray& datagram, const QHostAddress& sender) { HandleDataAvailable(datagram, sender); })
{
}

void TDomastraDiscovery::Refresh()
{
    FServer.Send(Query);
}

void TDomastraDiscovery::HandleDataAvailable(const QByteArray& datagram, const QHostAddress& sender)
{
    // The exact size check also keeps the reads of bytes 8 to 11 below in range.
    if (datagram.size() != AnswerSize || !OnDiscover)
        return;
    // Going through uint8_t keeps bytes above 127 positive where char is signed: 0xC8 gives 200,
    // not -56.
    const auto part = [&](int index) { return int(uint8_t(datagram[index])); };
    const QString version = Format(Tr("Quorix.IO.Domastra.Discovery", "Domastra v%d.%d.%d.%d"),
                                   {part(8), part(9), part(10), part(11)}, QLocale::c());
    OnDiscover(TDomastraServerNode{DottedIPv4(sender), version});
}

} // namespace Quorix
