#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Quorix {

class TChannel;
class TChannelActions;

// P1 to P4 of a link: signed 32-bit values that each hold a byte.
using TActionParameterBytes = std::array<int32_t, 4>;

// How the action limit of a channel is counted.
enum class TActionLimitType : uint8_t {
    altUnknown = 0,   // the channel's own actions
    altNoActions = 1, // the channel's own actions (with limit 0: the channel takes no actions)
    altAction = 2,    // the channel's own actions with the same action number
    altChannel = 3,   // the channel's own actions
    altModule = 4,    // the own actions of every channel of the module
};

// One action link: when the initiator channel fires, the subject channel runs action Id with the
// parameter bytes P1 to P4. The link belongs to the action list of its subject; the initiator's
// list holds a reference to it.
class TChannelAction
{
public:
    // Registers the link with the initiator (SetInitiator); TChannelActions::Add appends it.
    TChannelAction(TChannelActions& owner, TChannel* initiator, int32_t id);
    ~TChannelAction();
    TChannelAction(const TChannelAction&) = delete;
    TChannelAction& operator=(const TChannelAction&) = delete;

    TChannelActions& Owner() const { return *FOwner; }
    TChannel& Subject() const;
    // Moves the link into the list of value, which must take actions.
    void SetSubject(TChannel* value);
    // Null once the initiator channel has gone.
    TChannel* Initiator() const { return FInitiator; }
    // Moves the reference from the old initiator's list to value's. Raises EBusError for a
    // channel that cannot initiate, for a channel of another installation and for the subject.
    void SetInitiator(TChannel* value);
    // For a copy made by TChannelActions::AssignTo: points it at the copied initiator.
    void RebindInitiatorForClone(TChannel* value);

    int32_t Id() const { return FId; }
    void SetId(int32_t value);
    int32_t P1() const { return FP[0]; }
    void SetP1(int32_t value) { FP[0] = value; }
    int32_t P2() const { return FP[1]; }
    void SetP2(int32_t value) { FP[1] = value; }
    int32_t P3() const { return FP[2]; }
    void SetP3(int32_t value) { FP[2] = value; }
    int32_t P4() const { return FP[3]; }
    const TActionParameterBytes& Parameters() const { return FP; }
    void SetParameters(const TActionParameterBytes& value) { FP = value; }
    bool ExecuteOnRelease() const { return FExecuteOnRelease; }
    void SetExecuteOnRelease(bool value) { FExecuteOnRelease = value; }

    // Parameter idx 0 to 3 is P1 to P4; any other index raises Exception.
    uint8_t GetParameter(int idx) const;
    void SetParameter(int idx, uint8_t value);
    // Removes the link everywhere and frees it.
    void Delete();

private:
    friend class TChannelActions;

    // Points the link at value and files it there, as a reference in value's list (listed) or
    // only in its register of unlisted links.
    void Register(TChannel* value, bool listed);
    void Unregister();
    // The lists holding the link update its key.
    void Rekey() const;
    void CheckInitiatorType(const TChannel* value) const;
    // SetInitiator without updating the keys of the owner's list.
    void AssignInitiator(TChannel* value);

    TChannelActions* FOwner;
    TChannel* FInitiator = nullptr;
    int32_t FId;
    TActionParameterBytes FP{};
    bool FExecuteOnRelease = false;
    // The link stands in its initiator's list; otherwise the initiator's list only keeps it in
    // its register of unlisted links, so that nothing points at a channel that has gone.
    bool FListed = false;
};

// A stored action record that makes no link here: its initiator is not in the installation, or the
// catalogue does not know it. The channel keeps it as the module has it, so that writing the table
// back leaves it in the module, until a later read resolves it or the channel's own actions are
// cleared. It counts against the channel's limit like a link.
struct TUnresolvedAction
{
    // The first address of the table it was read from.
    int32_t Table = 0;
    // The action number it counts under.
    int32_t Id = 0;
    // Its place among the records of its table when it was read.
    int Position = 0;
    // The record as stored.
    std::vector<uint8_t> Bytes;
};

// A link to be made by TChannelActions::Replace.
struct TRelink
{
    TChannel* Initiator;
    TChannel* Subject;
    int32_t Id;
    TActionParameterBytes Parameters;
};

// The action list of a channel: its own actions (the channel is their subject; the list owns
// them) and references to the actions the channel initiates. Every link stands in the list of
// its subject and, as a reference, in the list of its initiator, and nowhere else; removing it
// therefore touches just these two lists, whatever the size of the installation.
class TChannelActions
{
public:
    explicit TChannelActions(TChannel& owner) : FOwner(owner) {}
    // Clear; links that still name the channel as initiator lose their initiator.
    ~TChannelActions();
    TChannelActions(const TChannelActions&) = delete;
    TChannelActions& operator=(const TChannelActions&) = delete;

