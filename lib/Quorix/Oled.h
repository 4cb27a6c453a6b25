#pragma once

// The page pictures of the edge-lit panels: the picture model and the drawer of its nine lines.
#include "Quorix/Oled/EdgeLitOledDrawer.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
