/*
 * Drives a module restart as a chain of requests and replies. Reset starts the timer and asks for
 * the bootloader; the info reply is answered with the enter packet, and the started reply with the
 * exit packets. A power-up, a clock request on the bus after the exit packets, or the timer then
 * leads to Finish, which does its work once for each Reset.
 */
#include "Quorix/Core/Module/ModuleSoftReset.h"

#include "Quorix/Core/Module/BlindModules.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Commands/Commands.h"

namespace Quorix {

namespace {


} // namespace

TModuleSoftReset::TModuleSoftReset(TModule& module)
    : FModule(module), FModuleLink(std::make_unique<TModuleLink>()), FBusLink(std::make_unique<TBusLink>())
{
    FModuleLink->OnReceive = [this](const TPacket& packet) { ModulePacketReceived(packet); };
    FModule.ModuleLinks().Add(FModuleLink.get());
    FPowerUpTimer.setSingleShot(true);
    QObject::connect(&FPowerUpTimer, &QTimer::timeout, &FPowerUpTimer, [this] { Finish(); });
    FBusLink->OnReceive = [this](TCustomBus*, const TPacket& packet) { BusPacketReceived(packet); };
    // A module outside an installation has no bus wrapper to listen on; its restart then ends by a
    // power-up or the timer.
    if (TQuorix* quorix = FModule.Quorix()) {
        FBusWrapper = &quorix->BusWrapper();
        FBusWrapper->RegisterLink(FBusLink.get());
    }
}

TModuleSoftReset::~TModuleSoftReset()
{
    // Both links are taken off their lists before the members that own them are destroyed, so no
    // list keeps a dangling pointer.
    FModule.ModuleLinks().Remove(FModuleLink.get());
    if (FBusWrapper)
        FBusWrapper->UnregisterLink(FBusLink.get());
}

void TModuleSoftReset::Reset()
{
    FHasGivenBootSignal = false;
    FSucceeded = false;
    // A "Clock request" ends a restart only after this restart has asked the module to leave its
    // bootloader; one left over from an earlier restart would end it at once.
    FExitRequested = false;
    FPowerUpTimer.start(int(FPowerUpTime));
    const uint8_t address = FModule.MainAddress();
    FModule.Send(*BuildBootloaderRequestForProcessorPacket(address, 0x01));
    FModule.Send(*BuildBootloaderRequestPacket(address));
}

void TModuleSoftReset::ModulePacketReceived(const TPacket& packet)
{
    if (!packet.HasCommand())
        return;
    const uint8_t address = FModule.MainAddress();
    switch (packet.Command()) {
    case Cmd::BootloaderInfo:
        if (packet.DataSize() < 6)
            return;
        FProcessorPart1 = packet.Data(4);
        FProcessorPart2 = packet.Data(5);
        // The two words have opposite byte orders: bytes 2 and 3 come high byte first, so 0x12 and
        // 0x34 give 0x1234, while bytes 4 and 5 come low byte first, so 0x04 and 0x67 give 0x6704.
        if (packet.Data(1) == uint8_t(FModule.TypeId()))
            FModule.Send(*BuildEnterBootloaderPacket(address, FModule.TypeId(),
                                                     uint16_t(packet.Data(2) << 8 | packet.Data(3)),
                                                     uint16_t(FProcessorPart2 << 8 | FProcessorPart1)));
        break;
    case Cmd::BootloaderStarted:
        FExitRequested = true;
        FModule.Send(*BuildPacket(TPriority::yqFirmware, address, {Cmd::ExitBootloader, 0x01}));
        FModule.Send(*BuildExitBootloaderPacket(address));
        break;
    case Cmd::PowerUp:
        FSucceeded = true;
        Finish();
        break;
    default:
        break;
    }
}

void TModuleSoftReset::BusPacketReceived(const TPacket& packet)
{
    if (packet.HasCommand() && packet.Command() == Cmd::ClockRequest && FExitRequested)
        Finish();
}

void TModuleSoftReset::Finish()
{
    // Several signals can end the same restart, such as a clock request followed by a power-up;
    // the first one wins.
    if (FHasGivenBootSignal)
        return;
    FHasGivenBootSignal = true;
    // A module that left its bootloader without a word has restarted all the same.
    FSucceeded = FSucceeded || FExitRequested;
    FPowerUpTimer.stop();
    FModule.Send(*BuildPacket(TPriority::yqHigh, FModule.MainAddress(), {uint8_t(IsBlindModule(FModule) ? 0x1B : 0x13), 0xFF}));
    FModule.RequestStatus();
    // Called last, so a handler that calls Reset again does not have its new state overwritten
    // here.
    if (OnReset)
        OnReset(this);
}

} // namespace Quorix
