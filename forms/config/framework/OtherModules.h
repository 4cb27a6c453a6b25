#pragma once

#include <functional>

namespace Quorix {

class TChannel;
class TModule;
class TModules;

// The one way a configuration page changes modules other than its own: change answers whether it
// changed the module, and every module it changed is serialised at once, so the change is in its
// memory image (saved with the project, sent by the next write) and not only in its model.
// own (may be null) is left to its window, which serialises it on close. Returns the number of
// modules changed.
int ChangeOtherModules(TModules& modules, const TModule* own, const std::function<bool(TModule& module)>& change);

// Changes one channel that may be another module's (a button a remote key presses, a sensor a panel
// shows): as ChangeOtherModules when it is, else as any edit of the page's own module.
void ChangeChannel(const TModule& own, TChannel& channel, const std::function<void()>& change);

} // namespace Quorix
