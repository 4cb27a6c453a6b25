#pragma once

#include "Quorix/Generics/Collections.h"

namespace Quorix {

class TChannel;

// The counter channels of other modules that a module shows; the list only refers to them and
// the model sets its limit.
class TEnergyCounters : public TLimitedList<TChannel*>
{
};

} // namespace Quorix
