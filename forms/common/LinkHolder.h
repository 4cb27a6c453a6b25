#pragma once

#include "Quorix/Core/Module/Observers.h"

namespace Quorix {

// Holds one observer record registered on a module's or a channel's list and removes it when it
// goes, so a window or page never pairs Add and Remove by hand. Set the handlers through Link()
// or pass the filled record; the holder must not outlive the list's owner.
template <typename TLinks, typename TLinkRecord>
class TLinkHolder
{
public:
    TLinkHolder(TLinks& links, TLinkRecord link = {}) : FLinks(links), FLink(std::move(link)) { FLinks.Add(&FLink); }
    ~TLinkHolder() { FLinks.Remove(&FLink); }
    TLinkHolder(const TLinkHolder&) = delete;
    TLinkHolder& operator=(const TLinkHolder&) = delete;

    TLinkRecord& Link() { return FLink; }

private:
    TLinks& FLinks;
    TLinkRecord FLink;
};

using TModuleLinkHolder = TLinkHolder<TModuleLinks, TModuleLink>;
using TChannelLinkHolder = TLinkHolder<TChannelLinks, TChannelLink>;

// Holds one listener added to a model's multicast event list and removes it when it goes; it must
// not outlive the list's owner.
template <typename TListeners>
class TListenerHolder
{
public:
    TListenerHolder(TListeners& listeners, typename TListeners::TNotifyEvent onNotify)
        : FListeners(listeners), FListener(listeners.Add(std::move(onNotify)))
    {
    }
    ~TListenerHolder() { FListeners.Remove(FListener); }
    TListenerHolder(const TListenerHolder&) = delete;
    TListenerHolder& operator=(const TListenerHolder&) = delete;

private:
    TListeners& FListeners;
    typename TListeners::TListener* FListener;
};

} // namespace Quorix
