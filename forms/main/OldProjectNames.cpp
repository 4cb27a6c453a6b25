/*
 * Collects key and value pairs from one section of an INI text in a single pass, with a flag that
 * remembers whether the current line belongs to that section.
 */
#include "forms/main/OldProjectNames.h"

#include <QList>
#include <QStringDecoder>

namespace Quorix {

QHash<QString, QString> ReadOldProjectNames(const QByteArray& bytes)
{
    QHash<QString, QString> names;
    // Old files are in the system's single-byte code page unless they carry a UTF-8 mark.
    const QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QString::fromLatin1(bytes);
    bool inModules = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return that splitting at the line feed leaves behind.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inModules = line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("Modules"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Drops lines without "=" (-1) and lines with an empty key (0).
        if (!inModules || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        // The first entry wins: "A=1" then "a=2" keeps "1".
        if (!names.contains(key))
            names.insert(key, line.mid(equals + 1).trimmed());
    }
    return names;
}

} // namespace Quorix
