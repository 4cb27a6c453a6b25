#include "app/QxExceptions/ExceptionHandler.h"

#include "app/QxApp/EditRules.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/AdviseRestartDialog.h"
#include "app/QxExceptions/ErrorReportForm.h"

#include "../QxProj/ProjectFixture.h"
#include "support/Screenshots.h"

#include "Quorix/Exception.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QThread>

#include <thread>

using namespace Quorix;

namespace {

// The handler with settings in the temporary folder; the windows are answered through their
// widgets and every window shown is noted, with the thread it ran on.
class ExceptionHandling : public QuorixTest::ProjectFixture
{
protected:
    ExceptionHandling()
        : Settings(TSettingsLocation{Path(QStringLiteral("user.ini")), Path(QStringLiteral("settings.ini")),
                                     Path(QStringLiteral("credentials"))}),
          Handler(Settings, [this] { return &Project; })
    {
        Handler.Restart = [this](const QStringList& arguments) {
            ++Restarts;
            RestartArguments = arguments;
        };
        SetDialogAnswerer([this](QDialog& dialog) {
            Threads.push_back(QThread::currentThread());
            if (dynamic_cast<TAdviseRestartDialog*>(&dialog)) {
                Shown << QStringLiteral("restart");
                dialog.findChild<QPushButton*>(RestartAnswer ? QStringLiteral("btnRestart") : QStringLiteral("btnContinue"))->click();
                return;
            }
            Shown << QStringLiteral("report");
            Message = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtErrorDescription"))->toPlainText();
            Attachments = dialog.findChild<QLabel*>(QStringLiteral("lblAttachments"))->text();
            SendEnabled = dialog.findChild<QPushButton*>(QStringLiteral("btnSend"))->isEnabled();
            if (TickSuppress)
                dialog.findChild<QCheckBox*>(QStringLiteral("chkDisableErrors"))->click();
            dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtDescription"))->setPlainText(QStringLiteral("saving"));
            dialog.findChild<QPushButton*>(SendAnswer ? QStringLiteral("btnSend") : QStringLiteral("btnCancel"))->click();
        });
    }
    ~ExceptionHandling() override { SetDialogAnswerer({}); }

    static TBugReport Report(const char* message) { return {QString::fromLatin1(message), QStringLiteral("report text")}; }

    TApplicationSettings Settings;
    TExceptionHandler Handler;
    int Restarts = 0;
    QStringList RestartArguments{QStringLiteral("not restarted")};
    bool RestartAnswer = false;
    bool SendAnswer = false;
    bool TickSuppress = false;
    QStringList Shown;
    std::vector<QThread*> Threads;
    QString Message;
    QString Attachments;
    bool SendEnabled = true;
};

} // namespace

TEST_F(ExceptionHandling, RepeatsShowOnceAndTheFourthAdvisesARestartFirst)
{
    for (int i = 0; i < 3; ++i)
        Handler.HandleException(Report("Same"));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("report")});
    EXPECT_EQ(Message, QStringLiteral("Same"));
    // Nothing set up to send to: the window says so and offers only Cancel.
    EXPECT_FALSE(SendEnabled);
    EXPECT_TRUE(Attachments.contains(QStringLiteral("bugreport.txt, description.txt, project.qzp, backup.qzp")));

    Shown.clear();
    Handler.HandleException(Report("Same"));
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("restart"), QStringLiteral("report")}));
    EXPECT_EQ(Restarts, 0);
}

TEST_F(ExceptionHandling, SuppressedErrorsStillAdviseARestart)
{
    TickSuppress = true;
    Handler.HandleException(Report("One"));
    EXPECT_TRUE(Settings.SuppressErrors());
    Shown.clear();
    for (const char* message : {"Two", "Three", "Four"})
        Handler.HandleException(Report(message));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("restart")});
}

TEST_F(ExceptionHandling, SaveAndRestartSavesOrReportsAndStays)
{
    RestartAnswer = true;
    // No project file: a restart without saving, and without a project to open, whatever this
    // run was started with.
    Project.SetFileName(QString());
    EXPECT_TRUE(Handler.SaveAndRestart());
    EXPECT_EQ(Restarts, 1);
    EXPECT_EQ(RestartArguments, QStringList());

    // The new run opens the project that was open.
    Project.SetFileName(Path(QStringLiteral("House.qzp")));
    ASSERT_TRUE(Project.CreateNew());
    Project.SetComments(QStringLiteral("changed"));
    EXPECT_TRUE(Handler.SaveAndRestart());
    EXPECT_EQ(Restarts, 2);
    EXPECT_EQ(RestartArguments, QStringList{Path(QStringLiteral("House.qzp"))});
    EXPECT_FALSE(Project.HasChanges());

    // A save that fails is shown, leaves the work unsaved and nothing restarts.
    Project.SetComments(QStringLiteral("changed again"));
    Project.SetFileName(Path(QStringLiteral("no/such/folder/House.qzp")));
    Messages.clear();
    EXPECT_FALSE(Handler.SaveAndRestart());
    EXPECT_EQ(Restarts, 2);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("The project could not be saved:")));
    EXPECT_TRUE(Project.HasChanges());

    // Through the dialog: the error report window follows the failed restart.
    for (const char* message : {"1", "2", "3", "4"})
        Handler.HandleException(Report(message));
    EXPECT_EQ(Restarts, 2);
    EXPECT_EQ(Shown.last(), QStringLiteral("report"));
}

