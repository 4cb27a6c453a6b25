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
};

} // namespace Quorix
