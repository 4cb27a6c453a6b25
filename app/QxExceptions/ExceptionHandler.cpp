/*
 * Brings unhandled exceptions from any thread to one handler and leads the user through restart
 * advice and the error report. ReportUnhandledException builds the report on the raising thread,
 * finds the handler under InstanceLock, and calls HandleException directly or queues it.
 * HandleException lets the group judge the report, then opens the windows through ExecDialog.
 * Those windows run nested event loops, so further reports can arrive meanwhile; FHandling keeps
 * them from opening windows on top of each other.
 */
#include "app/QxExceptions/ExceptionHandler.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/WindowsOnTop.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/AdviseRestartDialog.h"
#include "app/QxExceptions/ErrorReportForm.h"
#include "app/QxProj/Project.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QThread>

namespace Quorix {

namespace {

Q_LOGGING_CATEGORY(lcExceptionHandler, "quorix.crash")

TDialogAnswerer& DialogAnswerer()
{
    static TDialogAnswerer answerer;
    return answerer;
}

// Guards the instance pointer against a handler that goes while another thread queues a report.
QMutex& InstanceLock()
{
    static QMutex lock;
    return lock;
}
// Read and written only under InstanceLock().
TExceptionHandler* HandlerInstance = nullptr;

void RestartProgram(const QStringList& arguments)
{
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        ShowError(Tr("QxExceptions", "QuorixLink could not be restarted."));
        return;
    }
    // Only asks the event loop to end; the callers still return normally, so their clean-up runs.
    QCoreApplication::exit(0);
}

// Prefers the thread's object name, then "main", then the thread id in hexadecimal: an id of 255
// reads "0xff". The application object is tested first because an exception may come while none
// exists.
QString CurrentThreadName()
{
    QThread* thread = QThread::currentThread();
    if (!thread->objectName().isEmpty())
        return thread->objectName();
    if (QCoreApplication::instance() && thread == QCoreApplication::instance()->thread())
        return QStringLiteral("main");
    return QStringLiteral("0x%1").arg(quintptr(QThread::currentThreadId()), 0, 16);
}

} // namespace

// An empty function brings back the real modal windows.
void SetDialogAnswerer(TDialogAnswerer answerer)
{
    DialogAnswerer() = std::move(answerer);
}

int ExecDialog(QDialog& dialog)
{
    const TAboveWindowsOnTop above(dialog);
    if (!DialogAnswerer())
        return dialog.exec();
    // A window used before may still hold Accepted; without this reset an answerer that does
    // nothing would seem to accept. exec() does the same by itself.
    dialog.setResult(QDialog::Rejected);
    // Showing the window runs its showEvent, so the answerer meets the same fresh state as a user.
    dialog.show();
    DialogAnswerer()(dialog);
    dialog.hide();
    return dialog.result();
}

// Makes this object the handler of the run, replacing an earlier one. The settings must outlive
// it, and the callback is asked anew each time a project is needed.
TExceptionHandler::TExceptionHandler(TApplicationSettings& settings, std::function<TProject*()> currentProject)
    : Restart(RestartProgram), FSettings(settings), FCurrentProject(std::move(currentProject))
{
    QMutexLocker lock(&InstanceLock());
    HandlerInstance = this;
}

TExceptionHandler::~TExceptionHandler()
{
    QMutexLocker lock(&InstanceLock());
    // A newer handler may have taken the place; it must stay registered when an older one goes.
    if (HandlerInstance == this)
        HandlerInstance = nullptr;
}

TExceptionHandler* TExceptionHandler::Instance()
{
    QMutexLocker lock(&InstanceLock());
    return HandlerInstance;
}

TErrorReportUpload TExceptionHandler::Upload() const
{
    TErrorReportUpload upload = UploadOptions;
    try {
        upload.Endpoint = FSettings.CrashReportEndpoint();
        upload.Key = FSettings.CrashReportKey();
    } catch (const std::exception&) {
        // Reading the key may fail after the endpoint was read. Clearing the endpoint makes
        // IsSet() false, so the window opens with "Send" off instead of failing.
        upload.Endpoint.clear();
    }
    return upload;
}

