/*
 * Builds the rows of two sets of semicolon-separated files from the action catalogue, the module
 * type table and the firmware histories. One helper per file turns its source into finished text
 * lines, and the two export functions pair those lines with file names and pass the whole set to
 * SaveCsvFileSet. The limits come from module models that ForEachKnownBuildModel supplies, not
 * from the catalogue. The helpers keep no state between calls.
 */
#include "forms/tools/debug/CsvExports.h"

#include "forms/tools/debug/CsvFileSet.h"
#include "forms/tools/debug/DebugModels.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <algorithm>
#include <tuple>

namespace Quorix {

namespace {

// Formats one row with the C locale, so that numbers come out the same on every machine. The
// format goes through fromLatin1, so a format string must stay within Latin-1.
QString CsvLine(const char* format, std::initializer_list<FormatArg> args)
{
    return Format(QString::fromLatin1(format), args, QLocale::c());
}

// The parameter ids of the action, each followed by the separator, or joined by it.
QString CsvParameterIds(const TQuorixAction& action, bool separatorAfterEach)
{
    QStringList ids;
    for (const TQuorixActionParameter* parameter : action.Parameters())
        ids << QString::number(parameter->Id());
    // For the ids 3 and 7 this gives "3|7", and "3|7|" when a separator is wanted after each. An
    // action without parameters gives an empty field in both forms, never a lone separator.
    const QString joined = ids.join(QLatin1Char('|'));
    return separatorAfterEach && !ids.isEmpty() ? joined + QLatin1Char('|') : joined;
}

// ---- For HTML -----------------------------------------------------------------------------------

QStringList HtmlActionMapRows(const TQuorixActionsLoader& catalogue)
{
    QStringList rows;
    // The fourth field is always empty, so each row ends in a separator: category 2, internal id 5
    // and the name "Dim" give "2;5;Dim;".
    for (const auto& [id, map] : catalogue.ActionMaps())
        rows << CsvLine("%d;%d;%s;%s", {map->Category()->Id(), map->InternalId(), map->Name(), QString()});
    return rows;
}

QStringList HtmlModuleRows()
{
    QStringList rows;
    // Unsupported types are listed too and told apart by the last column. The first column is the
    // numeric value of TModuleType, so renumbering that enumeration changes the file.
    for (int type = 0; type < ModuleTypeCount; ++type) {
        const TModuleTypeInfo& info = ModuleTypeInfo(TModuleType(type));
        rows << CsvLine("%d;%s;%s", {type, QString(info.Name),
                                     info.Supported ? QStringLiteral("True") : QStringLiteral("False")});
    }
    return rows;
}

QStringList HtmlActionRows(const TQuorixActionsLoader& catalogue)
{
    QStringList rows;
    // The module is written by its type name here, while the JSON rows use the type number.
    // Parameter ids take the form with a separator after each one.
    for (const auto& [type, actions] : catalogue.Modules())
        for (const TQuorixAction* action : *actions)
            rows << CsvLine("%s;%d;%d;%d;%d;%d;%s",
                            {QString(ModuleTypeInfo(type).Name), action->Number(), action->ActionMap()->Id(),
                             action->MinimumBuild(), action->MaximumBuild(), int(action->ChannelType()),
                             CsvParameterIds(*action, true)});
    return rows;
}

QStringList HtmlCategoryRows(const TQuorixActionsLoader& catalogue)
{
    QStringList rows;
    for (const auto& [id, category] : catalogue.Categories())
        rows << CsvLine("%d;%s", {id, category->Name()});
    return rows;
}

// ---- For JSON -----------------------------------------------------------------------------------

QStringList JsonParameterRows(const TQuorixActionsLoader& catalogue)
{
    QStringList rows{QStringLiteral("Id;TypeId;Name;Hint;DefaultValue")};
    for (const auto& [id, parameter] : catalogue.Parameters())
        rows << CsvLine("%d;%d;%s;%s;%d",
                        {id, int(parameter->ParameterType()), parameter->Name(), parameter->Hint(), parameter->Value()});
    return rows;
}

QStringList JsonCategoryRows(const TQuorixActionsLoader& catalogue)
{
    QStringList rows{QStringLiteral("Id;Name")};
    // The data rows are the same as in the HTML export, so a change to the columns of
    // HtmlCategoryRows also needs a change to the header above.
    rows << HtmlCategoryRows(catalogue);
    return rows;
}

QStringList JsonActionMapRows(const TQuorixActionsLoader& catalogue)
{
    QStringList rows{QStringLiteral("Id;CategoryId;InternalId;Name;ShortDescription")};
    for (const auto& [id, map] : catalogue.ActionMaps())
        rows << CsvLine("%d;%d;%d;%s;%s",
                        {id, map->Category()->Id(), map->InternalId(), map->Name(), map->ShortDescription()});
    return rows;
}

QStringList JsonActionRows(const TQuorixActionsLoader& catalogue)
{
    // One output row before formatting. Number is held apart from the action because the same
    // action can appear under two numbers; the other columns are read through Action, which the
    // catalogue keeps owning.
    struct TJsonActionRow
    {
        int Type;
        int Number;
        const TQuorixAction* Action;
    };
    std::vector<TJsonActionRow> actionRows;
    for (const auto& [type, actions] : catalogue.Modules())
        for (const TQuorixAction* action : *actions) {
            // Every action gets a row under its own number, and one that supports release gets a
            // second: number 5 appears as 5 and 133. Adding 128 equals setting bit 7 only while
            // the number is below 128.
            actionRows.push_back({int(type), action->Number(), action});
            // The same action run on release is stored with bit 7 set.
            if (action->SupportsOnRelease())
                actionRows.push_back({int(type), action->Number() + 128, action});
        }
    // The release rows were added right after their actions, so numbers 5 and 6 of one type arrive
    // as 5, 133, 6, 134 and leave as 5, 6, 133, 134. The stable sort keeps rows with equal type
    // and number in catalogue order.
    std::stable_sort(actionRows.begin(), actionRows.end(), [](const TJsonActionRow& a, const TJsonActionRow& b) {
        return std::tie(a.Type, a.Number) < std::tie(b.Type, b.Number);
    });
    QStringList rows{QStringLiteral("ModuleId;ActionId;ActionMapId;MinimumBuild;MaximumBuild;ChannelType;Parameters")};
    for (const TJsonActionRow& row : actionRows)
        rows << CsvLine("%d;%d;%d;%d;%d;%d;%s",
                        {row.Type, row.Number, row.Action->ActionMap()->Id(), row.Action->MinimumBuild(),
                         row.Action->MaximumBuild(), int(row.Action->ChannelType()),
                         CsvParameterIds(*row.Action, false)});
    return rows;
}

QStringList JsonActionLimitRows(const TFirmwareHistoryTable& histories)
{
    QStringList rows{QStringLiteral("ModuleType;Build;ChannelIdx;ActionLimitType;ActionLimit")};
    // The callback adds one row per channel of the model it is given, so a model without channels
    // adds none. The rows follow the order in which the models are supplied.
    ForEachKnownBuildModel(histories, [&](TModule& model) {
        for (TChannel* channel : model.Channels())
            rows << CsvLine("%d;%d;%d;%d;%d", {int(model.TypeId()), model.Build(), channel->ChannelIdx(),
                                               int(channel->Actions().LimitType()), channel->Actions().Limit()});
    });
    return rows;
}

QStringList JsonProgramLimitRows(const TFirmwareHistoryTable& histories)
{
    QStringList rows{QStringLiteral("ModuleType;Build;Limit")};
    ForEachKnownBuildModel(histories, [&](TModule& model) {
        // Only models that implement IPrograms have a program limit; for the others the cast gives
        // null and no row is written.
        if (auto* programs = dynamic_cast<IPrograms*>(&model))
            rows << CsvLine("%d;%d;%d", {int(model.TypeId()), model.Build(),
                                         programs->GetProgramCollection().ProgramSteps().Limit()});
    });
    return rows;
}

} // namespace

QString ExportCsvForHtml(const QString& folder, const TQuorixActionsLoader& catalogue)
{
    // All rows are built before SaveCsvFileSet starts, so an exception raised while building them
    // leaves the folder untouched. It reaches the caller as an exception, not as the returned
    // text.
    return SaveCsvFileSet(folder, {{QStringLiteral("actionmaps.csv"), HtmlActionMapRows(catalogue)},
                                   {QStringLiteral("modules.csv"), HtmlModuleRows()},
                                   {QStringLiteral("actions.csv"), HtmlActionRows(catalogue)},
                                   {QStringLiteral("categories.csv"), HtmlCategoryRows(catalogue)}});
}

QString ExportCsvForJson(const QString& folder, const TQuorixActionsLoader& catalogue,
                         const TFirmwareHistoryTable& histories)
{
    // Three file names, "categories.csv", "actionmaps.csv" and "actions.csv", also occur in the
    // HTML set with other columns. Exporting both sets into one folder leaves the later version of
    // these three.
    return SaveCsvFileSet(folder, {{QStringLiteral("parameters.csv"), JsonParameterRows(catalogue)},
                                   {QStringLiteral("categories.csv"), JsonCategoryRows(catalogue)},
                                   {QStringLiteral("actionmaps.csv"), JsonActionMapRows(catalogue)},
                                   {QStringLiteral("actions.csv"), JsonActionRows(catalogue)},
                                   {QStringLiteral("actionslimit.csv"), JsonActionLimitRows(histories)},
                                   {QStringLiteral("programslimit.csv"), JsonProgramLimitRows(histories)}});
}

} // namespace Quorix
