/*
 * Sorts channels into groups that can be addressed together. FromChannels walks the list once,
 * asks GetByParentAndAddress for a fitting group, adds a new one when there is none, and puts the
 * channel in. The address group owns its groups, while these only refer to modules and channels,
 * which must outlive them.
 */
#include "Quorix/ExtensionMethods.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Generics/Collections.h"

namespace Quorix {

namespace {

// The DALI gateways take every channel command at their main address.
bool IsDaliGateway(const TModule& module)
{
    return module.TypeId() == TModuleType::KMDALI || module.TypeId() == TModuleType::KMDALI_20;
}

} // namespace

TChannel* TGroupPerAddressCollection::Get(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FChannels[std::size_t(index)];
}

// Ids 0x01 and 0x04 give 0x05; an empty group gives 0.
uint8_t TGroupPerAddressCollection::Flags() const
{
    uint8_t flags = 0;
    for (const TChannel* channel : FChannels)
        flags |= channel->Id();
    return flags;
}

std::unique_ptr<TAddressGroup> TAddressGroup::FromChannels(const std::vector<TChannel*>& channels)
{
    auto result = std::make_unique<TAddressGroup>();
    for (TChannel* channel : channels) {
        TModule& module = channel->Parent();
        const uint8_t address = channel->Address();
        TGroupPerAddressCollection* group = result->GetByParentAndAddress(module, address);
        if (!group) {
            group = result->Add(std::make_unique<TGroupPerAddressCollection>(
                module, IsDaliGateway(module) ? module.MainAddress() : address));
        }
        group->Add(channel);
    }
    return result;
}

TGroupPerAddressCollection* TAddressGroup::GetByParentAndAddress(const TModule& parent, uint8_t address) const
{
    // Modules are compared by identity, not by content, and the search is linear.
    for (const auto& group : FList)
        if (&group->Parent() == &parent && group->Address() == address)
            return group.get();
    return nullptr;
}

TGroupPerAddressCollection* TAddressGroup::Add(std::unique_ptr<TGroupPerAddressCollection> item)
{
    // The groups live on the heap, so the pointer returned stays valid when the list grows and
    // moves its entries.
    return FList.emplace_back(std::move(item)).get();
}

TGroupPerAddressCollection* TAddressGroup::Get(int index) const
{
    // Checked while the index is still signed; the cast would turn a negative one into a huge
    // position.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FList[std::size_t(index)].get();
}

} // namespace Quorix