TEST_F(ExceptionHandling, AFailedUploadIsShownAndTheWorkStaysUnsaved)
{
    ASSERT_TRUE(Project.CreateNew());
    Project.SetComments(QStringLiteral("changed"));
    // A loopback port with nothing listening.
    Settings.SetCrashReportEndpoint(QStringLiteral("https://127.0.0.1:1"));
    Settings.SetCrashReportKey(QStringLiteral("key"));
    SendAnswer = true;
    Handler.HandleException(Report("Boom"));
    EXPECT_TRUE(SendEnabled);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("The error report could not be sent:"))) << Messages[0].toStdString();
    EXPECT_TRUE(Project.HasChanges());
}

TEST_F(ExceptionHandling, ReportsOfOtherThreadsOpenWindowsOnTheUiThreadOnly)
{
    std::thread worker([] {
        try {
            throw Exception(QStringLiteral("From a worker"));
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    });
    worker.join();
    // Nothing opens on the worker; the report waits for the UI thread.
    EXPECT_TRUE(Shown.isEmpty());
    const QDeadlineTimer deadline(10000);
    while (Shown.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(Shown, QStringList{QStringLiteral("report")});
    EXPECT_EQ(Threads.front(), QThread::currentThread());
    EXPECT_EQ(Message, QStringLiteral("From a worker"));
}

TEST_F(ExceptionHandling, AFatalSignalReportIsOfferedWithoutTheProject)
{
    Handler.OfferFatalSignalReport(QString());
    EXPECT_TRUE(Shown.isEmpty());
    Handler.OfferFatalSignalReport(QStringLiteral("QuorixLink stopped on signal 11 (SIGSEGV)\nversion: 1.0.0.0\ncall stack:\n"));
    ASSERT_EQ(Shown, QStringList{QStringLiteral("report")});
    EXPECT_EQ(Message, QStringLiteral("QuorixLink stopped on signal 11 (SIGSEGV)"));
    EXPECT_TRUE(Attachments.contains(QStringLiteral("bugreport.txt, description.txt.")));
    EXPECT_FALSE(Attachments.contains(QStringLiteral("project.qzp")));
    // It is no exception of this run.
    EXPECT_EQ(Handler.Group().NumExceptions(), 0);
}

TEST_F(ExceptionHandling, AnExceptionWhileAWindowIsOpenIsCountedNotShown)
{
    SetDialogAnswerer([this](QDialog& dialog) {
        Shown << QStringLiteral("report");
        Handler.HandleException(Report("Inside"));
        dialog.reject();
    });
    Handler.HandleException(Report("Outside"));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("report")});
    EXPECT_EQ(Handler.Group().NumExceptions(), 2);
}

// The description reaches the report through the single-byte code page: what it cannot hold is left
// out as it is typed or pasted, and the line under the memo says so as under every such field.
// Return starts a new line, and typing goes on where it was.
TEST(ErrorReportWindow, TheDescriptionLeavesOutWhatTheReportCannotHoldAndSaysSo)
{
    const QTemporaryDir folder;
    TApplicationSettings settings(TSettingsLocation{folder.filePath(QStringLiteral("user.ini")),
                                                    folder.filePath(QStringLiteral("settings.ini")),
                                                    folder.filePath(QStringLiteral("credentials"))});
    TErrorReportForm window(settings);
    window.show();
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("txtDescription"));
    ASSERT_NE(memo, nullptr);
    const auto notice = [memo] {
        const auto* line = qobject_cast<const QLabel*>(EditNotice(*memo));
        return line ? line->text() : QString();
    };
    EXPECT_EQ(notice(), QString());

    // As a keyboard sends them: a key event per character, whatever the key.
    const auto type = [memo](const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::KeyAction::Click, memo, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            i += length - 1;
        }
    };
    memo->setFocus();
    type(QString::fromUtf8("Saving 5 € café"));
    QTest::keyClick(memo, Qt::Key_Return);
    type(QStringLiteral("then"));
    EXPECT_EQ(window.Description(), QString::fromUtf8("Saving 5  café\nthen"));
    EXPECT_EQ(notice(), QString::fromUtf8("This field cannot store \"€\": it was left out."));

    memo->moveCursor(QTextCursor::Start);
    memo->insertPlainText(QString::fromUtf8("Ω😀 "));
    type(QStringLiteral("x"));
    EXPECT_EQ(window.Description(), QString::fromUtf8(" xSaving 5  café\nthen"));
    EXPECT_EQ(notice(), QString::fromUtf8("This field cannot store \"Ω😀\": it was left out."));
    EXPECT_TRUE(QuorixTest::SaveScreenshot(window, QStringLiteral("ErrorReportDescriptionNotice")));

    // A new report starts without the line.
    window.hide();
    window.show();
    EXPECT_EQ(notice(), QString());
}
