#pragma once

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"

namespace Quorix {

// Removes the installation's layer at the index (ERangeError outside the list). Every module
// keeps its own layer: modules on the removed one move to the first layer, modules on later ones
// move up one with their layer. A module whose layer changes is serialised, since its image holds
// the layer too.
inline void RemoveLayer(TQuorix& installation, int index)
{
    TLayer* layer = installation.Layers().Layer(index);
    for (TModule* module : installation.Modules()) {
        const int moved = module->Layer() == index ? 0 : module->Layer() > index ? module->Layer() - 1 : module->Layer();
        if (moved == module->Layer())
            continue;
        module->SetLayer(moved);
        module->Serialize();
    }
    installation.Layers().Remove(layer);
}

} // namespace Quorix
