#pragma once

#include "Quorix/Enums.h"

#include <QString>

namespace Quorix {

// One short line on what a module of the type is, for the add-module dialog's "Description"
// column; empty for a type that is not offered.
QString ModuleTypeDescription(TModuleType type);

} // namespace Quorix
