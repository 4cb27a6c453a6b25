#pragma once

#include <vector>

namespace Quorix {

class TChannel;
class TModule;

// The modules and channels selected in the module tree, in tree order. It never keeps a module
// (or a channel of it) after the module's deleting notification: Forget takes them out.
class TSelection
{
public:
    void Clear()
    {
        Modules.clear();
        Channels.clear();
    }
    TModule* Module() const { return Modules.empty() ? nullptr : Modules.front(); }
    TChannel* Channel() const { return Channels.empty() ? nullptr : Channels.front(); }
    void Forget(const TModule* module);

    std::vector<TModule*> Modules;
    std::vector<TChannel*> Channels;
};

} // namespace Quorix
