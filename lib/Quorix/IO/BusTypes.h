#pragma once

#include <QLoggingCategory>

#include <cstdint>
#include <functional>

namespace Quorix {

class TCustomBus;
class TPacket;

// How a bus connection reaches the installation; stored by ordinal in settings and projects.
enum class TConnectionMethod : uint8_t {
    cnDirectCable = 0,       // serial port or plain USB interface
    cnDomastra = 1,          // a Domastra gateway server that relays the bus
    cnNetwork = 2,           // a network interface by host and port
    cnDirectCableSarnik = 3, // a Sarnik gateway on USB
    cnNetworkQuorix = 4,     // a Sarnik gateway on the network, found by its beacon
    cnDirectCableQ54 = 5,    // a Q54 interface module on USB
    cnDirectCableQ55 = 6,    // a Q55 interface module on USB
};

// What a TCP connection does about TLS.
enum class TTCPSSL : uint8_t { tcpSSLAuto = 0, tcpSSLOff = 1, tcpSSLOn = 2 };

// The connection problems a bus reports through OnError.
enum class TBusError : uint8_t {
    beAuthenticationFailed = 0,
    beMaxConnectionsReached = 1,
    beRelayNotAllowed = 2,
    beConnectionClosed = 3,
    beCannotFindEndpoint = 4,
    beConnectionClosedUnexpected = 5,
    beUnexpectedError = 6,
    beSslRequired = 7,
    beSslFailed = 8,
};

// The last bus status reported on the bus.
struct TBusStatus
{
    bool BufferFull = false;
    bool BusActive = false;
};

// Sender is the bus, or nullptr for the notifications that follow the freeing of a bus.
using TBusNotifyEvent = std::function<void(TCustomBus* Sender)>;
using TBusDataEvent = std::function<void(TCustomBus* Sender, const TPacket& Packet)>;
using TBusErrorEvent = std::function<void(TCustomBus* Sender, TBusError Error)>;

// Debug output of the bus layer; its debug messages are off unless enabled by logging rules.
Q_DECLARE_LOGGING_CATEGORY(lcBus)

} // namespace Quorix
