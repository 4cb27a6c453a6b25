#pragma once

#include "Quorix/IO/BusTypes.h"

#include <QString>

#include <cstdint>
#include <span>

namespace Quorix {

struct TCaptionState
{
    QString ProductName;
    QString PrettyVersion;
    bool AdvancedMode = false;
    bool ProjectActive = false;
    QString FileName; // full path; empty for an unsaved project
    bool HasChanges = false;
};
// "QuorixLink 1.0.0 - Advanced mode - /path/House.qzp*".
QString MainCaption(const TCaptionState& state);

struct TBusStatusState
{
    bool Online = false;
    TConnectionMethod Method = TConnectionMethod::cnDirectCable;
    QString Host;       // of a network or gateway-server bus
    QString HostName;   // of a network bus; may be empty
    QString SerialPort; // of a serial bus
    bool BusActive = false;
    bool BufferFull = false;
};
struct TBusStatusTexts
{
    QString ConnectionGroup; // "Connected" or "Working offline"
    QString Target;          // first status panel
    QString Bus;             // second status panel
};
TBusStatusTexts BusStatusTexts(const TBusStatusState& state);

// The error box text of a bus error.
QString BusErrorText(TBusError error);

// What the end of a scan warns about, each at most once.
struct TScanResultState
{
    bool CreatingProject = false;
    bool DontWarnAddress255 = false;
    bool HasAddress255 = false;
    bool HasCollisions = false; // among modules whose main address is not 255
};
struct TScanWarnings
{
    bool Address255 = false;
    bool Collisions = false;
};
TScanWarnings ScanWarnings(const TScanResultState& state);
QString Address255WarningText();
QString AddressConflictWarningText();

// The project a command line names: exactly one argument (after the program) that names an
// existing file, or folder, whose extension is ".qzp", written so; otherwise empty.
QString ProjectFromCommandLine(std::span<const QString> arguments);

} // namespace Quorix
