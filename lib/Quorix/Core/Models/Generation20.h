#pragma once

#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <memory>
#include <vector>

namespace Quorix {

// A model of the newer generation: programs and a clock, kept in the common run of its memory
// image, the 64-character caption, a dynamic address, and the terminator reported in bit 0 of
// data 7 of the module-type frame. The program bits of module status frames are in data 6.
class TGeneration20Model : public TModule, public IPrograms, public ITime
{
public:
    const TCommonRun& CommonRun() const { return *FCommonRun; }

    TProgramCollection& GetProgramCollection() override { return FPrograms; }
    int GetProgramStatusPacketNum() override { return 6; }
    TTimeCollection& GetTimeCollection() override { return FTime; }

    bool CanSkipRead(int addr) const override;
    std::vector<int32_t> ProgramStatusAddresses() const override { return {CommonRun().Layout().StatusByte}; }
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    // The program collection holds the run's steps.
    TGeneration20Model(TModuleType typeId, const TCommonRunLayout& layout);

private:
    TProgramCollection FPrograms;
    TTimeCollection FTime{true};
    std::unique_ptr<TCommonRun> FCommonRun;
};

} // namespace Quorix
