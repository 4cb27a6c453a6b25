/*
 * Looks up one step kind's actions by number: Find does the search, and both public lookups go
 * through it, one raising on an absent number and the other answering false.
 */
#include "Quorix/ProgramStepActions/Action.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>

namespace Quorix {

TProgramStepAction::TProgramStepAction(int32_t ANumber, TProgramStepActionMap* AActionMap, int32_t AMinimumBuild,
                                       int32_t AMaximumBuild)
    : FNumber(ANumber)
    , FActionMap(AActionMap)
    , FMinimumBuild(AMinimumBuild)
    , FMaximumBuild(AMaximumBuild)
{
}

// Scans in list order, so the first match wins. The returned pointer goes into FItems, and a later
// Add may invalidate it by reallocating.
const TProgramStepAction* TProgramStepActionList::Find(int number) const
{
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [number](const TProgramStepAction& a) { return a.Number() == number; });
    return it == FItems.end() ? nullptr : &*it;
}

TProgramStepActionMap* TProgramStepActionList::GetActionMapByNumber(int number) const
{
    if (const TProgramStepAction* action = Find(number))
        return action->ActionMap();
    throw Exception(
        Tr("Quorix.ProgramStepActions.Action", "TProgramStepActionList does not contain Action with Id ")
        + QString::number(number));
}

bool TProgramStepActionList::ContainsActionNumber(int number) const
{
    return Find(number) != nullptr;
}

} // namespace Quorix
