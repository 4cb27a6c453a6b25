#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Generics/Collections.h"

#include <memory>

namespace Quorix {

class TModule;

// The channels of a module, in order; the list owns them, unless it is made as a second list
// that only refers to some of the module's channels (for a view that leaves channels out).
class TChannels : public TOwnedList<TChannel>
{
public:
    explicit TChannels(TModule& owner, bool ownsChannels = true) : FOwner(owner), FOwnsChannels(ownsChannels) {}
    ~TChannels();
    TChannels(const TChannels&) = delete;
    TChannels& operator=(const TChannels&) = delete;

    TModule& Owner() const { return FOwner; }

    // Appends the channel, numbered by its position (index + 1) or by channelIdx.
    template <typename T>
    T* AddNew(std::unique_ptr<T> channel)
    {
        return AddNew(std::move(channel), Count() + 1);
    }
    template <typename T>
    T* AddNew(std::unique_ptr<T> channel, int channelIdx)
    {
        T* raw = channel.get();
        AppendNumbered(std::move(channel), channelIdx);
        return raw;
    }

    // Appends a channel of the module's own list to a list that does not own its channels; the
    // channel keeps its number.
    void AddReference(TChannel* channel);

    // Some channel has the action type.
    bool HasActionType(TActionType actionType) const;
    // The first channel with that id and action type on that bus address.
    TChannel* GetChannelById(uint8_t address, int id, TActionType actionType) const;
    // The same among the visible channels.
    TChannel* GetVisibleChannelById(uint8_t address, int id, TActionType actionType) const;
    // The channel at the 0-based list index; raises ERangeError outside the list.
    TChannel* GetChannelBySequenceNumber(int number) const { return Item(number); }
    // The first visible channel with that number.
    TChannel* GetChannelByChannelId(int id) const;
    TChannel* GetChannelByInternalId(int internalId) const;
    TChannel* GetChannelByType(TChannelType channelType) const;
    int GetNumberOfChannelsByType(TChannelType channelType) const;

private:
    static bool HasId(const TChannel& channel, uint8_t address, int id, TActionType actionType);
    void AppendNumbered(std::unique_ptr<TChannel> channel, int channelIdx);
    template <typename Pred>
    TChannel* Find(Pred pred) const;

    TModule& FOwner;
    bool FOwnsChannels;
};

} // namespace Quorix
