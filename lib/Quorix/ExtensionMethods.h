#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

class TChannel;
class TModule;

// The channels of one module that share one bus address; the group refers to them only.
class TGroupPerAddressCollection
{
public:
    TGroupPerAddressCollection(TModule& parent, uint8_t address) : FParent(parent), FAddress(address) {}

    TModule& Parent() const { return FParent; }
    // The address the group's frames go to.
    uint8_t Address() const { return FAddress; }
    void Add(TChannel* channel) { FChannels.push_back(channel); }
    int Count() const { return int(FChannels.size()); }
    // Raises ERangeError for an index outside the group.
    TChannel* Get(int index) const;
    // The ids of the group's channels, or-ed.
    uint8_t Flags() const;

private:
    TModule& FParent;
    uint8_t FAddress;
    std::vector<TChannel*> FChannels;
};

// A list of channels grouped per module and bus address, the groups in the order in which they
// first appear.
class TAddressGroup
{
public:
    // A channel of a DALI gateway is grouped under the gateway's main address.
    static std::unique_ptr<TAddressGroup> FromChannels(const std::vector<TChannel*>& channels);

    // The first group of that module with that address, or nullptr.
    TGroupPerAddressCollection* GetByParentAndAddress(const TModule& parent, uint8_t address) const;
    TGroupPerAddressCollection* Add(std::unique_ptr<TGroupPerAddressCollection> item);
    int Count() const { return int(FList.size()); }
    // Raises ERangeError for an index outside the list.
    TGroupPerAddressCollection* Get(int index) const;

private:
    std::vector<std::unique_ptr<TGroupPerAddressCollection>> FList;
};

} // namespace Quorix
