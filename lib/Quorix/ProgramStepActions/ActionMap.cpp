/*
 * Stores an action meaning's id and texts, moving both strings into the object.
 */
#include "Quorix/ProgramStepActions/ActionMap.h"

namespace Quorix {

TProgramStepActionMap::TProgramStepActionMap(int32_t AId, QString AShortDescription, QString AName)
    : FId(AId)
    , FShortDescription(std::move(AShortDescription))
    , FName(std::move(AName))
{
}

} // namespace Quorix
