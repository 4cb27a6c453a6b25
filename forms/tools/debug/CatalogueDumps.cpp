/*
 * Turns the action catalogue into lists of text lines for display. Each listing reads the
 * catalogue through a const reference and builds a fresh list, so the calls share no state and can
 * run in any order. Three listings hand their collection to one template that prints each item's
 * own text form; the others pick single fields or group the items. Anything spanning several lines
 * is split first, so that one entry stays one line.
 */
#include "forms/tools/debug/CatalogueDumps.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"

namespace Quorix {

namespace {

const QString CatalogueDumpRuler = QString(132, QLatin1Char('-'));

// The catalogue's text forms hold several lines each.
void AppendCatalogueText(QStringList& lines, const QString& text)
{
    // Only the CR LF pair separates lines here. An empty text still adds one empty entry, because
    // split returns the whole string when it finds no separator.
    lines << text.split(QStringLiteral("\r\n"));
}

// A title and an empty line, every item's text form followed by an empty line, and the ruler.
template <typename Items>
QStringList CatalogueTextDump(const QString& title, const Items& items)
{
    QStringList lines{title, QString()};
    for (const auto& [id, item] : items) {
        AppendCatalogueText(lines, item->ToString());
        lines << QString();
    }
    lines << CatalogueDumpRuler;
    return lines;
}

} // namespace

QStringList PrintAllCategories(const TQuorixActionsLoader& catalogue)
{
    return CatalogueTextDump(QStringLiteral("-- Printing all categories --"), catalogue.Categories());
}

QStringList PrintActionsForModule(const TQuorixActionsLoader& catalogue, TModuleType type)
{
    QStringList lines{QStringLiteral("Module: ") + ModuleTypeInfo(type).Name, QStringLiteral("---------")};
    for (const TQuorixAction* action : *catalogue.Modules().Items(type)) {
        AppendCatalogueText(lines, action->ToString());
        lines << QString();
    }
    return lines;
}

QStringList PrintActionsForEveryModule(const TQuorixActionsLoader& catalogue)
{
    QStringList lines;
    // Walks the numeric type values from 0, so the blocks come out in type order. Unsupported
    // types are skipped before any heading is made for them.
    for (int type = 0; type < ModuleTypeCount; ++type)
        if (ModuleTypeInfo(TModuleType(type)).Supported)
            lines << PrintActionsForModule(catalogue, TModuleType(type));
    return lines;
}

QStringList PrintAllActionMaps(const TQuorixActionsLoader& catalogue)
{
    return CatalogueTextDump(QStringLiteral("-- Printing all actionmaps --"), catalogue.ActionMaps());
}

QStringList PrintAllParameters(const TQuorixActionsLoader& catalogue)
{
    return CatalogueTextDump(QStringLiteral("-- Printing all parameters --"), catalogue.Parameters());
}

QStringList PrintActionMapsPerCategory(const TQuorixActionsLoader& catalogue)
{
    QStringList lines;
    // Counts the maps printed under all categories together: two categories with 3 and 2 maps end
    // in "Total AM: 5".
    int total = 0;
    for (const auto& [categoryId, category] : catalogue.Categories()) {
        // Written before the maps are searched, so a category without maps still shows its name.
        lines << category->Name() << QString();
        for (const auto& [mapId, map] : catalogue.ActionMaps()) {
            // Compares the category objects themselves, not their names, so two categories with
            // equal names keep their maps apart. All maps are scanned once per category.
            if (map->Category() != category)
                continue;
            lines << QString::number(mapId) + QLatin1Char(' ') + map->Name() << QString();
            ++total;
        }
    }
    lines << QStringLiteral("Total AM: ") + QString::number(total);
    return lines;
}

QStringList PrintActionMapsWithCategory(const TQuorixActionsLoader& catalogue)
{
    QStringList lines{QStringLiteral("-- Printing all actionmaps --"), QString()};
    // The C locale keeps the ids free of group separators: 1234 stays "1234" whatever the user's
    // locale is.
    for (const auto& [mapId, map] : catalogue.ActionMaps())
        lines << Format(QStringLiteral("%d;%s;%s"), {mapId, map->Category()->Name(), map->Name()}, QLocale::c());
    lines << QString(37, QLatin1Char('-'));
    return lines;
}

QStringList PrintActionMapsWithFullNumber(const TQuorixActionsLoader& catalogue)
{
    QStringList lines;
    for (const auto& [mapId, map] : catalogue.ActionMaps())
        lines << Format(QStringLiteral("%d;%s"), {mapId, map->Name()}, QLocale::c());
    return lines;
}

QStringList PrintActionMapList(const TQuorixActionsLoader& catalogue)
{
    QStringList lines;
    for (const auto& [mapId, map] : catalogue.ActionMaps())
        lines << Format(QStringLiteral("%d;%s;%s"), {mapId, map->Name(), map->ShortDescription()}, QLocale::c());
    return lines;
}

} // namespace Quorix
