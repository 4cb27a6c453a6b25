#pragma once

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Exception.h"
#include "Quorix/Generics/Collections.h"

namespace Quorix {

// A channel is not of the class a typed view expects.
class EInvalidCast : public Exception
{
public:
    using Exception::Exception;
};

[[noreturn]] void RaiseInvalidCast();

// A typed view on the list indices FromIdx .. ToIdx of a module's channels, for a group of
// channels of one class. The view owns nothing; channels added later stay outside it.
template <typename T>
class TSubChannels
{
public:
    explicit TSubChannels(const TChannels& channels) : TSubChannels(channels, 0, channels.Count() - 1) {}
    TSubChannels(const TChannels& channels, int fromIdx, int toIdx)
        : FChannels(channels), FFromIdx(fromIdx), FToIdx(toIdx)
    {
    }

    // The list the view is on.
    const TChannels& Channels() const { return FChannels; }
    int FromIdx() const { return FFromIdx; }
    int ToIdx() const { return FToIdx; }
    int Count() const { return FToIdx - FFromIdx + 1; }

    // Raises ERangeError outside the view or the list and EInvalidCast for a channel of another
    // class.
    T* GetChannelBySubIdx(int idx) const
    {
        if (idx < 0 || idx >= Count())
            RaiseListIndexError(idx);
        T* channel = dynamic_cast<T*>(FChannels.Item(FFromIdx + idx));
        if (!channel)
            RaiseInvalidCast();
        return channel;
    }
    bool Contains(const TChannel* channel) const
    {
        const int idx = FChannels.IndexOf(channel);
        return idx >= 0 && idx >= FFromIdx && idx <= FToIdx;
    }
    // The last channel of the view with that internal id.
    T* GetChannelByInternalId(int internalId) const
    {
        for (int idx = Count() - 1; idx >= 0; --idx)
            if (T* channel = GetChannelBySubIdx(idx); channel->InternalId() == internalId)
                return channel;
        return nullptr;
    }

private:
    const TChannels& FChannels;
    int FFromIdx;
    int FToIdx;
};

} // namespace Quorix
