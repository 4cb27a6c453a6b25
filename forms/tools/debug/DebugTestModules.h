#pragma once

#include "Quorix/Firmware/History.h"

#include <memory>

namespace Quorix {

class TDali;
class TModule;
class TQuorix;

// The test data that the debug window puts into the open installation. Every model comes from the
// module factory; a type that it makes nothing for is left out. Each returns the number of modules
// added.

// One push-button module without address per free address, and one more.
int CreateUnaddressedModules(TQuorix& installation);
// One push-button module per free address, the main addresses from 254 downwards.
int CreateAssignedModules(TQuorix& installation);
// One module per supported type at the newest known build, the main address its type code.
int CreateAllModuleTypes(TQuorix& installation, const TFirmwareHistoryTable& histories);
// One module per supported type and known build, without address, serial numbers 1, 2, ...
int CreateAllModules(TQuorix& installation, const TFirmwareHistoryTable& histories);

// The address assignment of a new DALI installation on a gateway of its own: false when a device
// that was a relay before is not absent afterwards.
bool DaliAddressingLeavesDevicesAbsent();

// A module with a serial number that the bus can carry, then detected by its own module-type
// answer. A virtual module takes the highest 16-bit serial that no other module of its type in the
// installation holds.
void MakeNonVirtualAndDetect(TModule& module);

// A DALI gateway of its own whose device 0 is a colour-control device with scene 0 all white.
std::unique_ptr<TDali> MakeColorPickerGateway();

} // namespace Quorix
