/*
 * Resolves a program step to a kind of its module and to the action in that kind's catalogue list.
 * FindProgramStepKind does the search and reports failure as an empty match; the three getters go
 * through FoundStepAction, which turns an empty match into an Exception that names the wanted
 * item. The search runs anew on each call, and no state is kept between calls.
 */
#include "Quorix/Core/Programs/ProgramStepQueries.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exception.h"
#include "Quorix/ProgramStepActions/Loader.h"

namespace Quorix {

TProgramStepKindMatch FindProgramStepKind(const TProgramStepActionsLoader* catalogue, const TProgramStep_V2& step)
{
    // The cast asks the parent module for IPrograms at run time and gives null when it has none,
    // so a missing channel and a module without programs end in the same empty result.
    auto* programs = step.Channel() ? dynamic_cast<IPrograms*>(&step.Channel()->Parent()) : nullptr;
    if (!catalogue || !programs)
        return {};
    const TProgramStepGroup& group = programs->GetProgramCollection().ProgramStepGroup();
    for (int i = 0; i < group.Count(); ++i) {
        const TProgramStepType& type = group.GetProgramStepType(i);
        for (const TProgramStepAction& action : catalogue->Actions(type.ProgramStepActionType()))
            if (action.Number() == step.ActionIndex())
                return {&type, &action};
    }
    return {};
}

namespace {

TProgramStepKindMatch FoundStepAction(const TProgramStepActionsLoader* catalogue, const TProgramStep_V2& step,
                                      const char* what)
{
    const TProgramStepKindMatch hit = FindProgramStepKind(catalogue, step);
    // Type and Action are set together, so testing Action covers Type as well and the getters may
    // dereference either.
    if (!hit.Action)
        throw Exception(QStringLiteral("Could't find %1 for given ProgramStep :|").arg(QLatin1String(what)));
    return hit;
}

} // namespace

TProgramStepActionMap* GetProgramStepActionMap(const TProgramStepActionsLoader* catalogue,
                                               const TProgramStep_V2& step)
{
    return FoundStepAction(catalogue, step, "ActionMap").Action->ActionMap();
}

TProgramStepActionType GetProgramStepActionType(const TProgramStepActionsLoader* catalogue,
                                                const TProgramStep_V2& step)
{
    return FoundStepAction(catalogue, step, "ActionType").Type->ProgramStepActionType();
}

TProgramStepTypeName GetProgramStepTypeName(const TProgramStepActionsLoader* catalogue,
                                            const TProgramStep_V2& step)
{
    return FoundStepAction(catalogue, step, "TypeName").Type->ProgramStepTypeName();
}

} // namespace Quorix
