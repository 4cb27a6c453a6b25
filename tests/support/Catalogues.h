#pragma once

#include "Quorix/Actions/Loader.h"
#include "Quorix/ProgramStepActions/Loader.h"

namespace QuorixTest {

// Both action catalogues, built once for the test program.
inline void EnsureCatalogues()
{
    if (!Quorix::ActionsLoader)
        Quorix::CreateActionsLoader();
    if (!Quorix::ProgramStepActionsLoader)
        Quorix::CreateProgramStepActionsLoader();
}

} // namespace QuorixTest
