/*
 * Decides whether the project differs from its reference copy and makes the copies that this
 * needs. Modules are first paired by identity and then compared by content, so a module that was
 * removed, added or altered counts as a change. Clone gives a full copy with its channel actions
 * tied to the copy's own channels, while UpdateReferenceProject gives a lean one for comparison
 * only. Both take the document fields and layers through AssignDocumentTo, so a new field that
 * should count as a change belongs there and in HasChanges.
 */
#include "app/QxProj/Project.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Memory.h"

namespace Quorix {

namespace {

bool HasSameModule(const TModules& modules, const TModule& module)
{
    for (const TModule* other : modules)
        if (IsSameModule(*other, module))
            return true;
    return false;
}

bool SameAddresses(const TModule& module, const TModule& reference)
{
    // Addresses are compared by position over the module's own count. The count check also keeps
    // the index valid for the reference.
    const TBusAddresses& addresses = module.Addresses();
    if (reference.Addresses().Count() < addresses.Count())
        return false;
    for (int i = 0; i < addresses.Count(); ++i)
        if (addresses.Address(i) != reference.Addresses().Address(i))
            return false;
    return true;
}

bool ModuleDiffers(const TModule& module, const TModule& reference)
{
    return !IsSameModuleData(module, reference) || module.Caption() != reference.Caption() || module.Layer() != reference.Layer()
           || !SameAddresses(module, reference) || module.Build() != reference.Build()
           || module.Terminator() != reference.Terminator();
}

bool LayersDiffer(const TLayers& layers, const TLayers& reference)
{
    // Layers are compared by position, so the same layers in another order count as a change.
    // Equal counts also keep the index valid on both sides.
    if (layers.Count() != reference.Count())
        return true;
    for (int i = 0; i < layers.Count(); ++i)
        if (layers.Layer(i)->Caption() != reference.Layer(i)->Caption() || layers.Layer(i)->Visible() != reference.Layer(i)->Visible())
            return true;
    return false;
}

} // namespace

bool IsSameModule(const TModule& a, const TModule& b)
{
    // A serial of 0 means none. Serials 0 and 1234 therefore fall through to type, build and main
    // address, while 1234 and 1235 are different modules even at the same address.
    if (a.Serial() != 0 && b.Serial() != 0)
        return a.TypeId() == b.TypeId() && a.Serial() == b.Serial();
    return a.TypeId() == b.TypeId() && a.Build() == b.Build() && a.MainAddress() == b.MainAddress();
}

bool IsSameModuleData(const TModule& a, const TModule& b)
{
    return a.Memory().HasSameImage(b.Memory());
}

bool TProject::HasChanges() const
{
    // An inactive project reports no changes; an active one without a reference copy reports
    // changes, as there is nothing to prove it equal.
    if (!FActive || !FReferenceProject)
        return FActive;
    const TModules& reference = FReferenceProject->Modules();
    // This pass finds removed modules, the next one added or altered ones. With A and B in the
    // reference and A, B and C now, this pass finds nothing and the next returns true at C.
    for (const TModule* module : reference)
        if (!HasSameModule(Modules(), *module))
            return true;
    for (const TModule* module : Modules()) {
        bool found = false;
        for (const TModule* other : reference) {
            if (!IsSameModule(*module, *other))
                continue;
            // The search goes on after a match, so where several reference modules share the
            // identity, each of them has to be equal.
            found = true;
            if (ModuleDiffers(*module, *other))
                return true;
        }
        if (!found)
            return true;
    }
    return LayersDiffer(Layers(), FReferenceProject->Layers()) || FName != FReferenceProject->FName
           || FComments != FReferenceProject->FComments || !FCustomer.IsEqualTo(FReferenceProject->FCustomer)
           || !FInstaller.IsEqualTo(FReferenceProject->FInstaller) || !FConnection.IsEqualTo(FReferenceProject->FConnection);
}

void TProject::AssignTo(TQuorix& dest) const
{
    auto* project = dynamic_cast<TProject*>(&dest);
    if (!project) {
        TQuorix::AssignTo(dest);
        return;
    }
    // AssignDocumentTo appends layers to those already there, so the target has to be emptied
    // first.
    project->Reset();
    TQuorix::AssignTo(dest);
    AssignDocumentTo(*project);
}

void TProject::AssignDocumentTo(TProject& project) const
{
    project.FName = FName;
    project.FComments = FComments;
    FCustomer.AssignTo(project.FCustomer);
    FInstaller.AssignTo(project.FInstaller);
    FConnection.AssignTo(project.FConnection);
    for (int i = 0; i < Layers().Count(); ++i)
        project.Layers().Add(Layers().Layer(i)->Caption())->SetVisible(Layers().Layer(i)->Visible());
    project.FUnknownModules = FUnknownModules;
}

std::unique_ptr<TProject> TProject::Clone() const
{
    auto copy = std::unique_ptr<TProject>(new TProject(TCloneTag{}));
    AssignTo(*copy);
    for (TModule* module : copy->Modules())
        for (TChannel* channel : module->Channels())
            for (TChannelAction* action : channel->Actions()) {
                // An action is rebound only from the list of the channel that is its subject;
                // entries for other subjects are passed over.
                if (&action->Subject() != channel)
                    continue;
                // The initiator is looked up in this project, and its address and id then find the
                // counterpart in the copy. An initiator that is null or not among this project's
                // channels becomes null, so the clone never points into foreign channels.
                TChannel* initiator = action->Initiator();
                TChannel* bound = initiator && Modules().ContainsChannel(initiator)
                                      ? copy->Modules().GetChannelById(initiator->Address(), initiator->Id(), TActionType::atInitiator)
                                      : nullptr;
                action->RebindInitiatorForClone(bound);
            }
    return copy;
}

void TProject::UpdateReferenceProject()
{
    // The old reference goes before the new one is built, and the new one is stored only when
    // complete. If building raises, there is none, and an active project then counts as changed.
    FReferenceProject.reset();
    // Only what the change check compares: the modules' own fields and images without their
    // channels and links, the document fields and the layers.
    auto reference = std::unique_ptr<TProject>(new TProject(TCloneTag{}));
    for (const TModule* module : Modules()) {
        // A plain TModule is enough whatever the class of the original, since the comparison uses
        // only members of TModule.
        auto copy = std::make_unique<TModule>();
        copy->Assign(*module);
        reference->Modules().Add(std::move(copy));
    }
    AssignDocumentTo(*reference);
    FReferenceProject = std::move(reference);
}

} // namespace Quorix
