/*
 * Holds at most one bus and stands between it and the registered links. Events go from the bus
 * through the closures set in Open to Notify, which calls the links; packets go the other way
 * through Forward, which checks the connection and the exclusive lock. FGuard covers sends,
 * changes of the held bus and changes of the lock, but not the list of links.
 */
#include "Quorix/IO/BusWrapper.h"

#include "Quorix/IO/CustomBus.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>

namespace Quorix {

template<typename Handler, typename... Args>
void TBusWrapper::Notify(Handler TBusLink::*handler, const Args&... args)
{
    // Handlers may change FBusLinks, which would invalidate an iteration over it, so the loop runs
    // over a copy.
    const std::vector<TBusLink*> links = FBusLinks;
    for (TBusLink* link : links) {
        if (std::find(FBusLinks.begin(), FBusLinks.end(), link) == FBusLinks.end())
            continue; // unregistered by an earlier handler of this notification
        // Links may leave handlers unset, and calling an empty std::function throws. FBus is read
        // anew for each call, so Sender turns to nullptr once a handler has released the bus.
        if (const Handler& call = link->*handler)
            call(FBus.get(), args...);
    }
}

// With a bus still held this notifies the links, so registered ones must still exist.
TBusWrapper::~TBusWrapper()
{
    Close();
}

void TBusWrapper::RegisterLink(TBusLink* busLink)
{
    FBusLinks.push_back(busLink);
}

// An unknown link is ignored; one registered twice loses only its first entry.
void TBusWrapper::UnregisterLink(TBusLink* busLink)
{
    const auto it = std::find(FBusLinks.begin(), FBusLinks.end(), busLink);
    if (it != FBusLinks.end())
        FBusLinks.erase(it);
}

void TBusWrapper::Open(std::unique_ptr<TCustomBus> value)
{
    if (Connected() || IsConnecting())
        throw Exception(Tr("Quorix.IO", "A bus is already open"));
    // The old bus goes before the new one moves in, and outside the guard: FGuard is not
    // recursive, so a handler that sent during the freeing would otherwise hang.
    ReleaseBus().reset();
    TCustomBus* bus = value.get();
    // The handlers only call into the wrapper: a handler may free the bus, and with it these
    // closures, while they run.
    bus->OnConnect = [this](TCustomBus*) { BusConnected(); };
    bus->OnDisconnect = [this](TCustomBus*) { BusDisconnected(); };
    bus->OnReceive = [this](TCustomBus*, const TPacket& packet) { Notify(&TBusLink::OnReceive, packet); };
    bus->OnSend = [this](TCustomBus*, const TPacket& packet) { Notify(&TBusLink::OnSend, packet); };
    bus->OnIoReady = [this](TCustomBus*) { Notify(&TBusLink::OnIoReady); };
    bus->OnError = [this](TCustomBus*, TBusError error) { Notify(&TBusLink::OnError, error); };
    {
        QMutexLocker lock(&FGuard);
        FBus = std::move(value);
    }
    // Called with the events hooked, FBus set and the guard released, so events during opening
    // reach the links with this bus as Sender.
    bus->Open();
}

void TBusWrapper::Close()
{
    if (!FBus)
        return;
    FBus->Close();
    // Freeing the bus closes it once more: the links then get the notifications without a bus.
    ReleaseBus().reset();
}

std::unique_ptr<TCustomBus> TBusWrapper::ReleaseBus()
{
    // Waits for a send in progress on another thread; later sends find FBus empty and are dropped.
    QMutexLocker lock(&FGuard);
    return std::move(FBus);
}

void TBusWrapper::Send(const TPacket& packet, TBusDataEvent callback)
{
    Forward(packet, std::move(callback), std::nullopt, 0);
}

void TBusWrapper::Send(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay)
{
    Forward(packet, std::move(callback), preDelay, postDelay);
}

void TBusWrapper::Forward(const TPacket& packet, TBusDataEvent callback, std::optional<int> preDelay, int postDelay)
{
    // Held across both check and send, so the bus cannot be released in between. Without a
    // preDelay the bus's own SendDelay applies.
    QMutexLocker lock(&FGuard);
    if (Connected() && PassesLock(packet.Address()))
        FBus->Send(packet, std::move(callback), preDelay.value_or(FBus->SendDelay()), postDelay);
}

// Further calls add addresses to the lock; they are not counted, and one UnlockBus clears them
// all.
void TBusWrapper::LockBusExclusive(uint8_t address)
{
    QMutexLocker lock(&FGuard);
    FExclusiveLock = true;
    FModuleAddresses.push_back(address);
}

void TBusWrapper::UnlockBus()
{
    QMutexLocker lock(&FGuard);
    FExclusiveLock = false;
    FModuleAddresses.clear();
}

// Takes no guard, because Forward calls it with FGuard already held.
bool TBusWrapper::PassesLock(uint8_t address) const
{
    return !FExclusiveLock || std::find(FModuleAddresses.begin(), FModuleAddresses.end(), address) != FModuleAddresses.end();
}

// A bus that should stop immediately counts as not connected, so sends are dropped and Open may
// replace it.
bool TBusWrapper::Connected() const
{
    return FBus && FBus->Connected() && !FBus->ShouldStopImmediately();
}

bool TBusWrapper::IsConnecting() const
{
    return FBus && FBus->IsConnecting() && !FBus->ShouldStopImmediately();
}

bool TBusWrapper::ShouldStopImmediately() const
{
    return FBus && FBus->ShouldStopImmediately();
}

TConnectionMethod TBusWrapper::ConnectionMethod() const
{
    return FBus->ConnectionMethod();
}

void TBusWrapper::BusConnected()
{
    Notify(&TBusLink::OnConnect);
    Notify(&TBusLink::OnBusStatusChanged);
}

void TBusWrapper::BusDisconnected()
{
    Notify(&TBusLink::OnDisconnect);
    Notify(&TBusLink::OnBusStatusChanged);
}

} // namespace Quorix
