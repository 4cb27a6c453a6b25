#pragma once

#include "Quorix/Actions/Loader.h"
#include "Quorix/ProgramStepActions/Loader.h"

namespace QuorixTest {

// Both action catalogues, made once for the test program.
inline void CreateCatalogues()
{
    if (!Quorix::ActionsLoader)
        Quorix::CreateActionsLoader();
    if (!Quorix::ProgramStepActionsLoader)
        Quorix::CreateProgramStepActionsLoader();
}

} // namespace QuorixTest
