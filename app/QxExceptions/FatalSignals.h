#pragma once

#include <QByteArray>
#include <QString>

namespace Quorix {

// The file a fatal signal leaves its report in: "fatal-signal.txt" in the program's local data
// folder.
QString FatalSignalReportFile();

// From now on SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write a small report into the file
// (signal, program version and the call stack, with async-signal-safe calls only, readable by the
// user alone) and then end the program as the signal would.
void InstallFatalSignalHandlers(const QString& reportFile);

// The report a fatal signal left, read and removed; empty when there is none. A report larger
// than a fatal signal writes is cut.
QString TakeFatalSignalReport(const QString& reportFile);

} // namespace Quorix
