#pragma once

// The shared pictures of the program: the image lists of TModResource (our own artwork in
// resources/icons, an SVG per picture named by its position) and the rules that pick the
// picture, overlay and status icons of a module, channel, program step or tree node. The rules
// are plain functions over small records (ImageIndexes.h, StatusIcons.h); TreeIcons.h fills the
// records from the model.
#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ImageList.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/NodePictures.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/PanelPictures.h"
#include "app/QxMod/SharedPictures.h"
#include "app/QxMod/StatusIcons.h"
#include "app/QxMod/TreeIcons.h"
#include "app/QxMod/TreeNodeData.h"
