/*
 * Calls the handlers that observers registered for a module or a channel. The module notifications
 * differ only in the handler they name and the arguments they pass; the shared Notify template
 * walks the list and guards the calls. Channel notifications walk their own list directly.
 */
#include "Quorix/Core/Module/Observers.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

template <typename Handler, typename... Args>
void TModuleLinks::Notify(const char* operation, Handler TModuleLink::*handler, Args&&... args)
{
    FLinks.Notify([&](TModuleLink& link) {
        // A copy, so that a handler may free its own record once it has removed it.
        const Handler call = link.*handler;
        // Calling an empty std::function would throw std::bad_function_call.
        if (!call)
            return;
        try {
            // The arguments are passed on as lvalues, not forwarded: the same ones serve every
            // observer, and a move would leave the later ones with emptied values.
            call(args...);
        } catch (const Exception&) {
            // Without a log callback the exception is dropped silently.
            if (FLogWrite)
                FLogWrite(QStringLiteral("TModuleLinks.") + QLatin1String(operation),
                          Tr("Quorix.Core", "Exception occured"));
        }
    });
}

void TModuleLinks::NotifyLinksStatusChanged()
{
    Notify("NotifyLinksStatusChanged", &TModuleLink::OnStatusChanged, FModule);
}

void TModuleLinks::NotifyLinksPacketReceived(const TPacket& packet)
{
    Notify("NotifyLinksPacketReceived", &TModuleLink::OnReceive, packet);
}

void TModuleLinks::NotifyLinksAddressChanged(uint8_t fromAddress, uint8_t toAddress)
{
    Notify("NotifyLinksAddressChanged", &TModuleLink::OnAddressChanged, FModule, fromAddress, toAddress);
}

void TModuleLinks::NotifyTimeChanged()
{
    Notify("NotifyTimeChanged", &TModuleLink::OnTimeChanged, FModule);
}

void TModuleLinks::NotifyTransferStart(TTransfer& transfer)
{
    Notify("NotifyTransferStart", &TModuleLink::OnTransferStart, FModule, transfer);
}

void TModuleLinks::NotifyTransfer(const TTransfer& transfer)
{
    // Mode and Addr travel by reference, so each observer gets their values at the moment of its
    // own call.
    Notify("NotifyTransfer", &TModuleLink::OnTransfer, FModule, transfer.Mode, transfer.Addr);
}

void TModuleLinks::NotifyTransferComplete()
{
    // The completion and timeout handlers take this list as their sender and the module second.
    Notify("NotifyTransferComplete", &TModuleLink::OnTransferComplete, this, FModule);
}

void TModuleLinks::NotifyTransferTimeout()
{
    Notify("NotifyTransferTimeout", &TModuleLink::OnTransferTimeout, this, FModule);
}

void TChannelLinks::NotifyStatusChanged(TChannel* sender)
{
    FLinks.Notify([&](TChannelLink& link) {
        const auto call = link.OnStatusChanged;
        if (call)
            call(sender);
    });
}

} // namespace Quorix
