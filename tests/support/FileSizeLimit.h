#pragma once

#include "Quorix/Exception.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QuorixTest {

// The system's text for a write beyond the file-size limit, as a full disk would report it.
inline QString FileTooLargeText()
{
    return QString::fromLocal8Bit(std::strerror(EFBIG));
}

// Runs call in a child process whose files cannot grow beyond limit bytes: a write past it fails
// with EFBIG (SIGXFSZ is ignored), as a write to a full disk fails with ENOSPC, and no privileges
// are needed. Returns what call returned there, the message of the Exception it raised, or a
// description of how the child ended otherwise.
inline QString RunWithFileSizeLimit(rlim_t limit, const std::function<QString()>& call)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("no child");
    if (child == 0) {
        ::close(fds[0]);
        const rlimit small{limit, limit};
        std::signal(SIGXFSZ, SIG_IGN);
        QString result = QStringLiteral("no limit");
        if (::setrlimit(RLIMIT_FSIZE, &small) == 0) {
            try {
                result = call();
            } catch (const Quorix::Exception& e) {
                result = e.Message();
            }
        }
        const QByteArray bytes = result.toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(fds[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fds[0], buffer, sizeof buffer);
        if (count > 0)
            answer.append(buffer, count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child ended with status %1").arg(status);
    return QString::fromUtf8(answer);
}

// While it lives, no file of this process grows beyond limit bytes, as if the disk were full: a
// write past it fails with EFBIG (SIGXFSZ is ignored meanwhile). For code that must run in the test's
// own process (windows, the event loop); keep it short, for a log file cannot grow either.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t limit)
    {
        FHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &FPrevious);
        const rlimit small{std::min(limit, FPrevious.rlim_max), FPrevious.rlim_max};
        FHolds = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    bool Holds() const { return FHolds; }

private:
    rlimit FPrevious{};
    void (*FHandler)(int) = SIG_DFL;
    bool FHolds = false;
};

} // namespace QuorixTest
