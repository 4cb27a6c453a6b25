#pragma once

// The installation model core.
#include "Quorix/Core/BusAddresses.h"
#include "Quorix/Core/ModuleTypes.h"
#include "Quorix/Core/Observers.h"
#include "Quorix/Core/PacketLog.h"
#include "Quorix/Core/PacketLogFile.h"
#include "Quorix/Core/Transfer.h"
