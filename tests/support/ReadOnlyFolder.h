#pragma once

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>

namespace QuorixTest {

// While it lives, nothing can be created, renamed or removed in the folder: its write permissions
// are taken away, and where they do not count (a test run as root) it is made immutable. Holds()
// is false where neither works; the test then skips.
class TReadOnlyFolder
{
public:
    explicit TReadOnlyFolder(QString path) : FPath(std::move(path))
    {
        QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!Writable())
            return;
        SetImmutable(true);
        FImmutable = true;
    }
    ~TReadOnlyFolder()
    {
        if (FImmutable)
            SetImmutable(false);
        QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

    bool Holds() const { return !Writable(); }
    // The system's reason for a file that cannot be made in the folder ("Permission denied").
    QString Reason() const
    {
        QFile file(QDir(FPath).filePath(QStringLiteral("trial")));
        return file.open(QIODevice::WriteOnly) ? QString() : file.errorString();
    }

private:
    bool Writable() const
    {
        QFile file(QDir(FPath).filePath(QStringLiteral("trial")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.remove();
        return true;
    }
    void SetImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(FPath).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    QString FPath;
    bool FImmutable = false;
};

// While it lives, the files of the folder cannot be written: the folder is read-only, or the disk is
// full (no file of the process grows, see TFileSizeLimit).
class TUnwritableFolder
{
public:
    TUnwritableFolder(bool fullDisk, const QString& path)
    {
        if (fullDisk) {
            FFullDisk.emplace(0);
            FReason = FileTooLargeText();
        } else {
            FReadOnly.emplace(path);
            FReason = FReadOnly->Reason();
        }
    }

    bool Holds() const { return FFullDisk ? FFullDisk->Holds() : FReadOnly->Holds(); }
    // The system's reason for a write that fails.
    const QString& Reason() const { return FReason; }

private:
    std::optional<TReadOnlyFolder> FReadOnly;
    std::optional<TFileSizeLimit> FFullDisk;
    QString FReason;
};

} // namespace QuorixTest
