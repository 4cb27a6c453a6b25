/*
 * Turns state handed in by the caller into wording and small decisions: a caption, status texts,
 * error texts, scan warnings and the project path taken from the command line. The functions keep
 * nothing between calls and none calls another. ScanWarnings only decides which warnings apply;
 * the two warning text functions supply the words for them.
 */
#include "forms/main/MainTexts.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QFileInfo>

namespace Quorix {

QString MainCaption(const TCaptionState& s)
{
    QString text = Format(Tr("QxMain", "%s %s"), {s.ProductName, s.PrettyVersion});
    const QString joined = QStringLiteral("%s - %s");
    if (s.AdvancedMode)
        text = Format(joined, {text, Tr("QxMain", "Advanced mode")});
    // Each step wraps the text built so far, so the order of these steps is the order in the
    // caption. An active project without a file name gives, for example, "Name 1.0 - Unsaved
    // project".
    if (s.ProjectActive)
        text = Format(joined, {text, s.FileName.isEmpty() ? Tr("QxMain", "Unsaved project") : s.FileName});
    // The star follows without a separator and is tested on its own, so it comes last whatever
    // parts precede it.
    if (s.HasChanges)
        text += QLatin1Char('*');
    return text;
}

TBusStatusTexts BusStatusTexts(const TBusStatusState& s)
{
    TBusStatusTexts r;
    if (!s.Online) {
        // Offline, both texts are the same and Bus stays empty; the remaining fields of the state
        // are not looked at.
        r.ConnectionGroup = r.Target = Tr("QxMain", "Working offline");
        return r;
    }
    switch (s.Method) {
    case TConnectionMethod::cnDomastra:
        r.Target = s.Host;
        break;
    case TConnectionMethod::cnNetwork:
    case TConnectionMethod::cnNetworkQuorix:
        r.Target = s.HostName.isEmpty() ? s.Host : s.HostName + QLatin1Char(' ') + s.Host;
        break;
    // Every method not listed above counts as serial, including cnDirectCable, the state's initial
    // value. A port "com3" shows as "COM3".
    default:
        r.Target = s.SerialPort.toUpper();
        break;
    }
    r.ConnectionGroup = Tr("QxMain", "Connected");
    r.Bus = (s.BusActive ? Tr("QxMain", "Bus Active") : Tr("QxMain", "Bus Off")) + QLatin1Char('/') +
            (s.BufferFull ? Tr("QxMain", "Buffer Full") : Tr("QxMain", "Receive Ready"));
    return r;
}

QString BusErrorText(TBusError error)
{
    // Without a default label a compiler can warn about an enumerator that has no text; a value
    // outside the list falls through to the general text below.
    switch (error) {
    case TBusError::beAuthenticationFailed: return Tr("QxMain", "Authentication failed.");
    case TBusError::beMaxConnectionsReached: return Tr("QxMain", "Server busy: Max. connections reached.");
    case TBusError::beRelayNotAllowed: return Tr("QxMain", "Passthrough is not enabled for this user.");
    case TBusError::beConnectionClosed: return Tr("QxMain", "The server closed the connection.");
    case TBusError::beCannotFindEndpoint: return Tr("QxMain", "Could not connect to the specified port");
    case TBusError::beConnectionClosedUnexpected:
        return Tr("QxMain", "Connection closed unexpectedly, check the connection");
    case TBusError::beUnexpectedError:
        return Tr("QxMain", "An unexpected error occured, we've disconnected you from the bus");
    case TBusError::beSslRequired:
        return Tr("QxMain", "The server requires SSL/TLS. Enable SSL/TLS in the connection settings.");
    case TBusError::beSslFailed:
        return Tr("QxMain", "SSL/TLS handshake failed. The server may not support SSL/TLS.");
    }
    return Tr("QxMain", "An unexpected error occured, we've disconnected you from the bus");
}

TScanWarnings ScanWarnings(const TScanResultState& s)
{
    // The braces fill TScanWarnings by position, Address255 first. CreatingProject silences both,
    // DontWarnAddress255 only the first: with both problems found and that flag set, the result is
    // {false, true}.
    return {s.HasAddress255 && !s.DontWarnAddress255 && !s.CreatingProject, s.HasCollisions && !s.CreatingProject};
}

QString Address255WarningText()
{
    return Tr("QxMain", "Your project contains modules with invalid addresses (hexadecimal FF, decimal 255).\r\n\r\n"
                             "Please change these addresses before continuing.");
}

QString AddressConflictWarningText()
{
    return Tr("QxMain",
              "Address conflicts were detected during the scan. Temporary bus instability may have caused false "
              "positives. We recommend performing a second scan. If the second scan shows the exact same address "
              "conflicts, please resolve them via the address management dialog.");
}

QString ProjectFromCommandLine(std::span<const QString> arguments)
{
    // This test also guards the access to arguments[1].
    if (arguments.size() != 2)
        return {};
    const QFileInfo file(arguments[1]);
    // A folder named like a project is opened too, so that the user hears why it does not open.
    if (!file.exists() || !file.fileName().endsWith(QLatin1String(".qzp"), Qt::CaseSensitive))
        return {};
    // Made absolute so that the result still holds if the working directory changes later.
    return file.absoluteFilePath();
}

} // namespace Quorix
