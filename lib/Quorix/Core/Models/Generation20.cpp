/*
 * Builds a newer-generation model around its common run, which joins the base class in deciding
 * which addresses a read may skip, and takes the terminator from the module-type frame.
 */
#include "Quorix/Core/Models/Generation20.h"

namespace Quorix {

TGeneration20Model::TGeneration20Model(TModuleType typeId, const TCommonRunLayout& layout)
    : TModule(typeId), FPrograms(layout.ProgramSteps), FCommonRun(std::make_unique<TCommonRun>(*this, layout))
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
}

bool TGeneration20Model::CanSkipRead(int addr) const
{
    return TModule::CanSkipRead(addr) || FCommonRun->CanSkipRead(addr);
}

void TGeneration20Model::HandleModuleType(const TPacket& packet)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    // A frame without flags leaves the terminator unchanged.
    if (frame.Flags)
        SetTerminator((*frame.Flags & TerminatorFlag) != 0);
}

} // namespace Quorix
