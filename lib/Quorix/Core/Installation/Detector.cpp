#include "Quorix/Core/Installation/Detector.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"

namespace Quorix {

TDetector::TDetector(const TModules& modules) : FModules(modules), FBusLink(std::make_unique<TBusLink>())
{
    FBusLink->OnReceive = [this](TCustomBus*, const TPacket& packet) { PacketReceived(packet); };
}

TDetector::~TDetector()
{
    if (FBusWrapper)
        FBusWrapper->UnregisterLink(FBusLink.get());
}

void TDetector::SetBusWrapper(TBusWrapper* value)
{
    if (value == FBusWrapper)
        return;
    if (FBusWrapper)
        FBusWrapper->UnregisterLink(FBusLink.get());
    FBusWrapper = value;
    if (FBusWrapper)
        FBusWrapper->RegisterLink(FBusLink.get());
}

void TDetector::PacketReceived(const TPacket& packet)
{
    if (!FActive || packet.Address() == 0xFF || !packet.HasCommand())
        return;
    TModule* module = FModules.GetByAddress(packet.Address());
    if (!module)
        return;
    const auto notify = [&](uint8_t flags) {
        // A copy: a handler may replace the event while it runs.
        if (const TChannelNotifyEvent handler = OnChannelDetected)
            module->EnumChannelsByFlag(handler, packet.Address(), flags);
    };
    switch (packet.Command()) {
    case 0x00: // button status: the channels just pressed
    case 0xEC: // blind status: the blind channels
        // A frame without its mask byte names no channel.
        if (packet.DataSize() >= 2)
            notify(packet.Data(1));
        break;
    case 0xEA: // temperature sensor status
    case 0xEE: // dimmer status
        notify(0x01);
        break;
    case 0xB8: // variable dimmer status: only the analog module reports as a whole
        if (module->TypeId() == TModuleType::KMQ46 && OnModuleDetected)
            OnModuleDetected(this, module);
        break;
    default:
        break;
    }
}

} // namespace Quorix
