#pragma once

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Memory.h"
#include "support/UiThread.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace QuorixTest {

// Runs a read (or a write) of the module's memory to its end; false on a time-out.
inline bool RunTransfer(Quorix::TModule& module, bool write)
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
    WaitUntil([&] { return completed || timedOut; }, 20000);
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

// The links of which the channel is the subject, as "initiator address.initiator id:number".
inline QStringList OwnLinks(const Quorix::TChannel& channel)
{
    QStringList links;
    for (const Quorix::TChannelAction* link : channel.Actions())
        if (&link->Subject() == &channel)
            links << QStringLiteral("%1.%2:%3").arg(link->Initiator()->Address(), 2, 16, QLatin1Char('0')).arg(link->Initiator()->Id()).arg(link->Id());
    return links;
}

} // namespace QuorixTest
