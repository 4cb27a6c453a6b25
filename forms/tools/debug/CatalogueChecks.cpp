/*
 * Looks for irregularities in the action catalogue and returns them as lines of text. One check
 * walks the catalogue's own list per module type; the others ask GetModuleActions for the actions
 * of a debug model, either for each known build or for the newest one. Nothing is changed in the
 * catalogue, and the checks share no state, so they can run in any order.
 */
#include "forms/tools/debug/CatalogueChecks.h"

#include "forms/tools/debug/DebugModels.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"

namespace Quorix {

QStringList CheckMissingActions(const TQuorixActionsLoader& catalogue)
{
    QStringList lines;
    // The counter is cast to the type, so the types must run from 0 without gaps, and the
    // catalogue must have a list for each.
    for (int type = 0; type < ModuleTypeCount; ++type) {
        lines << ModuleTypeInfo(TModuleType(type)).Name << QStringLiteral("------------------");
        const TQuorixActionsList& actions = *catalogue.Modules().Items(TModuleType(type));
        for (int i = 0; i + 1 < actions.Count(); ++i) {
            const TQuorixAction& current = *actions.Items(i);
            const TQuorixAction& next = *actions.Items(i + 1);
            // A jump counts only between neighbours with the same build range. Numbers 4, 5, 7 in
            // one range report "Curr = 1", the position of 5 in the list and not its action
            // number.
            if (next.Number() != current.Number() + 1 && next.MinimumBuild() == current.MinimumBuild()
                && next.MaximumBuild() == current.MaximumBuild())
                lines << QStringLiteral("Curr = ") + QString::number(i);
        }
    }
    return lines;
}

QStringList CheckDuplicateActionNumbers(const TQuorixActionsLoader& catalogue, const TFirmwareHistoryTable& histories)
{
    QStringList lines;
    ForEachKnownBuildModel(
        histories,
        [&](TModule& model) {
            const auto actions = GetModuleActions(&catalogue, &model);
            // The inner loop starts behind the outer one, so each pair is compared once; three
            // actions sharing a number with three different maps give three lines.
            for (int i = 0; i < actions->Count(); ++i)
                for (int j = i + 1; j < actions->Count(); ++j) {
                    const TQuorixAction& first = *actions->Items(i);
                    const TQuorixAction& second = *actions->Items(j);
                    // Maps are compared by address, so two separate map objects count as different
                    // even under the same name.
                    if (first.Number() == second.Number() && first.ActionMap() != second.ActionMap())
                        lines << Format(QStringLiteral("[%s] Has duplicate address number %d (%s <> %s)"),
                                        {QString(ModuleTypeInfo(model.TypeId()).DisplayName), first.Number(),
                                         first.ActionMap()->Name(), second.ActionMap()->Name()},
                                        QLocale::c());
                }
        },
        true);
    return lines;
}

QStringList PrintModuleActionMaps(const TQuorixActionsLoader& catalogue, const TFirmwareHistoryTable& histories,
                                  TModuleType type)
{
    QStringList lines;
    // The history table is indexed by the type's value and needs an entry for it.
    const auto model = DebugModelAtBuild(type, NewestKnownBuild(histories[std::size_t(type)]));
    if (!model)
        return lines;
    const auto actions = GetModuleActions(&catalogue, model.get());
    // The C locale keeps the numbers independent of the user's regional settings.
    for (const TQuorixAction* action : *actions)
        lines << Format(QStringLiteral("[%d] => [%4d. %s]"),
                        {action->Number(), action->ActionMap()->Id(), action->ActionMap()->Name()}, QLocale::c());
    return lines;
}

QStringList CheckParameters(const TQuorixActionsLoader& catalogue, const TFirmwareHistoryTable& histories)
{
    QStringList lines;
    ForEachKnownBuildModel(histories, [&](TModule& model) {
        const auto actions = GetModuleActions(&catalogue, &model);
        // Starts at 1 because each action is compared with the one before it. Only the changes are
        // reported: parameter counts 2, 2, 3, 3 give one line, for the third action.
        for (int i = 1; i < actions->Count(); ++i)
            if (actions->Items(i)->Parameters().Count() != actions->Items(i - 1)->Parameters().Count())
                lines << Format(QStringLiteral("Descrepency in module %s, action %d"),
                                {QString(ModuleTypeInfo(model.TypeId()).DisplayName), actions->Items(i)->Number()},
                                QLocale::c());
    });
    return lines;
}

} // namespace Quorix
