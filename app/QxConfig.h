#pragma once

// The settings store: the program's settings with their debug switches and gateway credentials,
// and the list of recent project files.
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxConfig/History.h"
