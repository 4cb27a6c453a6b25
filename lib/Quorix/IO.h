#pragma once

// The transport unit: bus frames and their parser.
#include "Quorix/IO/Packet.h"
#include "Quorix/IO/PacketParser.h"
#include "Quorix/IO/BusTypes.h"
#include "Quorix/IO/Dispatcher.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/SerialBus.h"
#include "Quorix/IO/TcpBus.h"
#include "Quorix/IO/DomastraBus.h"
#include "Quorix/IO/USB.h"
#include "Quorix/IO/USBPnPGroup.h"
