#pragma once

#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Enums.h"

#include <memory>
#include <vector>

namespace Quorix {

// One kind of program step a module offers: the channels its steps act on, tied to one list of
// program-step actions. The pages list a step under a kind when its channel is in the kind's view
// and the allowed types admit the channel's type (an empty set admits every channel).
class TProgramStepType
{
public:
    // Over a view of the module's channels.
    TProgramStepType(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType,
                     const TSubChannels<TChannel>& channels, TProgramSteps_V2& aProgramSteps,
                     TChannelTypes aAllowedChannelTypes);
    // Over one channel of a module.
    TProgramStepType(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType, TChannel& aChannel,
                     TProgramSteps_V2& aProgramSteps, TChannelTypes aAllowedChannelTypes);
    TProgramStepType(const TProgramStepType&) = delete;
    TProgramStepType& operator=(const TProgramStepType&) = delete;

    TProgramStepTypeName ProgramStepTypeName() const { return FProgramStepTypeName; }
    TProgramStepActionType ProgramStepActionType() const { return FProgramStepActionType; }
    const TSubChannels<TChannel>& SubChannels() const { return FSubChannels; }
    // The module's step list, shared by all its kinds.
    TProgramSteps_V2& ProgramSteps() const { return FProgramSteps; }
    TChannelTypes AllowedChannelTypes() const { return FAllowedChannelTypes; }

private:
    TSubChannels<TChannel> FSubChannels;
    TProgramSteps_V2& FProgramSteps;
    TProgramStepTypeName FProgramStepTypeName;
    TProgramStepActionType FProgramStepActionType;
    TChannelTypes FAllowedChannelTypes;
};

// The kinds of program step of a module, in registration order: readers of step records and the
// step queries take the first kind that matches.
class TProgramStepGroup
{
public:
    explicit TProgramStepGroup(TProgramSteps_V2& aProgramSteps) : FProgramSteps(aProgramSteps) {}
    TProgramStepGroup(const TProgramStepGroup&) = delete;
    TProgramStepGroup& operator=(const TProgramStepGroup&) = delete;

    // Each appends one kind and returns it; the first two admit every channel type.
    TProgramStepType& Add(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType,
                          const TSubChannels<TChannel>& channels);
    template <typename T>
    TProgramStepType& Add(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType,
                          const TSubChannels<T>& channels)
    {
        return Add(aTypeName, aActionType,
                   TSubChannels<TChannel>(channels.Channels(), channels.FromIdx(), channels.ToIdx()));
    }
    TProgramStepType& Add(TProgramStepTypeName aTypeName, TProgramStepActionType aActionType, TChannel& aChannel);
    TProgramStepType& Add(std::unique_ptr<TProgramStepType> aProgramStepType);

    // Raises ERangeError outside 0 .. Count() - 1.
    TProgramStepType& GetProgramStepType(int idx) const;
    int Count() const { return int(FList.size()); }
    int ProgramStepCount() const { return FProgramSteps.Count(); }
    TProgramSteps_V2& ProgramSteps() const { return FProgramSteps; }

    // Empties the step list of every kind.
    void ClearAllProgramSteps();

    // These walk the steps of every kind, enabled or not; a group without kinds has none.
    bool HasProgramSteps() const;
    bool HasAlarm1Steps() const;
    bool HasAlarm2Steps() const;
    bool HasSunriseSteps() const;
    bool HasSunsetSteps() const;
    bool ChannelHasProgramSteps(const TChannel* aChannel) const;
    // A step of the channel is a thermostat step in the process-wide program-step catalogue;
    // raises as GetProgramStepTypeName for such a step whose action number no kind knows.
    bool ChannelHasTemperatureProgramSteps(const TChannel* aChannel) const;

private:
    template <typename Pred>
    bool AnyStep(Pred pred) const;

    std::vector<std::unique_ptr<TProgramStepType>> FList;
    TProgramSteps_V2& FProgramSteps;
};

} // namespace Quorix
