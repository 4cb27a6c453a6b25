/*
 * Leaves a short text file when a fatal signal ends the program, for a later run to pick up.
 * InstallFatalSignalHandlers prepares path, header and stack in static buffers; OnFatalSignal then
 * uses only those and its own stack. TakeFatalSignalReport reads the file and deletes it. Until it
 * is taken, a new signal overwrites it.
 */
#include "app/QxExceptions/FatalSignals.h"

#include "app/VerInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace Quorix {

namespace {

constexpr std::array FatalSignalNumbers{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr qint64 MaxFatalSignalReport = 64 * 1024;

// Everything the signal handler needs is made before a signal comes: it may not allocate.
char FatalReportPath[4096];
char FatalReportHeader[512];
// A stack of its own, so a stack overflow can still be reported.
alignas(16) char FatalSignalStack[64 * 1024];

void WriteText(int fd, const char* text)
{
    // A short or failed write is accepted: inside a signal handler there is nobody to tell.
    ssize_t unused = write(fd, text, strlen(text));
    (void)unused;
}

const char* FatalSignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void OnFatalSignal(int signal)
{
    const int fd = open(FatalReportPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        char number[16];
        int pos = int(sizeof number) - 1;
        number[pos] = '\0';
        // Writes the digits from the right, without printf, which is not allowed in a signal
        // handler. For 11 it fills places 14 and 13, and the text starts at 13. The test on pos
        // gives 0 a digit too.
        for (int n = signal; pos > 0 && (n > 0 || pos == int(sizeof number) - 1); n /= 10)
            number[--pos] = char('0' + n % 10);
        WriteText(fd, "QuorixLink stopped on signal ");
        WriteText(fd, number + pos);
        WriteText(fd, " (");
        WriteText(fd, FatalSignalName(signal));
        WriteText(fd, ")\n");
        WriteText(fd, FatalReportHeader);
        WriteText(fd, "call stack:\n");
        void* frames[64];
        // Writes straight to the file; backtrace_symbols would allocate.
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        close(fd);
    }
    // The handler was reset on entry: the signal now ends the program as it would have.
    raise(signal);
}

} // namespace

QString FatalSignalReportFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/fatal-signal.txt");
}

void InstallFatalSignalHandlers(const QString& reportFile)
{
    // The signal handler creates the file but no folder, so the folder has to exist beforehand.
    QDir().mkpath(QFileInfo(reportFile).absolutePath());
    const QByteArray path = QFile::encodeName(reportFile);
    // Cuts a longer path to 4095 bytes and always ends it with a zero.
    qstrncpy(FatalReportPath, path.constData(), sizeof FatalReportPath);
    const QByteArray header = QStringLiteral("version: %1\n").arg(TVersionInfo(QCoreApplication::applicationFilePath()).FileVersion()).toUtf8();
    qstrncpy(FatalReportHeader, header.constData(), sizeof FatalReportHeader);
    // The first call loads what backtrace needs; in the handler it must not.
    void* frame[1];
    backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = FatalSignalStack;
    stack.ss_size = sizeof FatalSignalStack;
    // Applies to the calling thread only; other threads do not get this stack.
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts the default action back on entry, so the raise in the handler ends the
    // program instead of calling it again.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int signal : FatalSignalNumbers)
        sigaction(signal, &action, nullptr);
}

QString TakeFatalSignalReport(const QString& reportFile)
{
    QFile file(reportFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.read(MaxFatalSignalReport));
    file.close();
    // Removed after reading, so one crash is offered once.
    file.remove();
    return text;
}

} // namespace Quorix
