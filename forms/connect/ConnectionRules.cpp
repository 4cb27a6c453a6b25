/*
 * Holds the wizard's decisions apart from its widgets: which method a choice and a port text stand
 * for, whether the fields suffice, and what counts as a port. The functions keep no state and work
 * on the values passed in, so the dialog gathers its fields and acts on the answer.
 */
#include "forms/connect/ConnectionRules.h"

#include "Quorix/IO/USBPnPGroup.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QHostAddress>

namespace Quorix {

// Not an exact inverse of MethodOfChoice: the methods not listed here all fall back to the direct
// cable choice.
TConnectionChoice ChoiceOfMethod(TConnectionMethod method)
{
    switch (method) {
    case TConnectionMethod::cnDomastra: return TConnectionChoice::ccDomastra;
    case TConnectionMethod::cnNetwork: return TConnectionChoice::ccNetwork;
    case TConnectionMethod::cnNetworkQuorix: return TConnectionChoice::ccSarnik;
    default: return TConnectionChoice::ccDirectCable;
    }
}

// The result points into the group, so it shouldn't be kept across a change of the list. The first
// match wins, and the text must match exactly.
const TUSBConnectionInfo* DetectedInterface(const TUSBPnPGroup* usb, const QString& portText)
{
    if (!usb)
        return nullptr;
    for (int i = 0; i < usb->Count(); ++i) {
        if (usb->Item(i).Port() == portText)
            return &usb->Item(i);
    }
    return nullptr;
}

TConnectionMethod MethodOfChoice(TConnectionChoice choice, const QString& portText, const TUSBPnPGroup* usb)
{
    switch (choice) {
    case TConnectionChoice::ccDirectCable: {
        // A detected port brings its own method; a name typed by hand, or an empty one, gives
        // cnDirectCable.
        const TUSBConnectionInfo* detected = portText.isEmpty() ? nullptr : DetectedInterface(usb, portText);
        return detected ? detected->ConnectionMethod() : TConnectionMethod::cnDirectCable;
    }
    case TConnectionChoice::ccDomastra: return TConnectionMethod::cnDomastra;
    case TConnectionChoice::ccSarnik: return TConnectionMethod::cnNetworkQuorix;
    case TConnectionChoice::ccNetwork: return TConnectionMethod::cnNetwork;
    }
    return TConnectionMethod::cnNetwork;
}

// Stops at the first missing field, so one message appears at a time. Ports are tested for being
// filled in, not for their range.
TClosingCheck CheckConnectionFields(const TConnectionFields& f)
{
    auto fail = [](const char* text) { return TClosingCheck{false, Tr("QxConnect", text)}; };
    switch (f.Method) {
    case TConnectionMethod::cnDomastra:
        if (f.DomastraHost.isEmpty())
            return fail(QT_TRANSLATE_NOOP("QxConnect", "Please enter the IP address of the Domastra Server"));
        if (f.DomastraPort.isEmpty())
            return fail(QT_TRANSLATE_NOOP(
                "QxConnect", "Please enter the port that the Domastra server is listening on (default 8445)"));
        return {true, {}};
    case TConnectionMethod::cnNetwork:
        if (f.NetworkHost.isEmpty())
            return fail(QT_TRANSLATE_NOOP("QxConnect", "Please enter the IP address of the server"));
        if (f.NetworkPort.isEmpty())
            return fail(QT_TRANSLATE_NOOP("QxConnect", "Please enter the port that the server is listening on"));
        return {true, {}};
    case TConnectionMethod::cnNetworkQuorix:
        // Finish is only enabled with one row selected, so no message is needed.
        return {f.SelectedGateways == 1, {}};
    default:
        if (f.SerialPort.isEmpty())
            return fail(QT_TRANSLATE_NOOP("QxConnect", "Please enter a serial port name"));
        return {true, {}};
    }
}

std::optional<int> PortNumber(const QString& text)
{
    int value = 0;
    // Accepts 1 to 65535; 0 and 65536 give no value.
    if (!TryStrToInt(text, value) || value < 1 || value > 0xFFFF)
        return std::nullopt;
    return value;
}

QUrl GatewayWebPage(const QString& host)
{
    // Parses IP addresses without looking up names, so a host name gives an empty URL.
    const QHostAddress address(host);
    if (address.isNull())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(address.toString());
    return url;
}

} // namespace Quorix
