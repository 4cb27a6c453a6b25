#pragma once

#include "Quorix/Enums.h"

#include <QString>

namespace Quorix {

// The name of a channel type as the user reads it ("Relay", "Motion sensor", ...), in the current
// interface language. Several types share a name: the two blind types read "Blind".
QString ChannelTypeDisplayName(TChannelType type);

} // namespace Quorix
