#pragma once

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/UiThread.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// What the end-to-end tests of the module models share: the catalogues, whole memory transfers run
// to their end, the writable part of an image, a channel's links, and the default solar calendar
// as modules keep it.
namespace QuorixTest {

// Runs a read or a write of the module's memory to its end; false on a time-out.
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

// A fresh model of the type and build that read what a simulated module holds (twin.Byte(address)).
template <typename TTwin>
std::unique_ptr<Quorix::TModule> ReadBackFrom(const TTwin& twin, Quorix::TModuleType type, int build)
{
    std::unique_ptr<Quorix::TModule> module = Quorix::TModuleFactory::CreateModule(type);
    module->SetBuild(build);
    for (int address = 0; address < module->Memory().Size(); ++address)
        module->Memory().SetData(address, twin.Byte(address));
    module->Deserialize();
    return module;
}

// The bytes of the image at the addresses the module's model writes; the others as 0.
inline std::vector<uint8_t> WritableBytes(const Quorix::TModule& module, std::vector<uint8_t> image)
{
    for (int a = 0; a < int(image.size()); ++a)
        if (module.Memory().WriteProtected(a))
            image[std::size_t(a)] = 0;
    return image;
}

// "initiator address.initiator id:action number" of each link the channel is the subject of.
inline QStringList OwnLinks(const Quorix::TChannel& channel)
{
    QStringList links;
    for (const Quorix::TChannelAction* link : channel.Actions())
        if (&link->Subject() == &channel)
            links << QStringLiteral("%1.%2:%3")
                         .arg(link->Initiator()->Address(), 2, 16, QLatin1Char('0'))
                         .arg(link->Initiator()->Id())
                         .arg(link->Id());
    return links;
}

// The default solar calendar: the times of 21 December, then the minute steps to each next cycle,
// for sunrise and for sunset.
inline const std::vector<uint8_t> DefaultSunriseRun{8, 42, 0xF5, 0xEC, 0xE3, 0xE7, 0xDD, 0xDF, 0xDE, 0xE5, 0xE8, 0xF2, 0xFD,
                                                    7, 17, 21, 24, 24, 24, 23, 26, 26, 26, 21, 14, 2};
inline const std::vector<uint8_t> DefaultSunsetRun{16, 39, 23, 26, 28, 21, 27, 24, 26, 23, 23, 18, 9,
                                                   0xFE, 0xF2, 0xEA, 0xE2, 0xE0, 0xDC, 0xE1, 0xDE, 0xE4, 0xEA, 0xF5, 1, 13};

} // namespace QuorixTest
