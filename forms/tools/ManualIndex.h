#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace Quorix {

// One element of the manuals index: a category with its children, or a manual.
struct TManualNode
{
    bool Category = false;
    QString Name;        // in the interface language, else the fallback name
    QString EnglishName; // categories: "General guides" marks the general guides
    QStringList Modules; // categories: the module type names it is about
    QString Address;     // manuals: in the interface language, else the English one
    std::vector<TManualNode> Children;
};

// The children of the index's document element, read for the language code ("en", "nl", "fr");
// elements other than "category" and "item" are skipped with their content. Nothing when the text
// is no XML document.
std::optional<std::vector<TManualNode>> ParseManualIndex(const QByteArray& xml, const QString& language);

// One row of the manuals list.
struct TManualRow
{
    QString Name;
    QUrl Url; // empty for a category
    std::vector<TManualRow> Children;
};

// The selection texts with a meaning of their own.
QString AllManualsSelection();
QString GeneralManualsSelection();

// The rows the selection shows. "All" keeps the categories as rows; any other selection shows the
// manuals of the matching categories as one flat list. A manual is listed only when it can be
// opened: from an index that came from the server, an http or https address; from the local
// index, the file that ends its address in the manuals folder, which must exist there.
std::vector<TManualRow> ManualRows(const std::vector<TManualNode>& index, const QString& selection, bool fromServer,
                                   const QString& manualsFolder);

// The file of the manuals folder that a manual's address names (the part after the last "\", ":"
// or "/"); nothing for an empty name, "." or "..", or a file that is not there.
std::optional<QString> LocalManualFile(const QString& address, const QString& manualsFolder);

} // namespace Quorix
