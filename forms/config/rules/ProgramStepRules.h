#pragma once

#include <vector>

namespace Quorix {

class TChannel;
class TProgramStepType;
class TProgramStep_V2;

// The kind admits the channel's type: no allowed types, or the type among them (a type above 31
// never qualifies).
bool KindAdmitsChannelType(const TProgramStepType& kind, const TChannel& channel);
// A new or edited step of the kind may act on the channel: its type is admitted and it has an
// address (not 255).
bool IsEligibleChannel(const TProgramStepType& kind, const TChannel& channel);
// The kind's channels that a step may act on, in channel order.
std::vector<TChannel*> EligibleChannels(const TProgramStepType& kind);
// The step is listed on the kind's tab: its channel is one of the kind's and its type is admitted.
bool StepBelongsToKind(const TProgramStepType& kind, const TProgramStep_V2& step);

} // namespace Quorix
