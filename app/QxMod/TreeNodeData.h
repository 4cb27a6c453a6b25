#pragma once

#include <cstdint>

namespace Quorix {

class TChannel;
class TModule;

// What a node of the main window's module tree shows: the record its picture and its place in the
// sort order are decided on.
enum class TTreeNodeKind : uint8_t { nkProject = 0, nkModule = 1, nkChannel = 2, nkOther = 3 };

struct TTreeNodeData
{
    TTreeNodeKind Kind = TTreeNodeKind::nkOther;
    const TModule* Module = nullptr;   // of a module node
    const TChannel* Channel = nullptr; // of a channel node
};

} // namespace Quorix
