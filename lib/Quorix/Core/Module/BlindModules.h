#pragma once

namespace Quorix {

class TModule;

// A blind module of the first or second generation: its cancel-forced and lock commands take the
// blind form. The generation-20 blind module is not one of them.
bool IsBlindModule(const TModule& module);

} // namespace Quorix
