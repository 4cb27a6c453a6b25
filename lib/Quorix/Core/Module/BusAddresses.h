#pragma once

#include "Quorix/Set.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

// The role of one address slot of a module; stored as its ordinal.
enum class TAddressType : uint8_t { atDefault = 0, atPage = 1, atSensor = 2, atAlarm = 3 };
using TAddressTypes = TSet<TAddressType, 8>;

constexpr uint8_t EmptyAddress = 0xFF;

// One address slot.
class TBusAddressInfo
{
public:
    TBusAddressInfo();

    uint8_t Value() const { return FValue; }
    void SetValue(uint8_t value) { FValue = value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    TAddressType AddressType() const { return FAddressType; }
    void SetAddressType(TAddressType value) { FAddressType = value; }

private:
    QString FCaption;
    uint8_t FValue = EmptyAddress;
    TAddressType FAddressType = TAddressType::atDefault;
};

using TAddressChangedEvent = std::function<void(uint8_t fromAddress, uint8_t toAddress)>;

// The ordered bus addresses of a module: slot 0 is the main address, 0xFF marks an empty slot.
// An index outside 0 .. Count() - 1 raises ERangeError.
class TBusAddresses
{
public:
    TBusAddresses();
    TBusAddresses(const TBusAddresses&) = delete;
    TBusAddresses& operator=(const TBusAddresses&) = delete;

    // Read only: slot addresses change through the list, so that OnListChanged hears of it.
    const TBusAddressInfo& Item(int idx) const { return Slot(idx); }
    int Count() const { return int(FAddresses.size()); }
    // New slots are empty; slots beyond a smaller count are dropped.
    void SetCount(int value);

    uint8_t Address(int idx) const { return Item(idx).Value(); }
    // Fires OnChange with the old and the new address, also when they are equal.
    void SetAddress(int idx, uint8_t value);
    // Sets the address without firing OnChange.
    void SetInitialAddress(int idx, uint8_t value);
    uint8_t MainAddress() const { return Address(0); }
    void SetMainAddress(uint8_t value) { SetAddress(0, value); }
    QString Caption(int idx) const { return Item(idx).Caption(); }
    void SetCaption(int idx, const QString& value) { Slot(idx).SetCaption(value); }
    TAddressType AddressType(int idx) const { return Item(idx).AddressType(); }
    void SetAddressType(int idx, TAddressType value) { Slot(idx).SetAddressType(value); }

    // Any slot holds the address (0xFF included).
    bool Contains(uint8_t address) const;
    int CountTimesAddressUsed(uint8_t address) const;
    // The address of the first slot with that role; 0xFF when none.
    uint8_t FindAddressByType(TAddressType adrType) const;
    // atDefault and the role of every slot.
    TAddressTypes Types() const;
    // With itself: two slots share an address other than 0xFF. With another list: one of its
    // addresses other than 0xFF is in this list.
    bool CollidesWith(const TBusAddresses& addresses) const;
    // Takes over the count, the addresses (through SetAddress) and the captions, not the roles.
    void CopyFrom(const TBusAddresses& addresses);

    // The stored form: every slot as two upper-case hexadecimal digits, joined by ",".
    QString Serialize() const;
    // Reads the stored form (without change events; captions and roles stay); an empty text
    // gives one empty slot. An item that is no hexadecimal number from 0 to FF raises Exception
    // and leaves the list as it was.
    void Deserialize(const QString& s);
    // The display form in the global address notation; sub-address slots are left out when the
    // main address is empty, and empty ones when limited is set.
    QString ToString(bool limited) const;

    TAddressChangedEvent OnChange;
    // Called after every change of the count or of a slot's address, with or without OnChange
    // (before it), so that an index of the addresses of several lists can follow each of them.
    std::function<void()> OnListChanged;

private:
    TBusAddressInfo& Slot(int idx) const;
    void Resize(int count);
    void ListChanged() const;

    std::vector<std::unique_ptr<TBusAddressInfo>> FAddresses;
};

} // namespace Quorix
