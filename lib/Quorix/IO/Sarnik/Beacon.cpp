/*
 * Finds gateways by sending a fixed request text and turning JSON replies into server nodes. A
 * reply arrives through the socket's callback, is parsed, and reaches OnDiscover only when its
 * message text and all four fields are valid; anything else is dropped silently. The master runs
 * one beacon per local address and passes their finds on without merging them, so a gateway that
 * answers two beacons is reported twice.
 */
#include "Quorix/IO/Sarnik/Beacon.h"

#include "Quorix/Utils/Text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <optional>

namespace Quorix {

namespace {

const QByteArray Request = QByteArrayLiteral("Quorix Navigation Request");
const QString Guidance = QStringLiteral("Quorix Navigation Guidance");

std::optional<QString> AsText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // A numeric id is accepted too and becomes the shortest text that reads back as the same
    // number, so 12 gives "12".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

std::optional<int> AsPort(const QJsonValue& value)
{
    // Stays -1 for a missing value, another type or unreadable text, which the range check below
    // then refuses.
    double number = -1;
    int parsed = 0;
    if (value.isDouble())
        number = value.toDouble();
    else if (value.isString() && TryStrToInt(value.toString(), parsed))
        number = parsed;
    // Fractions are refused rather than cut: 80.5 differs from its floor 80, while 80 and the text
    // "80" both pass.
    if (number != std::floor(number) || number < 0 || number > 65535)
        return std::nullopt;
    return int(number);
}

// Takes true, a number or a text: 1, "TRUE" and "2" give true, 0 and "0" give false. Other texts
// and types give nothing, which makes the whole reply invalid.
std::optional<bool> AsBoolean(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    int number = 0;
    if (TryStrToInt(text, number))
        return number != 0;
    return std::nullopt;
}

// The gateway that a reply describes, or nothing when the reply is not a valid one.
std::optional<TSarnikServerNode> ParseReply(const QByteArray& datagram, const QHostAddress& sender)
{
    const QString text = FromAnsi(datagram);
    if (text.isEmpty())
        return std::nullopt;
    // The JSON parser expects UTF-8, so the text decoded from the single-byte code page is encoded
    // again first.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject reply = document.object();
    const QJsonValue message = reply.value(QLatin1String("message"));
    if (!message.isString() || message.toString() != Guidance)
        return std::nullopt;
    const auto name = AsText(reply.value(QLatin1String("id")));
    const auto model = AsText(reply.value(QLatin1String("model")));
    const auto port = AsPort(reply.value(QLatin1String("quorix_port")));
    const auto hasAuth = AsBoolean(reply.value(QLatin1String("quorix_auth")));
    if (!name || !model || !port || !hasAuth)
        return std::nullopt;
    return TSarnikServerNode{DottedIPv4(sender), *name, *model, *port, *hasAuth};
}

} // namespace

TSarnikBeacon::TSarnikBeacon(const QHostAddress& localAddress, const QHostAddress& broadcastAddress, quint16 port)
    : FServer(localAddress, broadcastAddress, port,
              [this](const QByteArray& datagram, const QHostAddress& sender) { HandleDataAvailable(datagram, sender); })
{
}

void TSarnikBeacon::Refresh()
{
    FServer.Send(Request);
}

void TSarnikBeacon::HandleDataAvailable(const QByteArray& datagram, const QHostAddress& sender)
{
    const auto node = ParseReply(datagram, sender);
    if (node && OnDiscover)
        OnDiscover(*node);
}

TSarnikMasterBeacon::TSarnikMasterBeacon(const QList<QHostAddress>& localAddresses,
                                         const QHostAddress& broadcastAddress, quint16 port)
{
    for (const QHostAddress& address : localAddresses) {
        // Held by pointer because the beacon's socket callback captures its address, which must
        // not change when the vector grows.
        auto beacon = std::make_unique<TSarnikBeacon>(address, broadcastAddress, port);
        beacon->OnDiscover = [this](const TSarnikServerNode& node) { ForwardDiscover(node); };
        FBeacons.push_back(std::move(beacon));
    }
}

TSarnikMasterBeacon::~TSarnikMasterBeacon()
{
    // Detaches the handlers, which capture this master, before its members are destroyed.
    for (const auto& beacon : FBeacons)
        beacon->OnDiscover = nullptr;
}

void TSarnikMasterBeacon::Refresh()
{
    for (const auto& beacon : FBeacons)
        beacon->Refresh();
}

void TSarnikMasterBeacon::ForwardDiscover(const TSarnikServerNode& serverNode)
{
    if (OnDiscover)
        OnDiscover(serverNode);
}

} // namespace Quorix
