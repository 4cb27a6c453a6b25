#pragma once

#include "Quorix/Enums.h"

#include <QString>

#include <functional>
#include <vector>

// The rules of the DALI gateway window that decide without widgets: texts, the automatic
// addresses of devices and groups, the candidates of an address conflict.
namespace Quorix {

class TBusAddresses;
class TDali;
class TDaliChannel;

// "Dimmer", "Conflicting addresses", "No device", ...; a code the gateway does not name gives
// "Unknown device".
QString DaliDeviceTypeText(TDaliDeviceType type);

// The address slots, without duplicates and in channel order, of the present devices and then of
// the groups with members whose bus address is 0xFF.
std::vector<int> DaliSlotsWithoutAddress(const TDali& dali);

// Gives each slot a free address in addresses, from the last slot to the first, each above the one
// before: suggest(n) is the lowest free address above n, 0xFF when none is left. False, with
// addresses unchanged, when the free addresses ran out.
bool AssignDaliAddresses(TBusAddresses& addresses, const std::vector<int>& slots,
                         const std::function<int(int)>& suggest);

// The first device slot (0 to 63) that holds no device; 0 when every slot holds one.
int DaliFirstAbsentDevice(const TDali& dali);

// The devices an addressing run found in the slots that were free before: from slot firstNew on,
// every device up to the first absent one; the conflicting device first unless it is among them.
std::vector<TDaliChannel*> DaliConflictCandidates(const TDali& dali, TDaliChannel& conflicting, int firstNew);

} // namespace Quorix