void TExceptionHandler::HandleException(const TBugReport& report)
{
    qCWarning(lcExceptionHandler).noquote() << "Unhandled exception:" << report.ExceptionMessage;
    // FGroup and FHandling have no lock; this test keeps them to the handler's own thread.
    if (thread() != QThread::currentThread())
        return;
    // Counts before the FHandling test, so reports that arrive behind an open window still bring
    // the restart advice nearer.
    const TExceptionResult result = FGroup.Add(report.ExceptionMessage);
    if (FHandling)
        return;
    FHandling = true;
    try {
        bool restarted = false;
        if (result == TExceptionResult::exrAdviseRestart) {
            TAdviseRestartDialog dialog;
            if (ExecDialog(dialog) == QDialog::Accepted)
                restarted = SaveAndRestart();
        }
        // Declined advice or a failed save falls through to the report window, even for a repeated
        // message, since the result is then "advise" and not "ignore". Suppressed errors silence
        // this window but not the advice.
        if (!restarted && result != TExceptionResult::exrIgnoreException && !FSettings.SuppressErrors())
            ShowErrorReport(report, true);
    } catch (const std::exception& e) {
        // Stopped here so that the flag below is reset; left set, it would keep every later report
        // from being shown.
        qCWarning(lcExceptionHandler).noquote() << "Handling the exception failed:" << e.what();
    }
    FHandling = false;
}

// Skips the group and the suppress setting, as the report belongs to the last run. Its first line,
// for instance "QuorixLink stopped on signal 11 (SIGSEGV)", serves as the message and the whole
// text as the report.
void TExceptionHandler::OfferFatalSignalReport(const QString& reportText)
{
    if (reportText.isEmpty() || FHandling)
        return;
    FHandling = true;
    ShowErrorReport({reportText.section(QLatin1Char('\n'), 0, 0), reportText}, false);
    FHandling = false;
}

void TExceptionHandler::ShowErrorReport(const TBugReport& report, bool withProject)
{
    if (!FErrorReportForm)
        FErrorReportForm = std::make_unique<TErrorReportForm>(FSettings);
    // Taken once, so the upload uses the same address and key that decided whether "Send" was on.
    const TErrorReportUpload upload = Upload();
    QStringList entries = ErrorReportEntries();
    // Keeps the first two names, the texts; this relies on the order of ErrorReportEntries().
    if (!withProject)
        entries = entries.mid(0, 2);
    FErrorReportForm->SetExceptionMessage(report.ExceptionMessage);
    FErrorReportForm->SetAttachments(entries, upload.IsSet());
    if (ExecDialog(*FErrorReportForm) != QDialog::Accepted)
        return;
    // Asked for only after the window has closed, because its event loop may have let the open
    // project change.
    TProject* project = withProject && FCurrentProject ? FCurrentProject() : nullptr;
    const QByteArray projectBytes = ProjectForReport(project);
    const QByteArray backupBytes = project ? BackupForReport(project->FileName()) : QByteArray();
    try {
        SendErrorReport(report, FErrorReportForm->Description(), projectBytes, backupBytes, upload);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

// Restart is called only once the project's save has succeeded, so a failure leaves this run and
// its unsaved work in place.
bool TExceptionHandler::SaveAndRestart()
{
    TProject* project = FCurrentProject ? FCurrentProject() : nullptr;
    // The new run opens the project named as its only argument.
    QStringList arguments;
    if (project && project->Active() && !project->FileName().isEmpty()) {
        arguments << project->FileName();
        // A setting that cannot be read must not cost the user's work: the backup is made then.
        bool withBackup = true;
        try {
            withBackup = FSettings.AutoBackup();
        } catch (const std::exception&) {
        }
        QString failure;
        try {
            // Save can fail by returning false or by raising; both end in one message.
            if (!project->Save(withBackup))
                failure = Tr("QxExceptions", "nothing was written");
        } catch (const Exception& e) {
            failure = e.Message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!failure.isEmpty()) {
            ShowError(Format(Tr("QxExceptions", "The project could not be saved: %s\nQuorixLink was not restarted."), {failure}));
            return false;
        }
    }
    Restart(arguments);
    return true;
}

void ReportUnhandledException(const std::exception_ptr& exception)
{
    // Built before the lock is taken, as it reads files and names the current thread.
    const TBugReport report = MakeBugReport(exception, CurrentThreadName());
    // Held until the call is queued, so the handler's destructor has to wait. Qt drops calls still
    // queued for a destroyed object.
    QMutexLocker lock(&InstanceLock());
    TExceptionHandler* handler = HandlerInstance;
    if (!handler) {
        qCWarning(lcExceptionHandler).noquote() << "Unhandled exception:" << report.ExceptionMessage;
        return;
    }
    if (handler->thread() == QThread::currentThread()) {
        // HandleException may keep windows open for long. With the lock held, other threads would
        // block in their reports, and a nested report on this thread would deadlock.
        lock.unlock();
        handler->HandleException(report);
        return;
    }
    // Windows only on the handler's thread; the thread that raised goes on.
    QMetaObject::invokeMethod(handler, [handler, report] { handler->HandleException(report); }, Qt::QueuedConnection);
}

} // namespace Quorix
