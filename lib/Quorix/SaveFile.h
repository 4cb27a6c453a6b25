#pragma once

#include <QFileDevice>
#include <QString>

#include <functional>

class QByteArray;
class QIODevice;

namespace Quorix {

// Every file the program saves is replaced through here, whole or not at all: the content goes into
// a temporary file beside it, which takes the file's place only once every byte reached it. On any
// failure the old file stays as it was and the Exception names the file and the system's reason
// ("No space left on device"). QSaveFile alone is not enough: with its write buffer, a content that
// fits the buffer "succeeds", the flush in commit() fails unseen and commit() still reports success,
// leaving an empty file in place of the old one.
//
// write puts the content into the device; an exception it raises discards the new file and passes
// on, unless a write failed, which raises the file's error in its place. Permissions other than none
// are set before the first byte is written.
void SaveWholeFile(const QString& fileName, const std::function<void(QIODevice&)>& write,
                   QFileDevice::Permissions permissions = {});
void SaveWholeFile(const QString& fileName, const QByteArray& content, QFileDevice::Permissions permissions = {});

} // namespace Quorix
