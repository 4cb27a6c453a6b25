#pragma once

#include "app/QxExceptions/ErrorReport.h"
#include "app/QxExceptions/ExceptionGroup.h"

#include <QObject>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class QDialog;

namespace Quorix {

class TApplicationSettings;
class TErrorReportForm;
class TProject;

// Runs a modal window, above every window that stays on top, and returns its result. With an
// answerer set (tests) the window is not shown: the answerer works its widgets and the window's
// result is returned.
using TDialogAnswerer = std::function<void(QDialog& dialog)>;
void SetDialogAnswerer(TDialogAnswerer answerer);
int ExecDialog(QDialog& dialog);

// The crash reporter's handler, one for the run, living on the UI thread: groups each unhandled
// exception, advises a restart when they pile up, and shows the error report window from which
// the user may send a report. Every window it opens runs on its own thread.
class TExceptionHandler : public QObject
{
public:
    TExceptionHandler(TApplicationSettings& settings, std::function<TProject*()> currentProject);
    ~TExceptionHandler() override;

    // The handler of the run, or nullptr.
    static TExceptionHandler* Instance();

    // Starts the program again with the arguments and ends this run; tests replace it.
    std::function<void(const QStringList& arguments)> Restart;
    // Time-out and trusted certificates of the upload; endpoint and key come from the settings.
    TErrorReportUpload UploadOptions;

    // On the handler's thread; called on any other it only logs. A report that arrives while the
    // handler's windows are open is counted and logged, not shown.
    void HandleException(const TBugReport& report);
    // Offers the report a fatal signal left in the last run: the error report window, and the
    // report without project or backup when the user sends it.
    void OfferFatalSignalReport(const QString& reportText);
    // Saves the open project and restarts with it (whatever the command line of this run named);
    // a failed save is shown and nothing restarts. False when the program was not restarted.
    bool SaveAndRestart();

    const TExceptionGroup& Group() const { return FGroup; }

private:
    TErrorReportUpload Upload() const;
    void ShowErrorReport(const TBugReport& report, bool withProject);

    TApplicationSettings& FSettings;
    std::function<TProject*()> FCurrentProject;
    TExceptionGroup FGroup;
    std::unique_ptr<TErrorReportForm> FErrorReportForm;
    bool FHandling = false;
};

// Any thread: hands an unhandled exception to the handler. On the handler's thread it is handled
// at once; from another thread it is queued to the handler's thread; without a handler it is
// only logged.
void ReportUnhandledException(const std::exception_ptr& exception);

} // namespace Quorix
