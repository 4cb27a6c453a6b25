#pragma once

#include "Quorix/IO/BusTypes.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace Quorix {

class TUSBConnectionInfo;
class TUSBPnPGroup;

// The four connection methods of the wizard's first page, top to bottom.
enum class TConnectionChoice : uint8_t { ccDirectCable, ccSarnik, ccDomastra, ccNetwork };

// The choice a stored connection method checks: every direct-cable method checks the direct cable.
TConnectionChoice ChoiceOfMethod(TConnectionMethod method);

// The detected interface whose port is exactly portText, or none.
const TUSBConnectionInfo* DetectedInterface(const TUSBPnPGroup* usb, const QString& portText);

// The connection method of the choice; a direct cable takes the method of the detected interface on
// that port, else cnDirectCable.
TConnectionMethod MethodOfChoice(TConnectionChoice choice, const QString& portText, const TUSBPnPGroup* usb);

// What the closing check of the wizard looks at. Only emptiness is checked.
struct TConnectionFields
{
    TConnectionMethod Method = TConnectionMethod::cnDirectCable;
    QString SerialPort;
    QString DomastraHost;
    QString DomastraPort;
    QString NetworkHost;
    QString NetworkPort;
    int SelectedGateways = 0;
};

struct TClosingCheck
{
    bool Passed = false;
    QString Error; // shown when not empty
};
// The check of the fields alone; a gateway that needs a key is asked for it after this passed.
TClosingCheck CheckConnectionFields(const TConnectionFields& fields);

// The port of a port text: a whole number from 1 to 65535, else nothing.
std::optional<int> PortNumber(const QString& text);

// The web page of a gateway or server: http on the host, which must be an IP address (the sender
// of a discovery answer); an invalid address when it is not one, so nothing the peer wrote can make
// its way into the address.
QUrl GatewayWebPage(const QString& host);

} // namespace Quorix
