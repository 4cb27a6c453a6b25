/*
 * Wraps Qt's event delivery so that exceptions stop here.
 */
#include "app/QxExceptions/CrashReportingApplication.h"

#include "app/QxExceptions/ExceptionHandler.h"

namespace Quorix {

bool TCrashReportingApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUnhandledException(std::current_exception());
        // False tells the sender that the event was not handled.
        return false;
    }
}

} // namespace Quorix
