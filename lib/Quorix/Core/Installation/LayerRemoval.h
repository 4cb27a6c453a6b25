#pragma once

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"

namespace Quorix {

// Removes the installation's layer at the index (ERangeError outside the list). Every module
// keeps its own layer: modules on the removed one move to the first layer, modules on later ones
// move up one with their layer.
inline void RemoveLayer(TQuorix& installation, int index)
{
    TLayer* layer = installation.Layers().Layer(index);
    for (TModule* module : installation.Modules()) {
        if (module->Layer() == index)
            module->SetLayer(0);
        else if (module->Layer() > index)
            module->SetLayer(module->Layer() - 1);
    }
    installation.Layers().Remove(layer);
}

} // namespace Quorix
