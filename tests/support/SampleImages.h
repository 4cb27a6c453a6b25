#pragma once

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QuorixTest {

// Up to four bytes early in the module's image that a read brings in; with writable, only those
// that a write sends too (not write-protected).
inline std::vector<int> SampleBytes(const Quorix::TModule& module, bool writable)
{
    std::vector<int> addresses;
    for (int addr = 0; addr < module.GetTruncatedMemorySize() && addresses.size() < 4; ++addr)
        if (!module.Memory().ReadProtected(addr) && !module.CanSkipRead(addr) &&
            !(writable && module.Memory().WriteProtected(addr)))
            addresses.push_back(addr);
    return addresses;
}

// The factory image of the type and build with each sample byte set to address + its offset, so
// that a read shows which module answered.
inline std::vector<uint8_t> SampleImage(Quorix::TModuleType type, int build, uint8_t address, bool writable)
{
    std::unique_ptr<Quorix::TModule> model = Quorix::TModuleFactory::CreateModule(type);
    model->SetBuild(build);
    model->FactoryDefaults();
    Quorix::TRawMemory image = model->Memory().ReadArray(0, model->Memory().Size());
    for (int addr : SampleBytes(*model, writable))
        image[std::size_t(addr)] = uint8_t(address + addr);
    return std::vector<uint8_t>(image.begin(), image.end());
}

} // namespace QuorixTest
