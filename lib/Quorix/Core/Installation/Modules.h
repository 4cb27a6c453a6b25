#pragma once

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Generics/Collections.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

class TBusAddresses;

enum class TListNotification : uint8_t { lnAdded = 0, lnExtracted = 1 };

// The modules of an installation, in list order; the list owns them. It keeps, per bus address,
// the modules whose address slots hold it, so that look-ups by address and the duplicate tests
// do not depend on the number of modules. Every slot counts, empty slots (0xFF) included. The
// index follows every change of a module's address list through the list's OnListChanged, which
// belongs to the module list while the module is in it.
class TModules : public TOwnedList<TModule>
{
public:
    TModules();
    // Frees the modules still in the list, without notification.
    ~TModules();

    // Appends the module; OnNotify hears of it before the list counts its addresses.
    TModule* Add(std::unique_ptr<TModule> module);
    // Takes the module out of the list and hands it to the caller; nullptr when it is not in the
    // list. OnNotify hears of it before the list uncounts its addresses.
    std::unique_ptr<TModule> Extract(TModule* module);
    void RemoveAndFree(TModule* module) { Extract(module); }
    // Extracts and frees the last module until the list is empty.
    void ClearAndFree();

    // The first module in list order with the address in any slot.
    TModule* GetByAddress(uint8_t address) const;
    // The first module in list order with the address in any slot and that serial number.
    TModule* GetByAddress(uint8_t address, int serial) const;
    TChannel* GetChannelById(uint8_t address, int id, TActionType actionType) const;
    TChannel* GetChannelByChannelIdx(uint8_t mainAddress, int idx) const;
    // Some module's channel list holds that very channel.
    bool ContainsChannel(const TChannel* channel) const;
    // Two or more address slots hold the address; never for 0xFF.
    bool HasDuplicates(uint8_t address) const;
    bool HasCollisions(const TBusAddresses& addresses) const;
    // The slot addresses of addresses, in slot order, that HasDuplicates.
    std::vector<uint8_t> GetCollisions(const TBusAddresses& addresses) const;
    // Some module plans the address.
    bool IsNewAddressTaken(uint8_t address) const;
    // The address is planned more than once over all modules.
    bool HasNewAddressesDuplicates(uint8_t address) const;

    std::function<void(TModule* module, TListNotification action)> OnNotify;

private:
    void CountAddresses(TModule& module);
    void UncountAddresses(TModule& module);
    void Hold(uint8_t address, TModule& module);
    void Release(uint8_t address, TModule& module);

    // Per address, the modules whose slots hold it, in list order, one entry per slot.
    std::array<std::vector<TModule*>, 256> FHolders;
    uint64_t FNextOrder = 0;
};

} // namespace Quorix
