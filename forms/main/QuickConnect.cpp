/*
 * Picks a connection route from stored settings and builds the matching bus object. The caller
 * chooses first, obtains a key if AskKey is set, then passes the choice, the same connection and
 * the key to the builder.
 */
#include "forms/main/QuickConnect.h"

#include "app/QxProj/ProjectRecords.h"

#include "Quorix/IO/DomastraBus.h"
#include "Quorix/IO/SerialBus.h"
#include "Quorix/IO/TcpBus.h"
#include "Quorix/IO/USBPnPGroup.h"

namespace Quorix {

TQuickConnectChoice ChooseQuickConnect(const TConnection& c, int usbInterfaceCount)
{
    // A network host wins even when a Domastra host is stored or USB interfaces are present.
    if (!c.NetworkHost.isEmpty())
        return {TQuickConnectRoute::qcNetwork, c.NetworkRequiresAuthentication && c.NetworkPassword.isEmpty()};
    if (!c.DomastraHost.isEmpty())
        return {TQuickConnectRoute::qcGateway, false};
    if (usbInterfaceCount > 0)
        return {TQuickConnectRoute::qcUsb, false};
    return {};
}

std::unique_ptr<TCustomBus> BuildQuickConnectBus(const TQuickConnectChoice& choice, const TConnection& c,
                                                 const QString& key, const TUSBPnPGroup* usb)
{
    switch (choice.Route) {
    case TQuickConnectRoute::qcNetwork: {
        auto bus = std::make_unique<TTcpBus>(TConnectionMethod::cnNetwork);
        bus->SetHost(c.NetworkHost);
        bus->SetPort(c.NetworkPort);
        bus->SetHostName(c.NetworkHostname);
        bus->SetSSLOption(c.NetworkSSL ? TTCPSSL::tcpSSLOn : TTCPSSL::tcpSSLOff);
        // Uses the key passed in, not c.NetworkPassword, so that a key typed at a prompt gets here
        // too.
        bus->SetAuth(key);
        return bus;
    }
    case TQuickConnectRoute::qcGateway: {
        auto bus = std::make_unique<TDomastraBus>();
        bus->SetHost(c.DomastraHost);
        bus->SetPort(c.DomastraPort);
        bus->SetUsername(c.DomastraUsername);
        bus->SetPassword(c.DomastraPassword);
        return bus;
    }
    case TQuickConnectRoute::qcUsb:
        // The choice was made from a separate count, so the group is checked again; with several
        // interfaces the first is used.
        if (usb && usb->Count() > 0)
            return TSerialBus::CreateSerialBus(usb->Item(0));
        return nullptr;
    case TQuickConnectRoute::qcWizard: return nullptr;
    }
    return nullptr;
}

} // namespace Quorix