    TChannel& Owner() const { return FOwner; }
    int Limit() const { return FLimit; }
    TActionLimitType LimitType() const { return FActionLimitType; }

    // Own actions and references.
    int Count() const { return int(FActions.size()); }
    // Raises ERangeError outside the list.
    TChannelAction* GetAction(int idx) const;
    auto begin() const { return FActions.begin(); }
    auto end() const { return FActions.end(); }
    // The own actions in the list.
    int OwnCount() const { return FOwnCount; }

    // The link of initiator with that number: an existing one, unless its map allows duplicates,
    // else a new one; null when initiator cannot initiate. Raises ActionLimitException when the
    // list is full. A module that keeps its links in the module-level table stores each by its
    // catalogue action: a number the catalogue lacks for the channel makes no link (null, logged),
    // since such a link could never be written and would stop every write of the module.
    TChannelAction* Add(TChannel* initiator, int32_t actionId);
    // Files a link of another list: a reference when this channel is its initiator, else the
    // link moves to this list.
    TChannelAction* Add(TChannelAction* action);
    // Through the owner list: the link goes everywhere and is freed. Through another list: only
    // the reference goes.
    void Remove(TChannelAction* action);
    // Takes the link out of this list without freeing it; null when it is not in the list.
    TChannelAction* Extract(TChannelAction* action);
    // The last link in list order from channel with that number.
    TChannelAction* Find(const TChannel* channel, int32_t actionId) const;
    bool Contains(const TChannel* channel, int32_t actionId) const { return Find(channel, actionId) != nullptr; }
    // Some link has channel as subject or initiator.
    bool HasLinksTo(const TChannel* channel) const;

    // Every link in which the channel takes part goes, everywhere, and the unresolved records.
    void Clear();
    // The own actions and the unresolved records go; references stay.
    void ClearOwnActions();
    // Records of the channel's table that made no link, in the order they were read.
    const std::vector<TUnresolvedAction>& Unresolved() const { return FUnresolved; }
    void AddUnresolved(TUnresolvedAction record) { FUnresolved.push_back(std::move(record)); }
    // The unresolved records of one table, or of one action number of it, go.
    void ClearUnresolved(int32_t table);
    void ClearUnresolved(int32_t table, int32_t actionId);
    // The unresolved records that count under the action number.
    int UnresolvedCount(int32_t actionId) const;
    // Of equal links the earliest stays; entries without initiator or with a negative number go.
    void ClearDuplicates();
    // The links of this channel, as subject and as initiator, made for target's channel too;
    // returns the count of target.
    int CopyTo(TChannelActions& target);
    void SetLimit(TActionLimitType limitType, int numActions);
    bool CanAdd(const TChannel* initiator, int32_t actionId) const;
    // Entries of reference count against this list's limit.
    void AddChannelActionReference(const TChannelActions* reference);
    void ClearChannelActionReferences() { FReferences.clear(); }
    // Limit settings and copies of the own actions, not registered with their initiators.
    void AssignTo(TChannelActions& dest) const;

    // Every link in which the channel of first or second takes part is replaced by the links,
    // made with Add in their order, as a whole: when one cannot be made, every list stays as it
    // was and the error reaches the caller. Each link has first's or second's channel as
    // subject or initiator.
    static void Replace(TChannelActions& first, TChannelActions& second, const std::vector<TRelink>& links);

private:
    friend class TChannelAction;

    // The look-up key of an entry: its initiator and number, kept beside the entries so that Find
    // scans them without visiting every link.
    struct TKey
    {
        const TChannel* Initiator;
        int32_t Id;
    };

    // Not a module-level link whose number the catalogue lacks for the channel.
    bool StorableInModuleTable(int32_t actionId) const;
    void Append(TChannelAction* action);
    bool Erase(TChannelAction* action);
    // The link's initiator or number has changed: its key follows.
    void Rekey(const TChannelAction* action);
    // The action, which stands in no list any more, is freed.
    static void Free(TChannelAction* action);
    bool IsOwn(const TChannelAction* action) const { return action->FOwner == this; }

    TChannel& FOwner;
    std::vector<TChannelAction*> FActions;
    std::vector<TKey> FKeys; // FKeys[i] is the key of FActions[i]
    int FOwnCount = 0;
    int FLimit = -1;
    TActionLimitType FActionLimitType = TActionLimitType::altUnknown;
    std::vector<const TChannelActions*> FReferences;
    std::vector<TUnresolvedAction> FUnresolved;
    // Links that name this channel as initiator but do not stand in the list: references removed
    // from it, and copies not yet rebound.
    std::vector<TChannelAction*> FUnlisted;
};

} // namespace Quorix
