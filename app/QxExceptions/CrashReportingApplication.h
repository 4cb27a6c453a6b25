#pragma once

#include <QApplication>

namespace Quorix {

// The program's application object: an exception that leaves an event handler of any thread goes
// to the crash reporter (ReportUnhandledException) instead of ending the program.
class TCrashReportingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace Quorix
