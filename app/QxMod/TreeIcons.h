#pragma once

#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/StatusIcons.h"

#include <vector>

namespace Quorix {

class TChannel;
class TModule;
class TProgramStep_V2;
struct TTreeNodeData;

// What the pictures and status icons of the model's modules and channels are decided on. Each
// asks the model for what it offers; the rest of the record keeps its defaults.
TModuleImageState ModuleImageStateOf(const TModule& module);
TChannelImageState ChannelImageStateOf(const TChannel& channel);
TModuleStatusState ModuleStatusStateOf(const TModule& module);
TChannelStatusState ChannelStatusStateOf(const TChannel& channel);

// The pictures that every tree of the program shows for its nodes.
TImageIndex GetModuleImageIndex(TImageKind kind, const TModule& module);
TImageIndex GetChannelImageIndex(TImageKind kind, const TChannel& channel);
TImageIndex GetOptionImageIndex(TImageKind kind, const TProgramStep_V2& step);
// By the node's kind: the project and other nodes from the navigation list, modules and channels
// as above; the state kind has none.
TImageIndex GetNodeImageIndex(TImageKind kind, const TTreeNodeData& node);

// Append the icons of the options list that the main window draws at the end of a line.
void GetModuleStatusIcons(std::vector<int>& list, const TModule& module);
void GetChannelStatusIcons(std::vector<int>& list, const TChannel& channel);

// Over the channel's action list: 1 when the channel only initiates its links, 2 when it is only
// their subject, 3 both, -1 without links.
int GetChannelActionRole(const TChannel& channel);

} // namespace Quorix
