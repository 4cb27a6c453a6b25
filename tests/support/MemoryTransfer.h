#pragma once

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Memory.h"
#include "support/UiThread.h"

#include <cstdint>
#include <vector>

namespace QuorixTest {

// Runs a read or a write of the module's whole memory to its end; false on a time-out.
inline bool RunMemoryTransfer(Quorix::TModule& module, bool write, int timeoutMs = 20000)
{
    bool completed = false;
    bool timedOut = false;
    Quorix::TModuleLink link;
    link.OnTransferComplete = [&](Quorix::TModuleLinks*, Quorix::TModule*) { completed = true; };
    link.OnTransferTimeout = [&](Quorix::TModuleLinks*, Quorix::TModule*) { timedOut = true; };
    module.ModuleLinks().Add(&link);
    if (write)
        module.WriteMemory();
    else
        module.ReadMemory();
    WaitUntil([&] { return completed || timedOut; }, timeoutMs);
    module.ModuleLinks().Remove(&link);
    return completed;
}

// The bytes of the image at the addresses the module's model writes; the others as 0.
inline std::vector<uint8_t> WritableBytes(const Quorix::TModule& module, std::vector<uint8_t> image)
{
    for (int a = 0; a < int(image.size()); ++a)
        if (module.Memory().WriteProtected(a))
            image[std::size_t(a)] = 0;
    return image;
}

} // namespace QuorixTest
