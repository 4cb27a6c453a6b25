#pragma once

#include "Quorix/Generics/Collections.h"

#include <memory>

namespace Quorix {

class TChannel;

// A sensor channel of another module that a panel shows.
struct TRemoteSensor
{
    TChannel* Sensor = nullptr; // not owned; the installation clears it before the channel goes
    bool ShowControls = false;
};

// A panel's remote sensors; the list owns its entries and the panel model sets its limit.
class TRemoteSensors : public TLimitedList<std::unique_ptr<TRemoteSensor>>
{
public:
    // The index of the first entry that shows the channel, or -1.
    int IndexOfSensor(const TChannel* channel) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Item(i)->Sensor == channel)
                return i;
        return -1;
    }
    // The first entry that shows the channel, or none.
    TRemoteSensor* FindBySensor(const TChannel* channel) const
    {
        const int index = IndexOfSensor(channel);
        return index >= 0 ? Item(index).get() : nullptr;
    }
    bool ContainsSensor(const TChannel* channel) const { return IndexOfSensor(channel) >= 0; }
};

} // namespace Quorix
