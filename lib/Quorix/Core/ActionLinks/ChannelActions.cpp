/*
 * Keeps each action link filed consistently with its two channels: the subject's list owns it, and
 * the initiator's list refers to it. Add checks catalogue, existing links and limit, the link's
 * constructor then files it with the initiator, and Append puts it in the owner's list. Append and
 * Erase change entries, keys and own count together, and a changed initiator or number has to
 * reach the keys through Rekey, because Find reads nothing else. A link its initiator does not
 * list waits in that channel's FUnlisted, so that the channel can still detach itself when it
 * goes.
 */
#include "Quorix/Core/ActionLinks/ChannelActions.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Exceptions.h"
#include "Quorix/Format.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <memory>

namespace Quorix {

namespace {

bool SelectsChannel(const TQuorixActionParameter* part)
{
    using enum TQuorixActionParameterType;
    const TQuorixActionParameterType type = part->ParameterType();
    return type == vtChannelId || type == vtChannelId7 || type == vtChannelBits20;
}

// The parameter bytes made channel-neutral for another subject: a parameter that selects the
// subject channel keeps only its bits 3 to 7. Without catalogue the bytes stay as they are.
TActionParameterBytes ChannelNeutral(TActionParameterBytes parameters, const TChannel& subject, int32_t actionId)
{
    if (!ActionsLoader)
        return parameters;
    const TQuorixActionParameterList& catalogueParameters = ChannelAction(ActionsLoader, subject, actionId).Parameters();
    // The catalogue may know more or fewer parameters than the four bytes held here; the smaller
    // count keeps both indexes in range.
    const int count = std::min(catalogueParameters.Count(), int(parameters.size()));
    for (int i = 0; i < count; ++i) {
        const TParameters parts = ActionsLoader->UnwrapParameter(catalogueParameters.Items(i));
        // One selecting part is enough, whatever else the parameter unwraps to: 0x0B becomes 0x08,
        // while a parameter without such a part keeps 0x0B.
        if (std::any_of(parts.begin(), parts.end(), SelectsChannel))
            parameters[std::size_t(i)] &= 0xF8;
    }
    return parameters;
}

} // namespace

// A refused initiator leaves no trace, since the checks run before any list is touched. They ask
// for the subject, so FOwner has to be set by then.
TChannelAction::TChannelAction(TChannelActions& owner, TChannel* initiator, int32_t id) : FOwner(&owner), FId(id)
{
    // Not yet in the owner's list: no key to update there.
    AssignInitiator(initiator);
}

TChannelAction::~TChannelAction()
{
    // Undoes the initiator's side only. The owner's list must have dropped the link before, or it
    // would keep a pointer to freed memory.
    Unregister();
}

TChannel& TChannelAction::Subject() const
{
    // The subject is not stored: it follows from the owning list, so moving the link to another
    // list changes its subject.
    return FOwner->Owner();
}

void TChannelAction::SetSubject(TChannel* value)
{
    if (!value || value == &Subject())
        return;
    if (!value->IsType(TActionType::atSubject))
        throw EBusError(Tr("Quorix.Core", "Please select a valid subject."));
    value->Actions().Add(this);
}

void TChannelAction::CheckInitiatorType(const TChannel* value) const
{
    // A link may stand without an initiator, so null passes.
    if (!value)
        return;
    if (!value->IsType(TActionType::atInitiator))
        throw EBusError(Tr("Quorix.Core", "Please select a valid initiator."));
    // A link from a channel to itself would stand twice in one list.
    if (value == &Subject())
        throw Exception(Tr("Quorix.Core", "Cannot link channel to itself"));
}

void TChannelAction::SetInitiator(TChannel* value)
{
    if (value == FInitiator)
        return;
    AssignInitiator(value);
    // The owner's key still names the old initiator here; without this step Find would miss the
    // link.
    Rekey();
}

void TChannelAction::AssignInitiator(TChannel* value)
{
    if (value == FInitiator)
        return;
    CheckInitiatorType(value);
    if (value) {
        const TQuorix* subjectInstallation = Subject().Parent().Quorix();
        const TQuorix* initiatorInstallation = value->Parent().Quorix();
        // Only two known, different installations are refused. If either module belongs to none,
        // the link is accepted.
        if (subjectInstallation && initiatorInstallation && subjectInstallation != initiatorInstallation)
            throw EBusError(Tr("Quorix.Core", "Cannot link initiator from different project"));
    }
    // The checks all come before this step, so a throw leaves the link with its old initiator.
    Unregister();
    Register(value, true);
}

void TChannelAction::RebindInitiatorForClone(TChannel* value)
{
    if (value == FInitiator)
        return;
    // Unlike AssignInitiator, this does not compare installations. The copy leaves the unlisted
    // register of the original initiator and becomes a listed reference of value.
    CheckInitiatorType(value);
    Unregister();
    Register(value, true);
    Rekey();
}

void TChannelAction::SetId(int32_t value)
{
    FId = value;
    // Has to follow the assignment, because the key is copied from the link.
    Rekey();
}

void TChannelAction::Rekey() const
{
    FOwner->Rekey(this);
    // An unlisted link has no key with its initiator, so there is nothing to update on that side.
    if (FInitiator && FListed)
        FInitiator->Actions().Rekey(this);
}

void TChannelAction::Register(TChannel* value, bool listed)
{
    // Set before Append, which copies the initiator into the key. An earlier initiator is not
    // informed here: a link still filed with one goes through Unregister first.
    FInitiator = value;
    FListed = listed && value;
    if (!value)
        return;
    if (listed)
        value->Actions().Append(this);
    else
        value->Actions().FUnlisted.push_back(this);
}

// Leaves the owner's key as it is; a caller that keeps the link in its list has to call Rekey
// afterwards.
void TChannelAction::Unregister()
{
    if (!FInitiator)
        return;
    TChannelActions& list = FInitiator->Actions();
    if (FListed) {
        list.Erase(this);
    } else {
        auto& unlisted = list.FUnlisted;
        // The base of a reverse iterator lies one past its element, hence the step before erasing.
        if (const auto it = std::find(unlisted.rbegin(), unlisted.rend(), this); it != unlisted.rend())
            unlisted.erase(std::next(it).base());
    }
    FInitiator = nullptr;
    FListed = false;
}

uint8_t TChannelAction::GetParameter(int idx) const
{
    if (idx < 0 || idx >= int(FP.size()))
        throw Exception(Format(Tr("Quorix.Core", "Could not get parameter with index %d"), {idx}));
    // Only the low byte comes back: after SetP1(0x1FF) this returns 0xFF for index 0, while P1
    // still returns 0x1FF.
    return uint8_t(FP[std::size_t(idx)]);
}

void TChannelAction::SetParameter(int idx, uint8_t value)
{
    if (idx < 0 || idx >= int(FP.size()))
        throw Exception(Format(Tr("Quorix.Core", "Could not set parameter with index %d"), {idx}));
    FP[std::size_t(idx)] = value;
}

void TChannelAction::Delete()
{
    // Going through the owner's list makes Remove free the link, so the object no longer exists
    // when this returns.
    FOwner->Remove(this);
}

TChannelActions::~TChannelActions()
{
    Clear();
    for (TChannelAction* action : FUnlisted) {
        // The fields are reset directly, because Unregister would erase from the very register
        // this loop walks. With the initiator null, Rekey touches only the owner's key.
        action->FInitiator = nullptr;
        action->FListed = false;
        action->Rekey();
    }
}

TChannelAction* TChannelActions::GetAction(int idx) const
{
    if (idx < 0 || idx >= Count())
        RaiseListIndexError(idx);
    return FActions[std::size_t(idx)];
}

void TChannelActions::Append(TChannelAction* action)
{
    FActions.push_back(action);
    FKeys.push_back({action->FInitiator, action->FId});
    // Ownership is read from the link, so a link that moves here needs its new FOwner before it is
    // appended.
    if (IsOwn(action))
        ++FOwnCount;
}

bool TChannelActions::Erase(TChannelAction* action)
{
    // From the back: lists are mostly emptied from their end.
    const auto it = std::find(FActions.rbegin(), FActions.rend(), action);
    if (it == FActions.rend())
        return false;
    // The forward index serves both vectors. With a match at index 1 of three entries, the reverse
    // iterator's base is index 2, and one step brings it to 1.
    const auto index = std::distance(FActions.begin(), std::next(it).base());
    FActions.erase(FActions.begin() + index);
    FKeys.erase(FKeys.begin() + index);
    // The link must still name its old owner at this point, otherwise the own count would stay one
    // too high.
    if (IsOwn(action))
        --FOwnCount;
    return true;
}

void TChannelActions::Rekey(const TChannelAction* action)
{
    const auto it = std::find(FActions.begin(), FActions.end(), action);
    // A link that is not in the list, such as one under construction, is passed over.
    if (it != FActions.end())
        FKeys[std::size_t(it - FActions.begin())] = {action->FInitiator, action->FId};
}

void TChannelActions::Free(TChannelAction* action)
{
    // Deletes the link on return, after both lists have let go of it. The owner is taken from the
    // link, so this works from the initiator's list as well.
    std::unique_ptr<TChannelAction> doomed(action);
    action->FOwner->Erase(action);
    action->Unregister();
}

TChannelAction* TChannelActions::Add(TChannel* initiator, int32_t actionId)
{
    if (!StorableInModuleTable(actionId)) {
        FOwner.Parent().LogWrite(QStringLiteral("Actions"),
                                 Tr("Quorix.Core", "The catalogue has no action %d for channel %d: the link was not made"),
                                 {actionId, FOwner.ChannelIdx()});
        return nullptr;
    }
    TChannelAction* existing = Find(initiator, actionId);
    if (existing && !ChannelAction(ActionsLoader, FOwner, actionId).ActionMap()->AllowDuplicate())
        return existing;
    // Asked before the limit, so a channel that cannot initiate gives null, or the link already
    // found, and no limit error.
    if (!initiator || !initiator->IsType(TActionType::atInitiator))
        return existing;
    // Only a new link needs room: asking again for one that exists and allows no duplicate
    // succeeds on a full list too.
    if (!CanAdd(initiator, actionId))
        throw ActionLimitException(FOwner.Parent().FullCaption());
    // Held by the smart pointer until it is in the list; if Append throws, the destructor takes
    // the link back from its initiator.
    auto action = std::make_unique<TChannelAction>(*this, initiator, actionId);
    Append(action.get());
    return action.release();
}

TChannelAction* TChannelActions::Add(TChannelAction* action)
{
    if (action->FInitiator == &FOwner) {
        // A reference that was removed earlier returns from the register to the list; one already
        // listed is left alone.
        if (!action->FListed) {
            action->Unregister();
            action->Register(&FOwner, true);
        }
        return action;
    }
    if (IsOwn(action))
        throw Exception(Tr("Quorix.Core", "Cannot link channel to itself"));
    // Erase runs while the link still names its old owner, and Append once it names this one, so
    // both own counts come out right.
    action->FOwner->Erase(action);
    action->FOwner = this;
    Append(action);
    return action;
}

void TChannelActions::Remove(TChannelAction* action)
{
    if (!action)
        return;
    if (IsOwn(action)) {
        Free(action);
        return;
    }
    // Only a reference of the initiator's list can stand here; the link keeps its initiator.
    if (Erase(action) && action->FInitiator == &FOwner) {
        // The link lives on with its subject and still points at this channel, so the register has
        // to know it for the destructor.
        action->FListed = false;
        FUnlisted.push_back(action);
    }
}

TChannelAction* TChannelActions::Extract(TChannelAction* action)
{
    if (!action || !Erase(action))
        return nullptr;
    // An own link keeps its owner and its place with the initiator, although the owner's list no
    // longer holds it; a reference goes to the register as in Remove.
    if (!IsOwn(action) && action->FInitiator == &FOwner) {
        action->FListed = false;
        FUnlisted.push_back(action);
    }
    return action;
}

TChannelAction* TChannelActions::Find(const TChannel* channel, int32_t actionId) const
{
    // For keys (A,5), (B,5), (A,5) a search for A and 5 returns the third entry. References carry
    // this channel itself as initiator, so a search for another channel meets own actions only.
    for (std::size_t i = FKeys.size(); i-- > 0;)
        if (FKeys[i].Initiator == channel && FKeys[i].Id == actionId)
            return FActions[i];
    return nullptr;
}

bool TChannelActions::HasLinksTo(const TChannel* channel) const
{
    // Visits the links themselves, since a key does not hold the subject.
    return std::any_of(FActions.begin(), FActions.end(), [channel](const TChannelAction* action) {
        return &action->Subject() == channel || action->FInitiator == channel;
    });
}

void TChannelActions::Clear()
{
    // Each link stands here either as own action or as the reference of its initiator: freeing
    // it takes it out of this list.
    while (!FActions.empty())
        Free(FActions.back());
    FUnresolved.clear();
}

void TChannelActions::ClearOwnActions()
{
    // Runs backwards because Free erases the entry at i, which shifts only entries already
    // visited.
    for (int i = Count() - 1; i >= 0; --i)
        if (IsOwn(FActions[std::size_t(i)]))
            Free(FActions[std::size_t(i)]);
    FUnresolved.clear();
}

void TChannelActions::ClearUnresolved(int32_t table)
{
    std::erase_if(FUnresolved, [table](const TUnresolvedAction& record) { return record.Table == table; });
}

void TChannelActions::ClearUnresolved(int32_t table, int32_t actionId)
{
    std::erase_if(FUnresolved, [=](const TUnresolvedAction& record) { return record.Table == table && record.Id == actionId; });
}

int TChannelActions::UnresolvedCount(int32_t actionId) const
{
    return int(std::count_if(FUnresolved.begin(), FUnresolved.end(),
                             [actionId](const TUnresolvedAction& record) { return record.Id == actionId; }));
}

void TChannelActions::ClearDuplicates()
{
    const auto valid = [](const TChannelAction* action) { return action->FInitiator && action->FId >= 0; };
    for (int a = Count() - 1; a >= 0; --a) {
        TChannelAction* action = FActions[std::size_t(a)];
        if (!valid(action)) {
            Remove(action);
            continue;
        }
        for (int b = a - 1; b >= 0; --b) {
            TChannelAction* earlier = FActions[std::size_t(b)];
            if (!valid(earlier)) {
                Remove(earlier);
                // Removing an earlier entry moves action down one place. With a at 3 and b at 1,
                // action is now at 2, and the outer loop goes on with 1.
                --a;
            } else if (IsDuplicateAction(earlier, action)) {
                Remove(action);
                // The link may have been freed just now and must not be compared again.
                break;
            }
        }
    }
}

int TChannelActions::CopyTo(TChannelActions& target)
{
    // Walks a copy of the entries, so that an Add that reaches this list cannot disturb the loop.
    const std::vector<TChannelAction*> entries = FActions;
    for (TChannelAction* action : entries) {
        const TActionParameterBytes parameters = ChannelNeutral(action->FP, action->Subject(), action->FId);
        TChannelAction* copy = IsOwn(action) ? target.Add(action->FInitiator, action->FId)
                                             : action->Subject().Actions().Add(&target.FOwner, action->FId);
        // Add may return null, which is skipped, or a link that was there before, whose parameters
        // are then overwritten.
        if (copy)
            copy->FP = parameters;
    }
    return target.Count();
}

bool TChannelActions::StorableInModuleTable(int32_t actionId) const
{
    // The limit type of the first channel speaks for the whole module, whichever channel is asked.
    const TChannels& channels = FOwner.Parent().Channels();
    if (!ActionsLoader || channels.Count() == 0
        || channels.Item(0)->Actions().LimitType() != TActionLimitType::altModule)
        return true;
    return FindChannelAction(ActionsLoader, FOwner, actionId) != nullptr;
}

void TChannelActions::SetLimit(TActionLimitType limitType, int numActions)
{
    FActionLimitType = limitType;
    // Before a limit is set it is -1, and CanAdd then refuses every link.
    FLimit = numActions;
}

bool TChannelActions::CanAdd(const TChannel*, int32_t actionId) const
{
    int used = 0;
    switch (FActionLimitType) {
    case TActionLimitType::altAction:
        // Links with other numbers do not count here: with limit 2, a third link with the same
        // number is refused, but one with another number is not.
        used = CountOwnActionsWithId(FOwner, actionId) + UnresolvedCount(actionId);
        break;
    case TActionLimitType::altModule:
        used = CountModuleActions(FOwner.Parent());
        for (const TChannel* channel : FOwner.Parent().Channels())
            used += int(channel->Actions().FUnresolved.size());
        break;
    default:
        used = FOwnCount + int(FUnresolved.size());
        break;
    }
    int referenced = 0;
    for (const TChannelActions* reference : FReferences)
        referenced += reference->Count();
    // With limit 10, 7 links and 2 unresolved records leave room for one more; a single entry in a
    // referenced list takes that room.
    return FLimit - (used + referenced) > 0;
}

void TChannelActions::AddChannelActionReference(const TChannelActions* reference)
{
    // Only the pointer is kept, so the list must outlive this entry or
    // ClearChannelActionReferences must be called first.
    FReferences.push_back(reference);
}

void TChannelActions::AssignTo(TChannelActions& dest) const
{
    dest.FActionLimitType = FActionLimitType;
    dest.FLimit = FLimit;
    dest.FUnresolved = FUnresolved;
    for (TChannelAction* action : FActions) {
        if (!IsOwn(action))
            continue;
        const TActionParameterBytes parameters = ChannelNeutral(action->FP, action->Subject(), action->FId);
        // Made without initiator so that the constructor files nothing. Registering it as unlisted
        // leaves the initiator's list unchanged, and doing so before Append puts the right
        // initiator in the key.
        auto copy = std::make_unique<TChannelAction>(dest, nullptr, action->FId);
        copy->FP = parameters;
        copy->FExecuteOnRelease = action->FExecuteOnRelease;
        copy->Register(action->FInitiator, false);
        dest.Append(copy.release());
    }
}

void TChannelActions::Replace(TChannelActions& first, TChannelActions& second, const std::vector<TRelink>& links)
{
    struct TListState
    {
        std::vector<TChannelAction*> Actions;
        std::vector<TKey> Keys;
        int OwnCount;
        std::vector<TChannelAction*> Unlisted;
    };
    struct TLinkState
    {
        TChannel* Initiator;
        bool Listed;
    };

    // A link between the two channels stands in both lists but is collected once, since it is
    // deleted once at the end.
    std::vector<TChannelAction*> old;
    for (const TChannelActions* list : {&first, &second})
        for (TChannelAction* action : list->FActions)
            if (std::find(old.begin(), old.end(), action) == old.end())
                old.push_back(action);

    // Every list the old and the new links stand in, as it is now.
    std::map<TChannelActions*, TListState> lists;
    const auto keep = [&lists](TChannel* channel) {
        if (channel) {
            TChannelActions& list = channel->Actions();
            // The first snapshot of a list stays; meeting the same list again changes nothing.
            lists.try_emplace(&list, TListState{list.FActions, list.FKeys, list.FOwnCount, list.FUnlisted});
        }
    };
    keep(&first.FOwner);
    keep(&second.FOwner);
    std::vector<TLinkState> oldStates;
    for (TChannelAction* action : old) {
        keep(&action->Subject());
        keep(action->FInitiator);
        oldStates.push_back({action->FInitiator, action->FListed});
    }
    for (const TRelink& link : links) {
        keep(link.Initiator);
        keep(link.Subject);
    }

    // The old links leave their lists, which frees their room under the limits, but they stay
    // allocated so that a failure can put them back.
    for (TChannelAction* action : old) {
        action->FOwner->Erase(action);
        action->Unregister();
    }
    std::vector<TChannelAction*> made;
    try {
        for (const TRelink& link : links) {
            TChannelAction* action = link.Subject->Actions().Add(link.Initiator, link.Id);
            if (!action)
                throw EBusError(Tr("Quorix.Core", "Please select a valid initiator."));
            // Two equal requests can give the same link, which the failure path must delete only
            // once.
            if (std::find(made.begin(), made.end(), action) == made.end())
                made.push_back(action);
            action->FP = link.Parameters;
        }
    } catch (...) {
        // Putting back whole snapshots also drops the new links. The old links need just initiator
        // and listed flag restored, as their owner never changed.
        for (auto& [list, state] : lists) {
            list->FActions = std::move(state.Actions);
            list->FKeys = std::move(state.Keys);
            list->FOwnCount = state.OwnCount;
            list->FUnlisted = std::move(state.Unlisted);
        }
        for (std::size_t i = 0; i < old.size(); ++i) {
            old[i]->FInitiator = oldStates[i].Initiator;
            old[i]->FListed = oldStates[i].Listed;
        }
        // The lists no longer know the new links.
        for (TChannelAction* action : made) {
            action->FInitiator = nullptr;
            delete action;
        }
        throw;
    }
    // These links have no initiator any more, so their destructors touch no list.
    for (TChannelAction* action : old)
        delete action;
}

} // namespace Quorix
