#pragma once

namespace Quorix {

class TModule;
class TQuorix;

// What a Quick Read or Quick Write of the selected module asks before it starts.
struct TQuickTransferFacts
{
    bool Online = false;
    int SelectedModules = 0;
    bool ImageEmpty = true;
    bool WriteProtected = false;
    bool Supported = true; // this program knows the module's build
    bool UniqueAddress = false; // see HasUniqueMainAddress
};

enum class TQuickTransferStep : int {
    qtNothing,      // the command does nothing
    qtOutOfDate,    // the out-of-date notice, nothing transferred
    qtAddressError, // the address error, nothing transferred
    qtTransfer,
};

TQuickTransferStep QuickTransferStep(const TQuickTransferFacts& facts);

// The module's main address is not 255 and no other module of the installation has it as its
// main address (other address slots are not compared).
bool HasUniqueMainAddress(const TQuorix& installation, const TModule& module);

} // namespace Quorix
