#pragma once

// The installation model core.
#include "Quorix/Core/BusAddresses.h"
#include "Quorix/Core/Channel.h"
#include "Quorix/Core/Channels.h"
#include "Quorix/Core/Installation.h"
#include "Quorix/Core/Interfaces.h"
#include "Quorix/Core/Layers.h"
#include "Quorix/Core/Module.h"
#include "Quorix/Core/ModuleTypes.h"
#include "Quorix/Core/Modules.h"
#include "Quorix/Core/Observers.h"
#include "Quorix/Core/PacketLog.h"
#include "Quorix/Core/PacketLogFile.h"
#include "Quorix/Core/ProjectLinks.h"
#include "Quorix/Core/SubChannels.h"
#include "Quorix/Core/Transfer.h"
