#pragma once

#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/IO/BusWrapper.h"

#include <memory>
#include <utility>

namespace Quorix {

// Holds one observer record registered on a list (a module's, a channel's, an installation's or
// the bus wrapper's) and removes it when it goes, so a window never pairs Add and Remove by hand.
// Set the handlers through Link() or pass the filled record. The record keeps its address while
// the holder moves; a holder made empty, moved from or assigned a new one lets its record go at
// once. An empty holder holds nothing. A held record must not outlive the list's owner.
template <typename TLinks, typename TLinkRecord, auto Add = &TLinks::Add, auto Remove = &TLinks::Remove>
class TLinkHolder
{
public:
    TLinkHolder() = default;
    TLinkHolder(TLinks& links, TLinkRecord link = {})
        : FLinks(&links), FLink(std::make_unique<TLinkRecord>(std::move(link)))
    {
        (FLinks->*Add)(FLink.get());
    }
    ~TLinkHolder() { Release(); }
    TLinkHolder(TLinkHolder&& other) noexcept
        : FLinks(std::exchange(other.FLinks, nullptr)), FLink(std::move(other.FLink))
    {
    }
    TLinkHolder& operator=(TLinkHolder&& other) noexcept
    {
        if (this != &other) {
            Release();
            FLinks = std::exchange(other.FLinks, nullptr);
            FLink = std::move(other.FLink);
        }
        return *this;
    }
    TLinkHolder(const TLinkHolder&) = delete;
    TLinkHolder& operator=(const TLinkHolder&) = delete;

    explicit operator bool() const { return FLinks != nullptr; }
    // Only while the holder holds a record.
    TLinkRecord& Link() { return *FLink; }

private:
    void Release()
    {
        if (FLinks)
            (FLinks->*Remove)(FLink.get());
        FLinks = nullptr;
        FLink.reset();
    }

    TLinks* FLinks = nullptr;
    std::unique_ptr<TLinkRecord> FLink;
};

using TModuleLinkHolder = TLinkHolder<TModuleLinks, TModuleLink>;
using TChannelLinkHolder = TLinkHolder<TChannelLinks, TChannelLink>;
using TProjectLinkHolder = TLinkHolder<TProjectLinks, TProjectLink>;
using TBusLinkHolder = TLinkHolder<TBusWrapper, TBusLink, &TBusWrapper::RegisterLink, &TBusWrapper::UnregisterLink>;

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
