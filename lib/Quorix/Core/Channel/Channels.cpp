/*
 * Fills a module's channel list and searches it. The lookups, apart from the counting one, hand a
 * predicate to Find, which returns the first match in list order or null, so the order of
 * appending decides between channels that share an id. A list that only refers to channels keeps
 * its pointers in the same storage as an owning one and lets go of them on destruction.
 */
#include "Quorix/Core/Channel/Channels.h"

#include <algorithm>

namespace Quorix {

bool TChannels::HasId(const TChannel& channel, uint8_t address, int id, TActionType actionType)
{
    return channel.Id() == id && channel.IsType(actionType) && channel.Address() == address;
}

// Runs before the base list is destroyed, so a referring list is already empty by the time the
// base would free its items.
TChannels::~TChannels()
{
    if (!FOwnsChannels)
        while (!IsEmpty())
            (void)Take(Count() - 1).release(); // the module's own list frees them
}

void TChannels::AddReference(TChannel* channel)
{
    Q_ASSERT(!FOwnsChannels && channel && &channel->Owner().Owner() == &FOwner);
    // The unique_ptr is ownership in form only: Append asks for one, and the destructor releases
    // it undeleted.
    Append(std::unique_ptr<TChannel>(channel));
}

void TChannels::AppendNumbered(std::unique_ptr<TChannel> channel, int channelIdx)
{
    Q_ASSERT(FOwnsChannels && &channel->Owner() == this);
    channel->SetChannelIdx(channelIdx);
    Append(std::move(channel));
}

template <typename Pred>
TChannel* TChannels::Find(Pred pred) const
{
    for (TChannel* channel : *this)
        if (pred(*channel))
            return channel;
    return nullptr;
}

bool TChannels::HasActionType(TActionType actionType) const
{
    return Find([&](const TChannel& c) { return c.IsType(actionType); }) != nullptr;
}

TChannel* TChannels::GetChannelById(uint8_t address, int id, TActionType actionType) const
{
    return Find([&](const TChannel& c) { return HasId(c, address, id, actionType); });
}

TChannel* TChannels::GetVisibleChannelById(uint8_t address, int id, TActionType actionType) const
{
    return Find([&](const TChannel& c) { return HasId(c, address, id, actionType) && c.Visible(); });
}

TChannel* TChannels::GetChannelByChannelId(int id) const
{
    return Find([&](const TChannel& c) { return c.Visible() && c.ChannelIdx() == id; });
}

TChannel* TChannels::GetChannelByInternalId(int internalId) const
{
    return Find([&](const TChannel& c) { return c.InternalId() == internalId; });
}

TChannel* TChannels::GetChannelByType(TChannelType channelType) const
{
    return Find([&](const TChannel& c) { return c.GetChannelType() == channelType; });
}

int TChannels::GetNumberOfChannelsByType(TChannelType channelType) const
{
    return int(std::count_if(begin(), end(), [&](const TChannel* c) { return c->GetChannelType() == channelType; }));
}

} // namespace Quorix
