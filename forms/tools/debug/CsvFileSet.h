#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A set of ";"-separated text files that is written as a whole into one folder.
namespace Quorix {

struct TCsvFile
{
    QString FileName;
    QStringList Lines;
};

// Writes every file into the folder, in UTF-8 without byte-order mark, each line ended by CR LF.
// Returns an empty text when all were written; otherwise the error of the file that failed, and
// the files written before it are back as they were (removed when they were new), so that the
// folder never holds half a set.
QString SaveCsvFileSet(const QString& folder, const std::vector<TCsvFile>& files);

} // namespace Quorix
