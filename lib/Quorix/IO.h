#pragma once

// The transport unit: bus frames and their parser.
#include "Quorix/IO/Packet.h"
#include "Quorix/IO/PacketParser.h"
