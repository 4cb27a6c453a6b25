/*
 * Keeps icons and their names in two parallel vectors and fills them from the program's resources.
 * Adding and clearing change both vectors together, so one position serves both. Loading turns the
 * number in a file name into the position, which is how fixed indexes elsewhere find their
 * picture.
 */
#include "app/QxMod/ImageList.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace Quorix {

int TImageList::Add(const QIcon& icon, const QString& name)
{
    FIcons.push_back(icon);
    FNames.push_back(name);
    return Count() - 1;
}

void TImageList::Clear()
{
    FIcons.clear();
    FNames.clear();
}

QIcon TImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return FIcons[std::size_t(index)];
}

QPixmap TImageList::Pixmap(int index) const
{
    const QIcon icon = Icon(index);
    return icon.isNull() ? QPixmap() : icon.pixmap(FWidth, FHeight);
}

QString TImageList::Name(int index) const
{
    return index < 0 || index >= Count() ? QString() : FNames[std::size_t(index)];
}

int TImageList::IndexOf(const QString& name) const
{
    const auto found = std::find(FNames.begin(), FNames.end(), name);
    // An empty name is refused because gap positions have empty names and would otherwise be
    // found.
    return name.isEmpty() || found == FNames.end() ? -1 : int(found - FNames.begin());
}

void LoadImageList(TImageList& list, const QString& folder)
{
    static const QRegularExpression positioned(QStringLiteral("^(\\d+)-(.*)\\.svg$"));
    const QDir dir(QStringLiteral(":/icons/") + folder);
    // The map sorts by number, so 2 comes before 10 whatever the listing order. Of two files with
    // the same number the later listed one stays.
    std::map<int, QRegularExpressionMatch> files;
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = positioned.match(name);
        if (match.hasMatch())
            files[match.captured(1).toInt()] = match;
    }
    list.Clear();
    for (const auto& [index, match] : files) {
        // Null icons fill the gaps: with files 0 and 3, positions 1 and 2 are added empty before
        // 3.
        while (list.Count() < index)
            list.Add(QIcon());
        list.Add(QIcon(dir.filePath(match.captured(0))), match.captured(2));
    }
}

QIcon IconResource(const QString& folder, const QString& name)
{
    const QString file = QStringLiteral(":/icons/%1/%2.svg").arg(folder, name);
    return QFile::exists(file) ? QIcon(file) : QIcon();
}

} // namespace Quorix
