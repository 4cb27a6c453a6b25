#pragma once

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Memory.h"

#include <gtest/gtest.h>

namespace QuorixTest {

// Every module's image holds what its model serialises to: the next write sends no stale link or
// reference. A module whose image differed keeps the fresh one.
inline void ExpectImagesHoldTheirModels(const Quorix::TQuorix& installation)
{
    for (Quorix::TModule* module : installation.Modules()) {
        const Quorix::TRawMemory image = module->Memory().ReadArray(0, module->Memory().Size());
        module->Serialize();
        EXPECT_TRUE(module->Memory().ReadArray(0, module->Memory().Size()) == image)
            << module->Caption().toStdString() << " at " << int(module->MainAddress());
    }
}

} // namespace QuorixTest
