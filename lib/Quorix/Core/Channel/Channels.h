#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Generics/Collections.h"

#include <memory>

namespace Quorix {

class TModule;

// The channels of a module, in order; the list owns them.
class TChannels : public TOwnedList<TChannel>
{
public:
    explicit TChannels(TModule& owner) : FOwner(owner) {}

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
};

} // namespace Quorix
