#pragma once

namespace Quorix {

// Enters the model class of every module type that has one into the module factory. The start-up
// calls it once, before the first scan; calling it again changes nothing.
void RegisterModelClasses();

} // namespace Quorix
