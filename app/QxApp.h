#pragma once

// The helpers that every window shares: message boxes, silent setters, control trees, the module
// tree's positions and sort order, the per-user folders, duration and address texts, bit fields and
// number tables.
//
// Two helpers of the same family live in the library: ByteToBinaryText (Quorix/Utils/Numbers.h)
// gives the bit string of a byte and IfThenText (Quorix/Core/Texts/ValueTexts.h) picks one of two
// texts.
#include "app/QxApp/ControlTrees.h"
#include "app/QxApp/Folders.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/Numbers.h"
#include "app/QxApp/SilentSetters.h"
#include "app/QxApp/Texts.h"
#include "app/QxApp/TreeNodes.h"
