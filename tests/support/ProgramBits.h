#pragma once

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>

namespace QuorixTest {

// The program bits of a status answer that tells what the model holds: the active program in bits
// 0 and 1 (a model with programs), then alarm 1 on, alarm 1 in its group, alarm 2 on, alarm 2 in
// its group, sunrise steps on and sunset steps on; 0 for a model without clock alarms.
inline uint8_t ProgramBitsOf(Quorix::TModule& module)
{
    if (!dynamic_cast<Quorix::IPrograms*>(&module) && !dynamic_cast<Quorix::IAlarms*>(&module))
        return 0;
    auto* programs = dynamic_cast<Quorix::IPrograms*>(&module);
    // The program-status byte keeps the six switches in bits 0 to 5.
    return uint8_t((Quorix::GetProgramStatusByte(&module) & 0x3F) << 2
                   | (programs ? uint8_t(programs->GetProgramCollection().ActiveProgram()) : 0));
}

} // namespace QuorixTest
