#pragma once

#include "Quorix/Enums.h"

// What the program-step catalogue says about a step of the installation. The kinds of the step's
// module are asked in registration order; the first kind whose action list holds the step's
// action number decides. Each raises Exception when no kind holds it, when the step has no
// channel or its module offers no programs, and with a null catalogue.
namespace Quorix {

class TProgramStep_V2;
class TProgramStepAction;
class TProgramStepActionMap;
class TProgramStepActionsLoader;
class TProgramStepType;

// The kind that decides and its action; both null where the queries below would raise.
struct TProgramStepKindMatch
{
    const TProgramStepType* Type = nullptr;
    const TProgramStepAction* Action = nullptr;
};
TProgramStepKindMatch FindProgramStepKind(const TProgramStepActionsLoader* catalogue, const TProgramStep_V2& step);

TProgramStepActionMap* GetProgramStepActionMap(const TProgramStepActionsLoader* catalogue,
                                               const TProgramStep_V2& step);
TProgramStepActionType GetProgramStepActionType(const TProgramStepActionsLoader* catalogue,
                                                const TProgramStep_V2& step);
TProgramStepTypeName GetProgramStepTypeName(const TProgramStepActionsLoader* catalogue,
                                            const TProgramStep_V2& step);

} // namespace Quorix
