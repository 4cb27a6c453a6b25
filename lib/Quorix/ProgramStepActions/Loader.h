#pragma once

#include "Quorix/Enums.h"
#include "Quorix/ProgramStepActions/Action.h"
#include "Quorix/ProgramStepActions/ActionMap.h"

#include <array>
#include <vector>

namespace Quorix {

// The program-step action catalogue: for each program-step kind the ordered list of action
// numbers it accepts, with their meanings. Built in the user-interface language at start-up and
// read-only afterwards.
class TProgramStepActionsLoader
{
public:
    TProgramStepActionsLoader();

    // The list of one kind; every kind has one.
    const TProgramStepActionList& Actions(TProgramStepActionType kind) const;
    // Every map of the catalogue in id order (ids 1 to 281).
    const std::vector<TProgramStepActionMap>& ProgramStepActionMaps() const { return FProgramStepActionMaps; }

private:
    void LoadProgramStepActions();

    // Filled once and never grown afterwards: the actions point into it. Declared before the
    // lists so that the lists with their actions are freed first.
    std::vector<TProgramStepActionMap> FProgramStepActionMaps;
    std::array<TProgramStepActionList, ProgramStepActionTypeCount> FProgramStepActionList;
};

// The process-wide catalogue; null before CreateProgramStepActionsLoader and after
// FreeProgramStepActionsLoader.
extern TProgramStepActionsLoader* ProgramStepActionsLoader;

// Start-up builds the catalogue right after the action catalogue; shut-down frees it before that.
void CreateProgramStepActionsLoader();
void FreeProgramStepActionsLoader();

} // namespace Quorix
