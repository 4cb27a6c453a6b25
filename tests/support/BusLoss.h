#pragma once

#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/Packet.h"
#include "support/UiThread.h"

#include <QStringList>

#include <functional>

namespace QuorixTest {

// The requests waiting in the bus's send queue.
inline int QueuedCount(Quorix::TCustomBus& bus)
{
    return bus.Dispatcher().QueuedCount();
}

// What followed when the peer of a bus went while scan requests waited to be sent.
struct TBusLoss
{
    // The bus reported the end in time.
    bool Reported = false;
    // Messages of the exceptions that reached the UI thread.
    QStringList Failures;
    // Requests still queued when the bus had reported the end.
    int QueuedAtEnd = -1;
    // Frames reported as sent after the bus had reported the end.
    int SentAfterEnd = 0;
};

// Queues scan requests (low priority, RTR, no data) to five addresses on the connected bus, each
// to leave Gap ms after the previous one. Once the first is sent, while the sender thread holds
// the second until its time, endPeer ends the peer. Then waits until reported() holds (the bus
// reported the end), closes the bus, and waits until the sender thread let go of the request it
// held: it takes a request queued behind it only then.
inline TBusLoss LoseBusDuringScan(Quorix::TCustomBus& bus, const std::function<void()>& endPeer,
                                  const std::function<bool()>& reported)
{
    using namespace Quorix;
    constexpr int Gap = 300;
    constexpr int Deadline = 10000;
    TBusLoss loss;
    int sent = 0;
    const TBusDataEvent chained = bus.OnSend;
    bus.OnSend = [&](TCustomBus* sender, const TPacket& packet) {
        ++sent;
        loss.SentAfterEnd += loss.Reported ? 1 : 0;
        if (chained)
            chained(sender, packet);
    };
    for (uint8_t address = 1; address <= 5; ++address) {
        TPacket request;
        request.SetPriority(TPriority::yqLow);
        request.SetRtr(true);
        request.SetAddress(address);
        bus.Send(request, nullptr, Gap);
    }
    PumpCatching(loss.Failures, [&] { return sent == 1; }, Deadline);
    endPeer();
    PumpCatching(loss.Failures, reported, Deadline);
    loss.Reported = reported();
    loss.QueuedAtEnd = QueuedCount(bus);
    bus.Close();
    TPacket marker;
    marker.SetAddress(0xFE);
    bus.Dispatcher().DispatchPacket(marker, nullptr, 0, 0);
    PumpCatching(loss.Failures, [&] { return QueuedCount(bus) == 0; }, Deadline);
    bus.OnSend = chained;
    return loss;
}

} // namespace QuorixTest
