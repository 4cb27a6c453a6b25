#pragma once

// The page pictures of the OLED glass panels, and of the edge-lit panels with the drawer of
// their nine lines.
#include "Quorix/Oled/EdgeLitOledDrawer.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Oled/OledPicture.h"
