#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorix {

class TModule;
class TModules;
class TPacket;
class TQuorix;

// Why the address dialog cannot edit the selected module's addresses, first that applies.
enum class TAddressEditState : uint8_t { aeNoModule, aeNoFreeAddress, aeInvalidSerial, aeNotDetected, aeEditable };
TAddressEditState AddressEditState(const TModule* module, const TQuorix& installation);
// The error line of the state; empty for aeEditable.
QString AddressEditStateText(TAddressEditState state);

// An address edit shows white while its text is empty or an address 1..255 in the current
// notation, red otherwise.
bool IsAddressTextAcceptable(const QString& text);
// The value a slot's text stands for: the address, 0 for a text that is none.
int AddressTextValue(const QString& text);

// A free address for a slot: the next address above the last candidate that no module holds,
// from 0 on, until no other slot text of the module names it; 255 when none is left.
int SuggestSlotAddress(const TQuorix& installation, const std::vector<QString>& otherSlotTexts);

// The checks of "Write changes" over the slot texts of the module: the first refusal with the
// slot to focus, else the new addresses.
struct TAddressWriteCheck
{
    QString Error;
    int Slot = -1;
    std::vector<uint8_t> Addresses;
};
TAddressWriteCheck CheckNewAddresses(const std::vector<QString>& texts, const TModule& module,
                                     const TModules& modules);

// The action links that the new addresses delete: once a slot that has an address is emptied (255),
// the module drops every link of its channels whose slot is empty (those on the main address among
// them when the main address goes). Each link counts once.
int LinksLostByAddresses(const TModule& module, const std::vector<uint8_t>& addresses);

// The module that a received frame names for the automatic selection: by a module-type answer
// (address, serial number and type), or by a status frame of an address that one module alone
// holds; only one that passes the filter. Frames too short for the bytes read name none.
TModule* ModuleNamedByFrame(const TPacket& packet, const TModules& modules,
                            const std::function<bool(const TModule&)>& passes);

} // namespace Quorix
