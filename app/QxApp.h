#pragma once

// The helpers that every window shares: message boxes, silent setters, item-data combos, control
// trees, the module tree's positions and sort order, the per-user folders, duration and address
// texts, bit fields and number tables; DALI level lists and controls, action texts, action copy and
// macros, channel status texts, module and button checks, the online version thread, the interface
// language and the action guides. The DALI level texts themselves live in the library
// (Quorix/Core/Texts/DaliLevelTexts.h), where the action parameters show them too.
//
// A helper of the same family lives in the library: ByteToBinaryText (Quorix/Utils/Numbers.h)
// gives the bit string of a byte.
#include "app/QxApp/ActionGuide.h"
#include "app/QxApp/ActionMacros.h"
#include "app/QxApp/ActionTexts.h"
#include "app/QxApp/Choices.h"
#include "app/QxApp/ChannelStatusTexts.h"
#include "app/QxApp/ControlTrees.h"
#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/Folders.h"
#include "app/QxApp/Locale.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxApp/Numbers.h"
#include "app/QxApp/OnlineVersion.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxApp/SilentSetters.h"
#include "app/QxApp/Texts.h"
#include "app/QxApp/TreeNodes.h"
