#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

// The modules whose memory images name channels of other modules, and keeping those images in
// step when such links and references change.
namespace Quorix {

class TModule;
class TModules;

// The other modules whose memory images name channels of the module: panels that show one of its
// sensors or counters, and modules with a link that one of its channels starts (a link stands in
// its subject's table), in list order.
std::vector<TModule*> ModulesReferringTo(const TModule& module, const TModules& modules);

// Runs change, which changes links or references in which channels of the modules take part, then
// serialises every other module of their installation that referred to one of them before or
// refers to one after, so that its image names what the tree shows. The modules' own images are
// left to the caller. A change that raises serialises nothing.
void ChangeLinks(std::initializer_list<const TModule*> modules, const std::function<void()>& change);

} // namespace Quorix
