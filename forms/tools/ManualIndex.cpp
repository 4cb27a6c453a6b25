/*
 * Turns the XML index of manuals into a tree of nodes and that tree into the rows for one
 * selection. Parsing settles the language once; choosing rows works on the finished nodes and can
 * be repeated for each selection. An address is checked while the rows are made, so a manual that
 * cannot be resolved gets no row at all.
 */
#include "forms/tools/ManualIndex.h"

#include "app/QxProj/XmlTree.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Quorix {

namespace {

// A missing and an empty attribute count the same. For the language "nl" the name is taken from
// "name-nl" and, if that is empty, from "name".
QString LocalizedAttribute(const TXmlElement& element, const QString& prefix, const QString& language,
                           const QString& fallback)
{
    const QString localized = element.Attribute(prefix + language);
    return localized.isEmpty() ? element.Attribute(fallback) : localized;
}

std::vector<TManualNode> ReadChildren(const TXmlElement& parent, const QString& language)
{
    std::vector<TManualNode> nodes;
    for (const TXmlElement& element : parent.Children) {
        TManualNode node;
        node.Name = LocalizedAttribute(element, QStringLiteral("name-"), language, QStringLiteral("name"));
        if (element.Name == QLatin1String("category")) {
            node.Category = true;
            // Read in English whatever the interface language is, because CategoryShows recognises
            // the general guides by this fixed English text.
            node.EnglishName = LocalizedAttribute(element, QStringLiteral("name-"), QStringLiteral("en"),
                                                  QStringLiteral("name"));
            // Blanks round the names and empty parts are dropped: "A, B,," gives just A and B. An
            // untrimmed " B" would never equal a selection.
            for (const QString& module : element.Attribute(QStringLiteral("modules")).split(u','))
                if (!module.trimmed().isEmpty())
                    node.Modules << module.trimmed();
            node.Children = ReadChildren(element, language);
        } else if (element.Name == QLatin1String("item")) {
            node.Address = LocalizedAttribute(element, QStringLiteral("url-"), language, QStringLiteral("url-en"));
        } else {
            continue;
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// The module names must match the selection exactly, including upper and lower case.
bool CategoryShows(const TManualNode& category, const QString& selection)
{
    if (selection == AllManualsSelection())
        return true;
    if (selection == GeneralManualsSelection() && category.EnglishName == QLatin1String("General guides"))
        return true;
    return category.Modules.contains(selection);
}

// The origin of the index decides how the address is read. From the local index only its last part
// counts and the file must exist; from the server it must be a complete web address with a host. A
// result is never an empty QUrl, which matters because an empty one marks a category row.
std::optional<QUrl> ManualUrl(const QString& address, bool fromServer, const QString& manualsFolder)
{
    if (address.isEmpty())
        return std::nullopt;
    if (!fromServer) {
        const std::optional<QString> file = LocalManualFile(address, manualsFolder);
        if (!file)
            return std::nullopt;
        return QUrl::fromLocalFile(*file);
    }
    // Only web pages are opened from the server's index: never a file, a program or another scheme.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    return url;
}

// A manual outside any category is listed under every selection. A category that does not match is
// skipped with everything in it, so a matching category nested inside it is not found. With "All"
// a category keeps its row even when none of its manuals can be opened.
void AddRows(const std::vector<TManualNode>& nodes, const QString& selection, bool fromServer,
             const QString& manualsFolder, std::vector<TManualRow>& rows)
{
    for (const TManualNode& node : nodes) {
        if (!node.Category) {
            if (const std::optional<QUrl> url = ManualUrl(node.Address, fromServer, manualsFolder))
                rows.push_back({node.Name, *url, {}});
            continue;
        }
        if (!CategoryShows(node, selection))
            continue;
        if (selection == AllManualsSelection()) {
            TManualRow category{node.Name, QUrl(), {}};
            AddRows(node.Children, selection, fromServer, manualsFolder, category.Children);
            rows.push_back(std::move(category));
        } else {
            // Passes the same list on, so the children land beside the rows already there and the
            // category leaves no row of its own.
            AddRows(node.Children, selection, fromServer, manualsFolder, rows);
        }
    }
}

} // namespace

std::optional<std::vector<TManualNode>> ParseManualIndex(const QByteArray& xml, const QString& language)
{
    try {
        // A document that cannot be read raises an Exception, which becomes an empty result. A
        // readable document without entries gives an empty list instead, and that counts as
        // loaded.
        return ReadChildren(ReadXmlDocument(xml), language);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// The translated text is also the key that selections are compared with, so callers must use this
// function and not a literal.
QString AllManualsSelection()
{
    return Tr("QxTools", "All");
}

QString GeneralManualsSelection()
{
    return Tr("QxTools", "General");
}

std::vector<TManualRow> ManualRows(const std::vector<TManualNode>& index, const QString& selection, bool fromServer,
                                   const QString& manualsFolder)
{
    std::vector<TManualRow> rows;
    AddRows(index, selection, fromServer, manualsFolder, rows);
    return rows;
}

std::optional<QString> LocalManualFile(const QString& address, const QString& manualsFolder)
{
    // Without any separator all three searches give -1 and the whole address is the name. In
    // "docs/en/guide.pdf" the last slash is at 7, so the name starts at 8: "guide.pdf".
    const qsizetype cut = std::max({address.lastIndexOf(u'\\'), address.lastIndexOf(u':'), address.lastIndexOf(u'/')});
    const QString name = address.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    // QDir::filePath returns an absolute path unchanged, so cutting off directories and drive
    // first is what ties the name to the manuals folder.
    const QFileInfo file(QDir(manualsFolder).filePath(name));
    if (!file.isFile())
        return std::nullopt;
    return file.absoluteFilePath();
}

} // namespace Quorix
