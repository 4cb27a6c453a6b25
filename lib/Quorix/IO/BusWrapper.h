#pragma once

#include "Quorix/IO/BusTypes.h"

#include <QMutex>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quorix {

class TCustomBus;
class TPacket;

// A subscriber of the bus wrapper: the handlers it needs, registered by pointer. The link
// belongs to the subscriber, who unregisters it before freeing it.
struct TBusLink
{
    TBusNotifyEvent OnConnect;
    TBusNotifyEvent OnDisconnect;
    TBusDataEvent OnReceive;
    TBusDataEvent OnSend;
    TBusNotifyEvent OnIoReady;
    TBusNotifyEvent OnBusStatusChanged;
    TBusErrorEvent OnError;
};

// Holds the one open bus, fans its events out to the registered links in registration order,
// and filters sends through an exclusive lock on a set of module addresses.
class TBusWrapper
{
public:
    TBusWrapper() = default;
    // Closes and frees the held bus; the links stay with their subscribers.
    ~TBusWrapper();
    TBusWrapper(const TBusWrapper&) = delete;
    TBusWrapper& operator=(const TBusWrapper&) = delete;

    // A handler may register or unregister links during a notification: a link registered then
    // takes part from the next notification on, one unregistered then is not called again.
    void RegisterLink(TBusLink* busLink);
    void UnregisterLink(TBusLink* busLink);

    // Raises "A bus is already open" while the held bus is connected or connecting; the held bus
    // is left alone and value is freed unopened. Otherwise frees the held bus, takes over value,
    // hooks its events and opens it.
    void Open(std::unique_ptr<TCustomBus> value);
    // Closes the held bus, then frees it; links get disconnect and status changed twice, the
    // second time with a nullptr Sender. Nothing when no bus is held.
    void Close();

    // Passes the packet to the held bus when it is connected and the address passes the lock;
    // otherwise drops it silently. Any thread may call it.
    void Send(const TPacket& packet, TBusDataEvent callback = nullptr);
    void Send(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay = 0);

    void LockBusExclusive(uint8_t address);
    void UnlockBus();
    // A frame to the address would pass the exclusive lock (true when no lock is set).
    bool PassesLock(uint8_t address) const;

    bool Connected() const;
    bool IsConnecting() const;
    bool BusAssigned() const { return FBus != nullptr; }
    bool ShouldStopImmediately() const;
    // Only read while a bus is held.
    TConnectionMethod ConnectionMethod() const;
    TCustomBus* Bus() const { return FBus.get(); }

private:
    // Calls the given handler of every registered link, in order, with the held bus as Sender.
    template<typename Handler, typename... Args>
    void Notify(Handler TBusLink::*handler, const Args&... args);
    // Takes the held bus out of the wrapper under the guard, for freeing outside it.
    std::unique_ptr<TCustomBus> ReleaseBus();
    void Forward(const TPacket& packet, TBusDataEvent callback, std::optional<int> preDelay, int postDelay);
    // Handlers of the held bus's events.
    void BusConnected();
    void BusDisconnected();

    std::unique_ptr<TCustomBus> FBus;
    std::vector<TBusLink*> FBusLinks;
    bool FExclusiveLock = false;
    std::vector<uint8_t> FModuleAddresses;
    // Guards the held bus and the lock against sends from other threads than the UI thread.
    mutable QMutex FGuard;
};

} // namespace Quorix
