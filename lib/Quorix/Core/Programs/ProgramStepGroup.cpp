/*
 * Registers the kinds of program step a module offers and answers questions about the steps behind
 * them. Each kind pairs a channel view with a reference to a step list, and the Add overloads that
 * build a kind pass the group's own list. The step queries all go through AnyStep, which reaches
 * the steps by way of the registered kinds, so kinds must be added before a query can find
 * anything.
 */
#include "Quorix/Core/Programs/ProgramStepGroup.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Programs/ProgramStepQueries.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include <algorithm>

namespace Quorix {

namespace {

// A view on the channel's own place in its module's list; empty when the list does not hold it.
TSubChannels<TChannel> OneChannelView(const TChannel& channel)
{
    const int idx = channel.Owner().IndexOf(&channel);
    // Both bounds are inclusive: index 3 gives the view 3 to 3, while 0 to -1 spans nothing.
    return idx < 0 ? TSubChannels<TChannel>(channel.Owner(), 0, -1)
                   : TSubChannels<TChannel>(channel.Owner(), idx, idx);
}

bool IsAlarm1(TTimeBase timeBase)
{
    return timeBase == TTimeBase::tbWakeUpTime1 || timeBase == TTimeBase::tbBedTime1;
}

bool IsAlarm2(TTimeBase timeBase)
{
    return timeBase == TTimeBase::tbWakeUpTime2 || timeBase == TTimeBase::tbBedTime2;
}

} // namespace

// The step list is held by reference and must outlive the kind.
TProgramStepType::TProgramStepType(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType,
                                   const TSubChannels<TChannel>& channels, TProgramSteps_V2& aProgramSteps,
                                   TChannelTypes aAllowedChannelTypes)
    : FSubChannels(channels), FProgramSteps(aProgramSteps), FProgramStepTypeName(aTypeName),
      FProgramStepActionType(aActionType), FAllowedChannelTypes(aAllowedChannelTypes)
{
}

// The channel's index is looked up once, here, so the channel must already be in its owner's list
// or the view stays empty.
TProgramStepType::TProgramStepType(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType,
                                   TChannel& aChannel, TProgramSteps_V2& aProgramSteps,
                                   TChannelTypes aAllowedChannelTypes)
    : TProgramStepType(aTypeName, aActionType, OneChannelView(aChannel), aProgramSteps, aAllowedChannelTypes)
{
}

TProgramStepType& TProgramStepGroup::Add(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType,
                                         const TSubChannels<TChannel>& channels)
{
    return Add(std::make_unique<TProgramStepType>(aTypeName, aActionType, channels, FProgramSteps, TChannelTypes()));
}

TProgramStepType& TProgramStepGroup::Add(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType,
                                         TChannel& aChannel)
{
    return Add(std::make_unique<TProgramStepType>(aTypeName, aActionType, aChannel, FProgramSteps, TChannelTypes()));
}

TProgramStepType& TProgramStepGroup::Add(std::unique_ptr<TProgramStepType> aProgramStepType)
{
    FList.push_back(std::move(aProgramStepType));
    // The kind lives on the heap, so the returned reference survives later growth of FList.
    return *FList.back();
}

TProgramStepType& TProgramStepGroup::GetProgramStepType(int idx) const
{
    if (idx < 0 || idx >= Count())
        RaiseListIndexError(idx);
    return *FList[std::size_t(idx)];
}

void TProgramStepGroup::ClearAllProgramSteps()
{
    // Kinds sharing one list clear it repeatedly, which is harmless.
    for (const auto& type : FList)
        type->ProgramSteps().Clear();
}

template <typename Pred>
bool TProgramStepGroup::AnyStep(Pred pred) const
{
    // A shared list is walked again for each kind until a step matches; this costs time but cannot
    // change a yes-or-no answer, though it would spoil a count.
    return std::any_of(FList.begin(), FList.end(), [&](const auto& type) {
        const TProgramSteps_V2& steps = type->ProgramSteps();
        return std::any_of(steps.begin(), steps.end(), [&](const auto& step) { return pred(*step); });
    });
}

bool TProgramStepGroup::HasProgramSteps() const
{
    return AnyStep([](const TProgramStep_V2&) { return true; });
}

bool TProgramStepGroup::HasAlarm1Steps() const
{
    return AnyStep([](const TProgramStep_V2& step) { return IsAlarm1(step.TimeBase()); });
}

bool TProgramStepGroup::HasAlarm2Steps() const
{
    return AnyStep([](const TProgramStep_V2& step) { return IsAlarm2(step.TimeBase()); });
}

bool TProgramStepGroup::HasSunriseSteps() const
{
    return AnyStep([](const TProgramStep_V2& step) { return step.TimeBase() == TTimeBase::tbSunrise; });
}

bool TProgramStepGroup::HasSunsetSteps() const
{
    return AnyStep([](const TProgramStep_V2& step) { return step.TimeBase() == TTimeBase::tbSunset; });
}

bool TProgramStepGroup::ChannelHasProgramSteps(const TChannel* aChannel) const
{
    // A null aChannel matches the steps that have no channel set.
    return AnyStep([aChannel](const TProgramStep_V2& step) { return step.Channel() == aChannel; });
}

bool TProgramStepGroup::ChannelHasTemperatureProgramSteps(const TChannel* aChannel) const
{
    return AnyStep([aChannel](const TProgramStep_V2& step) {
        // The channel is compared first, so steps of other channels never reach the lookup, which
        // can raise.
        return step.Channel() == aChannel
               && GetProgramStepTypeName(ProgramStepActionsLoader, step) == TProgramStepTypeName::pstnThermostat;
    });
}

} // namespace Quorix
