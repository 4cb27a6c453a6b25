#include "Quorix/SaveFile.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QByteArray>
#include <QSaveFile>

namespace Quorix {

namespace {

// A QSaveFile opened unbuffered that writes all it is given or fails: a short write (the disk filled
// up half-way) is tried again, so that the write that cannot go on reports the system's reason.
class TWholeSaveFile final : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

    bool Failed() const { return FFailed; }
    const QString& Failure() const { return FFailure; }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        qint64 done = 0;
        while (done < len && !FFailed) {
            const qint64 written = QSaveFile::writeData(data + done, len - done);
            if (written > 0) {
                done += written;
                continue;
            }
            FFailed = true;
            FFailure = error() != NoError ? errorString() : Tr("Quorix.SaveFile", "The file takes no more bytes.");
        }
        return FFailed ? -1 : done;
    }

private:
    bool FFailed = false;
    QString FFailure;
};

[[noreturn]] void RaiseSaveError(const char* text, const QString& fileName, const QString& reason)
{
    throw Exception(Format(Tr("Quorix.SaveFile", text), {fileName, reason}));
}

} // namespace

void SaveWholeFile(const QString& fileName, const std::function<void(QIODevice&)>& write, QFileDevice::Permissions permissions)
{
    TWholeSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)))
        RaiseSaveError(QT_TRANSLATE_NOOP("Quorix.SaveFile", "Cannot create file \"%s\". %s"), fileName, file.errorString());
    try {
        write(file);
    } catch (...) {
        // The writer's own report of a failed write says less than the file's.
        if (!file.Failed())
            throw;
    }
    if (file.Failed())
        RaiseSaveError(QT_TRANSLATE_NOOP("Quorix.SaveFile", "Cannot write file \"%s\". %s"), fileName, file.Failure());
    if (!file.commit())
        RaiseSaveError(QT_TRANSLATE_NOOP("Quorix.SaveFile", "Cannot write file \"%s\". %s"), fileName, file.errorString());
}

void SaveWholeFile(const QString& fileName, const QByteArray& content, QFileDevice::Permissions permissions)
{
    SaveWholeFile(
        fileName, [&content](QIODevice& device) { device.write(content); }, permissions);
}

} // namespace Quorix
