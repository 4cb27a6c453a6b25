#pragma once

#include "Quorix/ObserverList.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quorix {

class TChannel;
class TModule;
class TProjectLinks;
class TTransfer;

// Sender of every installation notification is the observer list, except for transfer start.
using TProjectNotifyEvent = std::function<void(TProjectLinks* sender)>;
using TModuleNotifyEvent = std::function<void(TProjectLinks* sender, TModule* module)>;
using TProjectChannelEvent = std::function<void(TProjectLinks* sender, TChannel* channel)>;
using TScanEvent = std::function<void(TProjectLinks* sender, uint8_t addr, int progress, int count)>;
using TModuleDetectedEvent = std::function<void(TProjectLinks* sender, TModule* module, bool isNew)>;
using TBusStatusEvent = std::function<void(TProjectLinks* sender, bool busActive, bool bufferFull)>;
using TProjectTransferStartEvent = std::function<void(TModule* sender, TTransfer& transfer)>;

// An observer record of an installation; an unset handler means not interested. It belongs to
// whoever registered it, who removes it from the list before freeing it.
struct TProjectLink
{
    TModuleNotifyEvent OnModuleStatusChanged;
    TProjectChannelEvent OnChannelStatusChanged;
    TProjectNotifyEvent OnScanStart;
    TProjectNotifyEvent OnScanComplete;
    TScanEvent OnScan;
    TModuleDetectedEvent OnModuleDetected;
    TBusStatusEvent OnBusStatusChanged;
    TModuleNotifyEvent OnModuleDeleting;
    TProjectNotifyEvent OnLogUpdated;
    TProjectTransferStartEvent OnModuleTransferStart;
    TModuleNotifyEvent OnModuleTransferStop;
    TProjectNotifyEvent OnOpen;
    TProjectNotifyEvent OnClose;
};

// The observers of an installation, called in registration order. Module status, channel status,
// open and close contain a failing handler (a debug message, then the next record); every other
// notification lets the exception stop the walk and reach its caller.
class TProjectLinks
{
public:
    void Add(TProjectLink* link) { FLinks.Add(link); }
    void Remove(TProjectLink* link) { FLinks.Remove(link); }
    bool Contains(const TProjectLink* link) const { return FLinks.Contains(link); }
    int Count() const { return FLinks.Count(); }

    void CallModuleStatusChanged(TModule* module);
    void CallChannelStatusChanged(TChannel* channel);
    void CallScanStart();
    void CallScan(uint8_t addr, int progress, int count);
    void CallScanComplete();
    void CallModuleDetected(TModule* module, bool isNew);
    void CallBusStatusChanged(bool busActive, bool bufferFull);
    void CallModuleDeleting(TModule* module);
    void CallLogUpdated();
    void CallModuleMemoryTransferStart(TModule* module, TTransfer& transfer);
    void CallModuleMemoryTransferStop(TModule* module);
    void CallOpen();
    void CallClose();

private:
    template <typename Handler, typename... Args>
    void Call(Handler TProjectLink::*handler, Args&&... args);
    template <typename Handler, typename... Args>
    void CallContained(const char* failure, Handler TProjectLink::*handler, Args&&... args);

    TObserverList<TProjectLink> FLinks;
};

// A list of notify handlers that model classes offer for their own change events. The list owns
// its listeners: one listener belongs to one list, and removing it frees it.
template <typename Sender>
class TMulticastNotifyEventListeners
{
public:
    using TNotifyEvent = std::function<void(Sender* sender)>;

    struct TListener
    {
        TNotifyEvent OnNotify;
    };

    // The listener, as the handle to remove it by.
    TListener* Add(TNotifyEvent onNotify)
    {
        return FListeners.Add(std::make_unique<TListener>(TListener{std::move(onNotify)}));
    }
    void Remove(TListener* listener) { FListeners.Remove(listener); }
    int Count() const { return FListeners.Count(); }

    // Calls every listener that has a handler, in order; an exception stops the walk.
    void CallListeners(Sender* sender)
    {
        FListeners.Notify([sender](TListener& listener) {
            const TNotifyEvent call = listener.OnNotify;
            if (call)
                call(sender);
        });
    }

private:
    TObserverList<TListener, std::unique_ptr<TListener>> FListeners;
};

} // namespace Quorix
