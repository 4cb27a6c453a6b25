#pragma once

#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/ObserverList.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace Quorix {

class TChannel;
class TModule;
class TModuleLinks;
class TPacket;

using TPacketEvent = std::function<void(const TPacket& packet)>;
using TModuleAddressChangedEvent = std::function<void(TModule* sender, uint8_t fromAddress, uint8_t toAddress)>;
using TTransferStartEvent = std::function<void(TModule* sender, TTransfer& transfer)>;
using TTransferEvent = std::function<void(TModule* sender, TTransferMode mode, int address)>;
using TModuleEvent = std::function<void(TModuleLinks* sender, TModule* module)>;

// An observer record of a module; an unset handler means not interested. It belongs to whoever
// registered it, who removes it from the module's list before freeing it.
struct TModuleLink
{
    std::function<void(TModule* sender)> OnStatusChanged;
    TPacketEvent OnReceive; // the packet is valid during the call only
    TModuleAddressChangedEvent OnAddressChanged;
    std::function<void(TModule* sender)> OnTimeChanged;
    TTransferStartEvent OnTransferStart;
    TTransferEvent OnTransfer;
    TModuleEvent OnTransferTimeout;
    TModuleEvent OnTransferComplete;
};

// The observers of one module, called in registration order. A handler that raises an Exception
// is logged (through the module's log) and the remaining observers are still called.
class TModuleLinks
{
public:
    // Writes one line of the installation log for the module: the tag and the message.
    using TLogWrite = std::function<void(const QString& tag, const QString& message)>;

    TModuleLinks(TModule* module, TLogWrite logWrite) : FModule(module), FLogWrite(std::move(logWrite)) {}

    TModule* Module() const { return FModule; }

    void Add(TModuleLink* link) { FLinks.Add(link); }
    void Remove(TModuleLink* link) { FLinks.Remove(link); }
    bool Contains(const TModuleLink* link) const { return FLinks.Contains(link); }
    int Count() const { return FLinks.Count(); }

    void NotifyLinksStatusChanged();
    void NotifyLinksPacketReceived(const TPacket& packet);
    void NotifyLinksAddressChanged(uint8_t fromAddress, uint8_t toAddress);
    void NotifyTimeChanged();
    void NotifyTransferStart(TTransfer& transfer);
    void NotifyTransfer(const TTransfer& transfer);
    void NotifyTransferComplete();
    void NotifyTransferTimeout();

private:
    template <typename Handler, typename... Args>
    void Notify(const char* operation, Handler TModuleLink::*handler, Args&&... args);

    TModule* FModule;
    TLogWrite FLogWrite;
    TObserverList<TModuleLink> FLinks;
};

// An observer record of a channel.
struct TChannelLink
{
    std::function<void(TChannel* sender)> OnStatusChanged;
};

// The observers of one channel. They are not guarded: an exception reaches the caller and the
// later observers are not called.
class TChannelLinks
{
public:
    void Add(TChannelLink* link) { FLinks.Add(link); }
    void Remove(TChannelLink* link) { FLinks.Remove(link); }
    bool Contains(const TChannelLink* link) const { return FLinks.Contains(link); }
    int Count() const { return FLinks.Count(); }

    void NotifyStatusChanged(TChannel* sender);

private:
    TObserverList<TChannelLink> FLinks;
};

} // namespace Quorix
