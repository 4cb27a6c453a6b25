/*
 * Decides whether a kind of program step and a channel go together. KindAdmitsChannelType is the
 * shared test; choosing a channel for a step also asks for an address, while listing an existing
 * step does not, so a step whose channel has no address still shows on its tab.
 */
#include "forms/config/rules/ProgramStepRules.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Core/Programs/ProgramStepGroup.h"

namespace Quorix {

bool KindAdmitsChannelType(const TProgramStepType& kind, const TChannel& channel)
{
    const TChannelTypes allowed = kind.AllowedChannelTypes();
    const int type = int(channel.GetChannelType());
    // The bound is tested before Contains, so a type number above 31 is never looked up in the
    // set: type 40 passes only when the set is empty.
    return allowed.IsEmpty() || (type <= 31 && allowed.Contains(channel.GetChannelType()));
}

bool IsEligibleChannel(const TProgramStepType& kind, const TChannel& channel)
{
    return KindAdmitsChannelType(kind, channel) && channel.Address() != 0xFF;
}

std::vector<TChannel*> EligibleChannels(const TProgramStepType& kind)
{
    std::vector<TChannel*> channels;
    const TSubChannels<TChannel>& view = kind.SubChannels();
    for (int idx = 0; idx < view.Count(); ++idx)
        if (TChannel* channel = view.GetChannelBySubIdx(idx); IsEligibleChannel(kind, *channel))
            channels.push_back(channel);
    return channels;
}

bool StepBelongsToKind(const TProgramStepType& kind, const TProgramStep_V2& step)
{
    // The null test must stay first, as the channel is dereferenced last.
    return step.Channel() && kind.SubChannels().Contains(step.Channel()) &&
           KindAdmitsChannelType(kind, *step.Channel());
}

} // namespace Quorix
