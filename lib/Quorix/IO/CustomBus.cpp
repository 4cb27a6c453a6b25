/*
 * Carries what bus connections have in common. Received bytes pass through FParser and leave as
 * packets through OnReceive; Send hands packets to FDispatcher, while SendBlocking writes one
 * itself and reports it through OnSend. The Do methods call their handlers only when these are
 * set.
 */
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

Q_LOGGING_CATEGORY(lcBus, "quorix.io", QtInfoMsg)

TCustomBus::TCustomBus(TConnectionMethod connectionMethod)
    : FConnectionMethod(connectionMethod), FDispatcher(std::make_unique<TDispatcher>(*this))
{
}

TCustomBus::~TCustomBus()
{
    // The sender thread ends before anything else of the bus goes.
    FDispatcher.reset();
}

void TCustomBus::Open()
{
    if (!Connected())
        Connect();
}

void TCustomBus::Close()
{
    if (Connected())
        Disconnect();
    // Runs even when nothing was connected, so each Close raises OnDisconnect.
    DoDisconnect();
    // Cleared last, so OnDisconnect handlers still see the flag, and a later Open starts without
    // it.
    FShouldStopImmediately = false;
}

void TCustomBus::Abort()
{
    // Emptied before the connection is aborted, so that waiting packets are not sent meanwhile.
    FDispatcher->ClearQueue();
    AbortConnection();
}

void TCustomBus::Send(const TPacket& packet, TBusDataEvent callback)
{
    Send(packet, std::move(callback), FSendDelay, 0);
}

void TCustomBus::Send(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay)
{
    // Without a connection the packet is dropped silently, whereas SendBlocking raises EBusError.
    if (Connected())
        FDispatcher->DispatchPacket(packet, std::move(callback), preDelay, postDelay);
}

void TCustomBus::SendBlocking(TPacket& packet)
{
    // Tested before the connection, so a bus that is stopping returns quietly instead of raising.
    if (FShouldStopImmediately)
        return;
    if (!Connected())
        throw EBusError(Tr("Quorix.IO", "Send failed. Port is closed."));
    // A write that failed was reported through OnError and set ShouldStopImmediately.
    if (WritePacket(packet) && !FShouldStopImmediately)
        DoSend(packet);
}

void TCustomBus::ReceiveBytes(const uint8_t* bytes, int count)
{
    FParser.Feed(bytes, count);
    // One block of bytes can complete several packets, so packets are taken until the parser has
    // none left.
    while (const auto packet = FParser.Next())
        DoReceive(*packet);
}

void TCustomBus::DoConnect()
{
    if (OnConnect)
        OnConnect(this);
}

void TCustomBus::DoDisconnect()
{
    // What was queued for the connection that ended never goes out, on it or on a later one.
    FDispatcher->ClearQueue();
    if (OnDisconnect)
        OnDisconnect(this);
}

void TCustomBus::DoIoReady()
{
    if (OnIoReady)
        OnIoReady(this);
}

void TCustomBus::DoError(TBusError error)
{
    if (OnError)
        OnError(this, error);
}

void TCustomBus::DoReceive(const TPacket& packet)
{
    if (OnReceive)
        OnReceive(this, packet);
}

void TCustomBus::DoSend(const TPacket& packet)
{
    if (OnSend)
        OnSend(this, packet);
}

void TCustomBus::DoBusStatusChanged()
{
    if (OnBusStatusChanged)
        OnBusStatusChanged(this);
}

} // namespace Quorix
