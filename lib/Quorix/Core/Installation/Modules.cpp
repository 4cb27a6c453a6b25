/*
 * Keeps the modules with an index from each bus address to its holders, so that a lookup by
 * address needs no search of the whole list. Every counted address slot puts one entry into
 * FHolders, and FCountedAddresses remembers per module which entries were made. Add counts the
 * slots and hooks OnListChanged to follow later edits; Extract unhooks and uncounts them. Planned
 * addresses are not indexed and are searched module by module.
 */
#include "Quorix/Core/Installation/Modules.h"

#include "Quorix/Core/Module/BusAddresses.h"

#include <algorithm>

namespace Quorix {

TModules::TModules() = default;

TModules::~TModules()
{
    // The receiver may itself be half destroyed by now, so the modules leaving below are not
    // reported.
    OnNotify = nullptr;
    ClearAndFree();
}

TModule* TModules::Add(std::unique_ptr<TModule> module)
{
    TModule* raw = Append(std::move(module));
    raw->FListOrder = ++FNextOrder;
    // Told before counting: an observer does not yet find the module by address, and addresses it
    // changes here are counted below.
    if (OnNotify)
        OnNotify(raw, TListNotification::lnAdded);
    CountAddresses(*raw);
    raw->Addresses().OnListChanged = [this, raw] { CountAddresses(*raw); };
    return raw;
}

std::unique_ptr<TModule> TModules::Extract(TModule* module)
{
    const int idx = IndexOf(module);
    if (idx < 0)
        return nullptr;
    std::unique_ptr<TModule> owned = Take(idx);
    // The list lets go of the module even when an observer of its removal fails.
    struct TRelease
    {
        // Refers to the module itself and not to owned, which the return statement may empty
        // before the destructor runs.
        TModules& List;
        TModule& Module;
        ~TRelease()
        {
            Module.Addresses().OnListChanged = nullptr;
            List.UncountAddresses(Module);
        }
    } release{*this, *owned};
    if (OnNotify)
        OnNotify(owned.get(), TListNotification::lnExtracted);
    return owned;
}

void TModules::ClearAndFree()
{
    // The pointer Extract returns is dropped, which frees the module.
    while (!IsEmpty())
        Extract(Item(Count() - 1));
}

// Brings the counted slots of the module up to its address list; only the slots that differ
// move, so that a change of one address costs no more than the holders of the two addresses.
void TModules::CountAddresses(TModule& module)
{
    const TBusAddresses& addresses = module.Addresses();
    std::vector<uint8_t>& counted = module.FCountedAddresses;
    const std::size_t count = std::size_t(addresses.Count());
    // Counted {5, 6} against a list {5, 7, 8}: slot 0 stays, slot 1 releases 6 and holds 7, slot 2
    // only holds 8.
    for (std::size_t i = 0; i < std::max(count, counted.size()); ++i) {
        const bool had = i < counted.size();
        const bool has = i < count;
        const uint8_t address = has ? addresses.Address(int(i)) : EmptyAddress;
        if (had && has && counted[i] == address)
            continue;
        if (had)
            Release(counted[i], module);
        if (has)
            Hold(address, module);
    }
    counted.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        counted[i] = addresses.Address(int(i));
}

void TModules::UncountAddresses(TModule& module)
{
    for (const uint8_t address : module.FCountedAddresses)
        Release(address, module);
    module.FCountedAddresses.clear();
}

void TModules::Hold(uint8_t address, TModule& module)
{
    std::vector<TModule*>& holders = FHolders[address];
    // Sorted by the order of adding, so the front is the earliest added holder even if it took
    // this address later than the others.
    const auto at = std::upper_bound(holders.begin(), holders.end(), module.FListOrder,
                                     [](uint64_t order, const TModule* m) { return order < m->FListOrder; });
    holders.insert(at, &module);
}

void TModules::Release(uint8_t address, TModule& module)
{
    std::vector<TModule*>& holders = FHolders[address];
    // Takes out one entry only: a module with the address in two slots still holds it once. The
    // base of a reverse iterator lies one past its element, hence the step.
    const auto it = std::find(holders.rbegin(), holders.rend(), &module);
    if (it != holders.rend())
        holders.erase(std::next(it).base());
}

TModule* TModules::GetByAddress(uint8_t address) const
{
    const std::vector<TModule*>& holders = FHolders[address];
    return holders.empty() ? nullptr : holders.front();
}

TModule* TModules::GetByAddress(uint8_t address, int serial) const
{
    for (TModule* module : FHolders[address])
        if (module->Serial() == serial)
            return module;
    return nullptr;
}

TChannel* TModules::GetChannelById(uint8_t address, int id, TActionType actionType) const
{
    const TModule* module = GetByAddress(address);
    return module ? module->GetChannelById(address, id, actionType) : nullptr;
}

TChannel* TModules::GetChannelByChannelIdx(uint8_t mainAddress, int idx) const
{
    const TModule* module = GetByAddress(mainAddress);
    return module ? module->GetChannelByChannelIdx(idx) : nullptr;
}

bool TModules::ContainsChannel(const TChannel* channel) const
{
    if (!channel)
        return false;
    return std::any_of(begin(), end(), [channel](const TModule* m) { return m->Channels().Contains(channel); });
}

bool TModules::HasDuplicates(uint8_t address) const
{
    return address != EmptyAddress && FHolders[address].size() >= 2;
}

bool TModules::HasCollisions(const TBusAddresses& addresses) const
{
    for (int i = 0; i < addresses.Count(); ++i)
        if (HasDuplicates(addresses.Address(i)))
            return true;
    return false;
}

std::vector<uint8_t> TModules::GetCollisions(const TBusAddresses& addresses) const
{
    std::vector<uint8_t> collisions;
    // An address that stands in two slots of the list passed in appears twice in the result.
    for (int i = 0; i < addresses.Count(); ++i)
        if (HasDuplicates(addresses.Address(i)))
            collisions.push_back(addresses.Address(i));
    return collisions;
}

bool TModules::IsNewAddressTaken(uint8_t address) const
{
    return std::any_of(begin(), end(), [address](const TModule* m) { return m->NewAddresses().Contains(address); });
}

bool TModules::HasNewAddressesDuplicates(uint8_t address) const
{
    // Adds up slots, not modules, so two planned slots in one module are enough.
    int uses = 0;
    for (const TModule* module : *this)
        uses += module->NewAddresses().CountTimesAddressUsed(address);
    return uses > 1;
}

} // namespace Quorix
