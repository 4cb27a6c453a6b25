#include "Quorix/Actions/Content/Content.h"

namespace Quorix::ActionContent {

namespace {

using enum TChannelType;

// First-generation relays: eight actions without parameters.
constexpr TActionRow FirstGenerationRelay[] = {
    {1, 101, {}}, // On
    {0, 102, {}}, // Off
    {2, 103, {}}, // Toggle
    {3, 105, {}}, // Execute action set by hardware
    {6, 401, {}}, // Start timer 1
    {4, 402, {}}, // Toggle timer 1
    {7, 403, {}}, // Start timer 2
    {5, 404, {}}, // Toggle timer 2
};

// KMQ08 builds 1019 to 1024; RelayDelaysInhibitForced follows from 14.
constexpr TActionRow KMQ08SecondGeneration[] = {
    {2, 101, {31, 31, 31}},  // On
    {1, 102, {31, 31, 31}},  // Off
    {6, 103, {31, 31, 31}},  // Toggle
    {0, 104, {31, 31, 31}},  // Momentary (follow)
    {10, 405, {1, 2, 31}},   // Start/stop timer
    {13, 406, {3, 31, 31}},  // Trigger-on-release timer
    {12, 407, {3, 31, 31}},  // Non-restartable timer
    {11, 412, {1, 2, 31}},   // Restartable timer
    {3, 1201, {31, 31, 31}}, // On with timers disabled
    {4, 1202, {31, 31, 31}}, // On with timers disabled at short press
    {5, 1203, {31, 31, 31}}, // On with timers disabled at long press
    {7, 1207, {31, 31, 31}}, // On with timers disabled/off
    {8, 1208, {31, 31, 31}}, // On with timers disabled/off at short press
    {9, 1209, {31, 31, 31}}, // On with timers disabled/off at long press
};

// Relays with 6-byte action records (the KMQ16 family, KMQ08 from build 1025);
// RelayDelaysInhibitForced follows from 20.
constexpr TActionRow RelayV2[] = {
    {5, 101, {31, 31, 31}},   // On
    {1, 102, {31, 31, 31}},   // Off
    {9, 103, {31, 31, 31}},   // Toggle
    {0, 104, {31, 31, 31}},   // Momentary (follow)
    {13, 405, {1, 2, 31}},    // Start/stop timer
    {16, 406, {3, 31, 31}},   // Trigger-on-release timer
    {15, 407, {3, 31, 31}},   // Non-restartable timer
    {14, 412, {1, 2, 31}},    // Restartable timer
    {2, 1204, {31, 31, 31}},  // Off with timers disabled
    {3, 1205, {31, 31, 31}},  // Off with timers disabled at short press
    {4, 1206, {31, 31, 31}},  // Off with timers disabled at long press
    {6, 1201, {31, 31, 31}},  // On with timers disabled
    {7, 1202, {31, 31, 31}},  // On with timers disabled at short press
    {8, 1203, {31, 31, 31}},  // On with timers disabled at long press
    {10, 1207, {31, 31, 31}}, // On with timers disabled/off
    {11, 1208, {31, 31, 31}}, // On with timers disabled/off at short press
    {12, 1209, {31, 31, 31}}, // On with timers disabled/off at long press
    {17, 415, {7, 8, 9}},     // Start/stop interval timer
    {18, 416, {7, 8, 9}},     // Restartable interval timer
    {19, 417, {7, 8, 9}},     // Non-restartable interval timer
};

// Delays, inhibit and forced actions of the relays with 6-byte action records.
constexpr TActionRow RelayDelaysInhibitForced[] = {
    {0, 501, {5, 31, 31}},   // Start/stop delayed on
    {1, 502, {5, 31, 31}},   // Restartable delayed on
    {2, 503, {5, 31, 31}},   // Non-restartable delayed on
    {3, 504, {29, 31, 31}},  // On when initiator closes, delayed off when initiator opens
    {4, 506, {5, 31, 31}},   // Momentary (follow) with on delay
    {5, 508, {29, 31, 31}},  // Non-restartable delayed off
    {6, 510, {29, 31, 31}},  // Restartable delayed off
    {7, 701, {4, 31, 31}},   // Inhibit
    {8, 704, {31, 31, 31}},  // Cancel inhibit
    {9, 705, {4, 31, 31}},   // Toggle inhibit
    {10, 801, {4, 31, 31}},  // Forced on
    {11, 802, {31, 31, 31}}, // Forced on while initiator is closed
    {12, 803, {31, 31, 31}}, // Forced on while initiator is open
    {13, 804, {31, 31, 31}}, // Cancel forced on
    {14, 805, {4, 31, 31}},  // Toggle forced on
    {15, 806, {4, 31, 31}},  // Forced off
    {16, 807, {31, 31, 31}}, // Forced off while initiator is closed
    {17, 808, {31, 31, 31}}, // Forced off while initiator is open
    {18, 809, {31, 31, 31}}, // Cancel forced off
    {19, 810, {4, 31, 31}},  // Toggle forced off
};

// KMQ16-20 relays: four parameter bytes, the last selecting the relay.
constexpr TActionRow KMQ16_20Relay[] = {
    {0, 101, {31, 31, 31, 32}, OnRelease},   // On
    {1, 102, {31, 31, 31, 32}, OnRelease},   // Off
    {2, 103, {31, 31, 31, 32}, OnRelease},   // Toggle
    {3, 104, {31, 31, 31, 32}},              // Momentary (follow)
    {4, 1201, {31, 31, 31, 32}, OnRelease},  // On with timers disabled
    {5, 1202, {31, 31, 31, 32}},             // On with timers disabled at short press
    {6, 1203, {31, 31, 31, 32}},             // On with timers disabled at long press
    {7, 1204, {31, 31, 31, 32}, OnRelease},  // Off with timers disabled
    {8, 1205, {31, 31, 31, 32}},             // Off with timers disabled at short press
    {9, 1206, {31, 31, 31, 32}},             // Off with timers disabled at long press
    {10, 1207, {31, 31, 31, 32}, OnRelease}, // On with timers disabled/off
    {11, 1208, {31, 31, 31, 32}},            // On with timers disabled/off at short press
    {12, 1209, {31, 31, 31, 32}},            // On with timers disabled/off at long press
    {13, 405, {1, 2, 31, 32}, OnRelease},    // Start/stop timer
    {14, 407, {3, 31, 31, 32}, OnRelease},   // Non-restartable timer
    {15, 410, {3, 31, 31, 32}, OnRelease},   // Restartable timer
    {16, 415, {7, 8, 9, 32}, OnRelease},     // Start/stop interval timer
    {17, 416, {7, 8, 9, 32}, OnRelease},     // Restartable interval timer
    {18, 417, {7, 8, 9, 32}, OnRelease},     // Non-restartable interval timer
    {19, 418, {27, 31, 31, 32}, OnRelease},  // Non-restartable pulse
    {20, 419, {27, 28, 31, 32}},             // Interval pulse while initiator is closed
    {21, 420, {27, 28, 31, 32}},             // Interval pulse while initiator is open
    {22, 421, {31, 31, 31, 32}, OnRelease},  // Non-restartable short pulse (0.5s)
    {23, 422, {28, 31, 31, 32}},             // Interval short pulse (0.5s) while initiator is closed
    {24, 423, {28, 31, 31, 32}},             // Interval short pulse (0.5s) while initiator is open
    {25, 501, {5, 31, 31, 32}},              // Start/stop delayed on
    {26, 502, {5, 31, 31, 32}},              // Restartable delayed on
    {27, 503, {5, 31, 31, 32}},              // Non-restartable delayed on
    {28, 504, {29, 31, 31, 32}},             // On when initiator closes, delayed off when initiator opens
    {29, 506, {5, 31, 31, 32}},              // Momentary (follow) with on delay
    {30, 507, {29, 31, 31, 32}},             // Start/stop delayed off
    {31, 508, {29, 31, 31, 32}},             // Non-restartable delayed off
    {32, 509, {29, 31, 31, 32}},             // Restartable delayed off
    {33, 511, {5, 29, 31, 32}},              // Delayed on when initiator closes, delayed off when initiator opens
    {34, 701, {4, 31, 31, 32}, OnRelease},   // Inhibit
    {35, 702, {31, 31, 31, 32}},             // Inhibit while initiator is closed
    {36, 703, {31, 31, 31, 32}},             // Inhibit while initiator is open
    {37, 704, {31, 31, 31, 32}, OnRelease},  // Cancel inhibit
    {38, 705, {4, 31, 31, 32}, OnRelease},   // Toggle inhibit
    {39, 801, {4, 31, 31, 32}, OnRelease},   // Forced on
    {40, 802, {31, 31, 31, 32}},             // Forced on while initiator is closed
    {41, 803, {31, 31, 31, 32}},             // Forced on while initiator is open
    {42, 804, {31, 31, 31, 32}, OnRelease},  // Cancel forced on
    {43, 805, {4, 31, 31, 32}},              // Toggle forced on
    {44, 806, {4, 31, 31, 32}, OnRelease},   // Forced off
    {45, 807, {31, 31, 31, 32}},             // Forced off while initiator is closed
    {46, 808, {31, 31, 31, 32}},             // Forced off while initiator is open
    {47, 809, {31, 31, 31, 32}, OnRelease},  // Cancel forced off
    {48, 810, {4, 31, 31, 32}},              // Toggle forced off
    {49, 1901, {31, 31, 31, 32}},            // Logical OR
    {50, 1902, {31, 31, 31, 32}},            // Logical AND
    {51, 1903, {31, 31, 31, 32}},            // Logical NOR
    {52, 1904, {31, 31, 31, 32}},            // Logical NAND
    {53, 1905, {31, 31, 31, 32}},            // Logical XOR
    {54, 1906, {31, 31, 31, 32}},            // Logical XNOR
};

// Program steps of the KMQ16-20 push buttons.
constexpr TActionRow KMQ16_20PushButton[] = {
    {0, 903, {31, 31, 31, 32}},            // Disable program steps for this channel while initiator is closed
    {1, 904, {31, 31, 31, 32}},            // Disable program steps for this channel while initiator is open
    {2, 902, {4, 31, 31, 32}, OnRelease},  // Disable program steps for this channel
    {3, 905, {4, 31, 31, 32}, OnRelease},  // Toggle program steps for this channel
    {4, 901, {31, 31, 31, 32}, OnRelease}, // Enable program steps for this channel
};

// Module-level actions of KMQ16-20.
constexpr TActionRow KMQ16_20Hub[] = {
    {0, 906, {31, 31, 31, 31}, OnRelease},   // Select no program
    {1, 907, {31, 31, 31, 31}, OnRelease},   // Select program 1
    {2, 908, {31, 31, 31, 31}, OnRelease},   // Select program 2
    {3, 909, {31, 31, 31, 31}, OnRelease},   // Select program 3
    {4, 910, {31, 31, 31, 31}, OnRelease},   // Toggle program 1
    {5, 911, {31, 31, 31, 31}, OnRelease},   // Toggle program 2
    {6, 912, {31, 31, 31, 31}, OnRelease},   // Toggle program 3
    {7, 1001, {31, 31, 31, 31}, OnRelease},  // Enable Clock Alarm 1 related program steps
    {8, 1002, {31, 31, 31, 31}},             // Enable Clock Alarm 1 related program steps while initiator is closed
    {9, 1003, {31, 31, 31, 31}},             // Enable Clock Alarm 1 related program steps while initiator is open
    {10, 1004, {4, 31, 31, 31}, OnRelease},  // Disable Clock Alarm 1 related program steps
    {11, 1005, {31, 31, 31, 31}},            // Disable Clock Alarm 1 related program steps while initiator is closed
    {12, 1006, {31, 31, 31, 31}},            // Disable Clock Alarm 1 related program steps while initiator is open
    {13, 1007, {4, 31, 31, 31}, OnRelease},  // Toggle Clock Alarm 1 related program steps
    {14, 1008, {31, 31, 31, 31}, OnRelease}, // Enable Clock Alarm 2 related program steps
    {15, 1009, {31, 31, 31, 31}},            // Enable Clock Alarm 2 related program steps while initiator is closed
    {16, 1010, {31, 31, 31, 31}},            // Enable Clock Alarm 2 related program steps while initiator is open
    {17, 1011, {4, 31, 31, 31}, OnRelease},  // Disable Clock Alarm 2 related program steps
    {18, 1012, {31, 31, 31, 31}},            // Disable Clock Alarm 2 related program steps while initiator is closed
    {19, 1013, {31, 31, 31, 31}},            // Disable Clock Alarm 2 related program steps while initiator is open
    {20, 1014, {4, 31, 31, 31}, OnRelease},  // Toggle Clock Alarm 2 related program steps
    {21, 1101, {31, 31, 31, 31}, OnRelease}, // Enable Sunrise related program steps
    {22, 1102, {31, 31, 31, 31}},            // Enable Sunrise related program steps while initiator is closed
    {23, 1103, {31, 31, 31, 31}},            // Enable Sunrise related program steps while initiator is open
    {24, 1104, {4, 31, 31, 31}, OnRelease},  // Disable Sunrise related program steps
    {25, 1105, {31, 31, 31, 31}},            // Disable Sunrise related program steps while initiator is closed
    {26, 1106, {31, 31, 31, 31}},            // Disable Sunrise related program steps while initiator is open
    {27, 1107, {4, 31, 31, 31}, OnRelease},  // Toggle Sunrise related program steps
    {28, 1108, {31, 31, 31, 31}, OnRelease}, // Enable Sunset related program steps
    {29, 1109, {31, 31, 31, 31}},            // Enable Sunset related program steps while initiator is closed
    {30, 1110, {31, 31, 31, 31}},            // Enable Sunset related program steps while initiator is open
    {31, 1111, {4, 31, 31, 31}, OnRelease},  // Disable Sunset related program steps
    {32, 1112, {31, 31, 31, 31}},            // Disable Sunset related program steps while initiator is closed
    {33, 1113, {31, 31, 31, 31}},            // Disable Sunset related program steps while initiator is open
    {34, 1114, {4, 31, 31, 31}, OnRelease},  // Toggle Sunset related program steps
};

// KMQ02 relay module.
constexpr TActionSection KMQ02Sections[] = {
    {chRelay, AllBuilds, FirstGenerationRelay},
};

// KMQ08 relay module: the same meanings have other numbers in each of its three generations.
constexpr TActionSection KMQ08Sections[] = {
    {chRelay, {0x0, 0x1018}, FirstGenerationRelay},
    {chRelay, {0x1019, 0x1024}, KMQ08SecondGeneration},
    {chRelay, {0x1019, 0x1024}, RelayDelaysInhibitForced, 14},
    {chRelay, {0x1025, 0x9999}, RelayV2},
    {chRelay, {0x1025, 0x9999}, RelayDelaysInhibitForced, 20},
};

// KMQ16 relay module, whose builds start at 1019.
constexpr TActionSection KMQ16Sections[] = {
    {chRelay, {0x1019, 0x9999}, RelayV2},
    {chRelay, {0x1019, 0x9999}, RelayDelaysInhibitForced, 20},
};

// KMQ16-20 relay module: relays from build 2450.
constexpr TActionSection KMQ16_20Sections[] = {
    {chRelay, {0x2450, 0x9999}, KMQ16_20Relay},
    {chPushButton, AllBuilds, KMQ16_20PushButton, 55},
    {chHub, AllBuilds, KMQ16_20Hub, 60},
};

constexpr TModuleActions RelaysTable[] = {
    {TModuleType::KMQ02, KMQ02Sections},
    {TModuleType::KMQ08, KMQ08Sections},
    {TModuleType::KMQ16, KMQ16Sections},
    {TModuleType::KMQ16_20, KMQ16_20Sections},
};

} // namespace

std::span<const TModuleActions> RelayModules()
{
    return RelaysTable;
}

} // namespace Quorix::ActionContent
