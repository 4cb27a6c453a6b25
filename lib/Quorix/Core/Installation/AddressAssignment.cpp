#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"

#include <algorithm>

// The address questions of the installation and the automatic address assignment of the
// dynamic-address modules. The usable addresses are 1 to 254; 0xFF marks an empty slot.
namespace Quorix {

namespace {

constexpr int FirstAddress = 1;
constexpr int LastAddress = 254;

} // namespace

bool TQuorix::IsAddressTaken(uint8_t addr) const
{
    return addr != EmptyAddress && FModules->GetByAddress(addr) != nullptr;
}

bool TQuorix::IsNewAddressTaken(uint8_t addr) const
{
    return FModules->IsNewAddressTaken(addr);
}

int TQuorix::CountTimesAddressInModules(uint8_t addr) const
{
    int count = 0;
    for (const TModule* module : *FModules)
        count += module->Addresses().CountTimesAddressUsed(addr);
    return count;
}

int TQuorix::CountFreeAddresses() const
{
    int count = 0;
    for (int addr = FirstAddress; addr <= LastAddress; ++addr)
        if (!IsAddressTaken(uint8_t(addr)))
            ++count;
    return count;
}

int TQuorix::SuggestAddress(int startAddr) const
{
    if (startAddr >= EmptyAddress)
        return EmptyAddress + 1;
    for (int addr = std::max(FirstAddress, startAddr + 1); addr < EmptyAddress; ++addr)
        if (!IsAddressTaken(uint8_t(addr)))
            return addr;
    return EmptyAddress;
}

// Each suggestion lies above the one before, so two modules never receive the same address in
// one run, and an address freed during the run is not proposed again.
bool TQuorix::AutoAssignAddresses()
{
    int start = 0;
    for (TModule* module : *FModules) {
        const TBusAddresses& addresses = module->Addresses();
        TBusAddresses& newAddresses = module->NewAddresses();
        newAddresses.CopyFrom(addresses);
        if (!module->DynamicAddress())
            continue;
        bool changed = false;
        const auto assign = [&](int slot) {
            start = SuggestAddress(start);
            if (start == EmptyAddress)
                return false;
            newAddresses.SetAddress(slot, uint8_t(start));
            changed = true;
            return true;
        };
        const uint8_t mainAddress = addresses.MainAddress();
        if ((mainAddress == EmptyAddress || FModules->HasDuplicates(mainAddress)) && !assign(0))
            return false;
        for (int slot = 1; slot < addresses.Count(); ++slot) {
            const uint8_t address = addresses.Address(slot);
            if (address != EmptyAddress && FModules->HasNewAddressesDuplicates(address) && !assign(slot))
                return false;
        }
        if (changed)
            module->ApplyNewAddresses();
    }
    return true;
}

} // namespace Quorix
