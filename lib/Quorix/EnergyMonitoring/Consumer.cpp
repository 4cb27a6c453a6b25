/*
 * Tests the consumer selections with small predicates, for a channel already in use and for the
 * number at one activation level.
 */
#include "Quorix/EnergyMonitoring/Consumer.h"

namespace Quorix {

bool TEnergyConsumerSelections::HasChannel(const TChannel* channel) const
{
    return AnyOf([channel](const TEnergyConsumerSelection& s) { return s.Channel() == channel; });
}

int TEnergyConsumerSelections::NumAtLevel(TEnergyConsumerActivationLevel level) const
{
    return CountIf([level](const TEnergyConsumerSelection& s) { return s.Level() == level; });
}

} // namespace Quorix
