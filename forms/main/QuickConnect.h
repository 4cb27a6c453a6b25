#pragma once

#include <QString>

#include <memory>

namespace Quorix {

class TConnection;
class TCustomBus;
class TUSBPnPGroup;

// Which bus quick connect builds from the project's remembered connection, first rule that applies.
enum class TQuickConnectRoute { qcNetwork, qcGateway, qcUsb, qcWizard };
struct TQuickConnectChoice
{
    TQuickConnectRoute Route = TQuickConnectRoute::qcWizard;
    // A network host that requires a key and has none stored: the key is asked.
    bool AskKey = false;
};
TQuickConnectChoice ChooseQuickConnect(const TConnection& connection, int usbInterfaceCount);

// The unopened bus of the choice; none for the wizard. key is the authorization key of a network
// bus (the stored one, or what the prompt gave).
std::unique_ptr<TCustomBus> BuildQuickConnectBus(const TQuickConnectChoice& choice, const TConnection& connection,
                                                 const QString& key, const TUSBPnPGroup* usb);

} // namespace Quorix
