/*
 * The counter hangs its own link in the channel's list from constructor to destructor, so the
 * channel must outlive it.
 */
#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Observers.h"

namespace QuorixTest {

// Counts the status changes a channel notifies while it lives.
class TStatusCounter
{
public:
    explicit TStatusCounter(Quorix::TChannel& channel) : FChannel(channel)
    {
        FLink.OnStatusChanged = [this](Quorix::TChannel*) { ++Count; };
        FChannel.Links().Add(&FLink);
    }
    ~TStatusCounter() { FChannel.Links().Remove(&FLink); }
    // A copied link's callback would still hold the first object's this and count there.
    TStatusCounter(const TStatusCounter&) = delete;
    TStatusCounter& operator=(const TStatusCounter&) = delete;

    int Count = 0;

private:
    Quorix::TChannel& FChannel;
    Quorix::TChannelLink FLink;
};

} // namespace QuorixTest
