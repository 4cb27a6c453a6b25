#include "forms/tools/debug/CsvFileSet.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <optional>

namespace Quorix {

namespace {

QByteArray CsvFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// A file's content before the set replaced it: none when it did not exist.
struct TCsvPreviousFile
{
    QString Path;
    std::optional<QByteArray> Content;
};

// Raises when the file exists but cannot be read back, since it could then not be restored.
TCsvPreviousFile CsvPreviousFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {path, std::nullopt};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(Tr("QxDebugDialog", "Cannot read file \"%s\". %s"), {path, file.errorString()}));
    return {path, file.readAll()};
}

void RestoreCsvFiles(const std::vector<TCsvPreviousFile>& written)
{
    for (const TCsvPreviousFile& previous : written) {
        try {
            if (previous.Content)
                SaveWholeFile(previous.Path, *previous.Content);
            else
                QFile::remove(previous.Path);
        } catch (const Exception&) {
            // The error of the file that failed is the one to report.
        }
    }
}

} // namespace

QString SaveCsvFileSet(const QString& folder, const std::vector<TCsvFile>& files)
{
    const QDir dir(folder);
    std::vector<TCsvPreviousFile> previous;
    try {
        for (const TCsvFile& file : files)
            previous.push_back(CsvPreviousFile(dir.filePath(file.FileName)));
    } catch (const Exception& error) {
        return error.Message();
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            SaveWholeFile(previous[i].Path, CsvFileBytes(files[i].Lines));
        } catch (const Exception& error) {
            RestoreCsvFiles({previous.begin(), previous.begin() + std::ptrdiff_t(i)});
            return error.Message();
        }
    }
    return {};
}

} // namespace Quorix
