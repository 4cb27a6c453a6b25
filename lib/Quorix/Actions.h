#pragma once

// The action catalogue: categories, parameters, action maps and the actions per module type, with
// the process-wide ActionsLoader.
#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Category.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Actions/Parameter.h"
