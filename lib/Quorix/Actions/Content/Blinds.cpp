#include "Quorix/Actions/Content/Content.h"

namespace Quorix::ActionContent {

namespace {

using enum TChannelType;

// First-generation blinds; Up/down came with build 0804.
constexpr TActionRow FirstGenerationBlind[] = {
    {0, 106, {}}, // Up
    {1, 107, {}}, // Immediately up
    {2, 110, {}}, // Down
    {3, 111, {}}, // Immediately down
    {4, 114, {}}, // Up/down
};

// Second-generation blinds (KMQ28, KMQ29) apart from the positions. Numbers 7, 8, 16, 17, 30, 31, 42
// and 43 are left to the positions, whose second byte is a position.
constexpr TActionRow BlindV2[] = {
    {0, 106, {6, 34}},    // Up
    {1, 109, {31, 34}},   // Immediately up
    {2, 108, {31, 31}},   // Immediately up when initiator opens
    {3, 110, {6, 34}},    // Down
    {4, 113, {31, 34}},   // Immediately down
    {5, 112, {31, 31}},   // Immediately down when initiator opens
    {6, 114, {6, 34}},    // Up/down
    {9, 1401, {6, 34}},   // Up, only in mode 1
    {10, 1402, {31, 34}}, // Immediately up, only in mode 1
    {11, 1403, {31, 31}}, // Immediately up when initiator opens, only in mode 1
    {12, 1404, {6, 34}},  // Down, only in mode 1
    {13, 1405, {31, 34}}, // Immediately down, only in mode 1
    {14, 1406, {31, 31}}, // Immediately down when initiator opens, only in mode 1
    {15, 1407, {6, 34}},  // Up/down, only in mode 1
    {18, 1301, {31, 31}}, // Deselect mode
    {19, 1302, {31, 31}}, // Deselect mode when initiator opens
    {20, 1303, {31, 31}}, // Select mode 1
    {21, 1304, {31, 31}}, // Select mode 1 when initiator opens
    {22, 1305, {31, 31}}, // Toggle mode 1
    {23, 1501, {6, 34}},  // Up, only in mode 2
    {24, 1502, {31, 34}}, // Immediately up, only in mode 2
    {25, 1503, {31, 31}}, // Immediately up when initiator opens, only in mode 2
    {26, 1504, {6, 34}},  // Down, only in mode 2
    {27, 1505, {31, 34}}, // Immediately down, only in mode 2
    {28, 1506, {31, 31}}, // Immediately down when initiator opens, only in mode 2
    {29, 1507, {6, 34}},  // Up/down, only in mode 2
    {32, 1306, {31, 31}}, // Select mode 2
    {33, 1307, {31, 31}}, // Select mode 2 when initiator opens
    {34, 1308, {31, 31}}, // Toggle mode 2
    {35, 1601, {6, 34}},  // Up, only in mode 3
    {36, 1602, {31, 34}}, // Immediately up, only in mode 3
    {37, 1603, {31, 31}}, // Immediately up when initiator opens, only in mode 3
    {38, 1604, {6, 34}},  // Down, only in mode 3
    {39, 1605, {31, 34}}, // Immediately down, only in mode 3
    {40, 1606, {31, 31}}, // Immediately down when initiator opens, only in mode 3
    {41, 1607, {6, 34}},  // Up/down, only in mode 3
    {44, 1309, {31, 31}}, // Select mode 3
    {45, 1310, {31, 31}}, // Select mode 3 when initiator opens
    {46, 1311, {31, 31}}, // Toggle mode 3
    {47, 701, {4, 31}},   // Inhibit
    {48, 702, {31, 31}},  // Inhibit while initiator is closed
    {49, 703, {31, 31}},  // Inhibit while initiator is open
    {50, 704, {31, 31}},  // Cancel inhibit
    {51, 705, {4, 31}},   // Toggle inhibit
    {52, 706, {4, 31}},   // Inhibit preset up
    {53, 707, {31, 31}},  // Inhibit but preset up while initiator is closed
    {54, 708, {31, 31}},  // Inhibit but preset up while initiator is open
    {55, 709, {31, 31}},  // Cancel inhibit but preset up
    {56, 710, {4, 31}},   // Toggle inhibit but preset up
    {57, 711, {4, 31}},   // Inhibit preset down
    {58, 712, {31, 31}},  // Inhibit but preset down while initiator is closed
    {59, 713, {31, 31}},  // Inhibit but preset down while initiator is open
    {60, 714, {31, 31}},  // Cancel inhibit but preset down
    {61, 715, {4, 31}},   // Toggle inhibit but preset down
    {62, 811, {4, 31}},   // Forced up
    {63, 812, {31, 31}},  // Forced up while initiator is closed
    {64, 813, {31, 31}},  // Forced up while initiator is open
    {65, 814, {31, 31}},  // Cancel forced up
    {66, 815, {4, 31}},   // Toggle forced up
    {67, 816, {4, 31}},   // Forced down
    {68, 817, {31, 31}},  // Forced down while initiator is closed
    {69, 818, {31, 31}},  // Forced down while initiator is open
    {70, 819, {31, 31}},  // Cancel forced down
    {71, 820, {4, 31}},   // Toggle forced down
    {72, 821, {4, 31}},   // Force to current position
    {73, 822, {31, 31}},  // Force to current position while initiator is closed
    {74, 823, {31, 31}},  // Force to current position while initiator is open
    {75, 824, {31, 31}},  // Cancel force to current position
    {76, 825, {4, 31}},   // Toggle force to current position
};

// Positions of KMQ29 up to build 2204: no on delay.
constexpr TActionRow BlindV2Position[] = {
    {7, 115, {31, 16}},   // Go to position
    {8, 116, {31, 16}},   // Go to position when initiator opens
    {16, 1408, {31, 16}}, // Go to position, only in mode 1
    {17, 1409, {31, 16}}, // Go to position when initiator opens, only in mode 1
    {30, 1508, {31, 16}}, // Go to position, only in mode 2
    {31, 1509, {31, 16}}, // Go to position when initiator opens, only in mode 2
    {42, 1608, {31, 16}}, // Go to position, only in mode 3
    {43, 1609, {31, 16}}, // Go to position when initiator opens, only in mode 3
};

// Positions of KMQ28, and of KMQ29 from build 2205, with an on delay.
constexpr TActionRow BlindV2PositionWithDelay[] = {
    {7, 115, {6, 16}},   // Go to position
    {8, 116, {6, 16}},   // Go to position when initiator opens
    {16, 1408, {6, 16}}, // Go to position, only in mode 1
    {17, 1409, {6, 16}}, // Go to position when initiator opens, only in mode 1
    {30, 1508, {6, 16}}, // Go to position, only in mode 2
    {31, 1509, {6, 16}}, // Go to position when initiator opens, only in mode 2
    {42, 1608, {6, 16}}, // Go to position, only in mode 3
    {43, 1609, {6, 16}}, // Go to position when initiator opens, only in mode 3
};

// Module-level clock-alarm and sunrise/sunset blind actions of the blind modules.
constexpr TActionRow BlindV2Hub[] = {
    {0, 1015, {31, 31}},  // Enable Clock Alarm 1 related program steps
    {1, 1016, {31, 31}},  // Enable Clock Alarm 1 related program steps while initiator is closed
    {2, 1017, {31, 31}},  // Enable Clock Alarm 1 related program steps while initiator is open
    {3, 1018, {31, 31}},  // Disable Clock Alarm 1 related program steps
    {4, 1019, {31, 31}},  // Disable Clock Alarm 1 related program steps while initiator is closed
    {5, 1020, {31, 31}},  // Disable Clock Alarm 1 related program steps while initiator is open
    {6, 1021, {31, 31}},  // Toggle Clock Alarm 1 related program steps
    {7, 1022, {31, 31}},  // Enable Clock Alarm 2 related program steps
    {8, 1023, {31, 31}},  // Enable Clock Alarm 2 related program steps while initiator is closed
    {9, 1024, {31, 31}},  // Enable Clock Alarm 2 related program steps while initiator is open
    {10, 1025, {31, 31}}, // Disable Clock Alarm 2 related program steps
    {11, 1026, {31, 31}}, // Disable Clock Alarm 2 related program steps while initiator is closed
    {12, 1027, {31, 31}}, // Disable Clock Alarm 2 related program steps while initiator is open
    {13, 1028, {31, 31}}, // Toggle Clock Alarm 2 related program steps
    {14, 1115, {31, 31}}, // Enable sunrise related program steps
    {15, 1116, {31, 31}}, // Enable sunrise related program steps while initiator is closed
    {16, 1117, {31, 31}}, // Enable sunrise related program steps while initiator is open
    {17, 1118, {31, 31}}, // Disable sunrise related program steps
    {18, 1119, {31, 31}}, // Disable sunrise related program steps while initiator is closed
    {19, 1120, {31, 31}}, // Disable sunrise related program steps while initiator is open
    {20, 1121, {31, 31}}, // Toggle sunrise related program steps
    {21, 1122, {31, 31}}, // Enable sunset related program steps
    {22, 1123, {31, 31}}, // Enable sunset related program steps while initiator is closed
    {23, 1124, {31, 31}}, // Enable sunset related program steps while initiator is open
    {24, 1125, {31, 31}}, // Disable sunset related program steps
    {25, 1126, {31, 31}}, // Disable sunset related program steps while initiator is closed
    {26, 1127, {31, 31}}, // Disable sunset related program steps while initiator is open
    {27, 1128, {31, 31}}, // Toggle sunset related program steps
};

// KMQ29-20 blinds: 6-byte records whose third byte selects the blind.
constexpr TActionRow KMQ29_20Blind[] = {
    {0, 106, {6, 45, 32}, OnRelease},    // Up
    {1, 109, {31, 45, 32}, OnRelease},   // Immediately up
    {2, 108, {31, 31, 32}},              // Immediately up when initiator opens
    {3, 110, {6, 45, 32}, OnRelease},    // Down
    {4, 113, {31, 45, 32}, OnRelease},   // Immediately down
    {5, 112, {31, 31, 32}},              // Immediately down when initiator opens
    {6, 114, {6, 45, 32}, OnRelease},    // Up/down
    {7, 115, {6, 17, 32}, OnRelease},    // Go to position
    {8, 116, {6, 17, 32}},               // Go to position when initiator opens
    {9, 148, {31, 31, 32}},              // Up while pressed
    {10, 149, {31, 31, 32}},             // Down while pressed
    {11, 1301, {31, 31, 32}},            // Deselect mode
    {12, 1302, {31, 31, 32}},            // Deselect mode when initiator opens
    {13, 1303, {31, 31, 32}},            // Select mode 1
    {14, 1304, {31, 31, 32}},            // Select mode 1 when initiator opens
    {15, 1305, {31, 31, 32}, OnRelease}, // Toggle mode 1
    {16, 1306, {31, 31, 32}},            // Select mode 2
    {17, 1307, {31, 31, 32}},            // Select mode 2 when initiator opens
    {18, 1308, {31, 31, 32}, OnRelease}, // Toggle mode 2
    {19, 1309, {31, 31, 32}},            // Select mode 3
    {20, 1310, {31, 31, 32}},            // Select mode 3 when initiator opens
    {21, 1311, {31, 31, 32}, OnRelease}, // Toggle mode 3
    {22, 1401, {6, 45, 32}, OnRelease},  // Up, only in mode 1
    {23, 1402, {31, 45, 32}, OnRelease}, // Immediately up, only in mode 1
    {24, 1403, {31, 31, 32}},            // Immediately up when initiator opens, only in mode 1
    {25, 1404, {6, 45, 32}, OnRelease},  // Down, only in mode 1
    {26, 1405, {31, 45, 32}, OnRelease}, // Immediately down, only in mode 1
    {27, 1406, {31, 31, 32}},            // Immediately down when initiator opens, only in mode 1
    {28, 1407, {6, 45, 32}, OnRelease},  // Up/down, only in mode 1
    {29, 1408, {6, 17, 32}, OnRelease},  // Go to position, only in mode 1
    {30, 1409, {6, 17, 32}},             // Go to position when initiator opens, only in mode 1
    {31, 1501, {6, 45, 32}, OnRelease},  // Up, only in mode 2
    {32, 1502, {31, 45, 32}, OnRelease}, // Immediately up, only in mode 2
    {33, 1503, {31, 31, 32}},            // Immediately up when initiator opens, only in mode 2
    {34, 1504, {6, 45, 32}, OnRelease},  // Down, only in mode 2
    {35, 1505, {31, 45, 32}, OnRelease}, // Immediately down, only in mode 2
    {36, 1506, {31, 31, 32}},            // Immediately down when initiator opens, only in mode 2
    {37, 1507, {6, 45, 32}, OnRelease},  // Up/down, only in mode 2
    {38, 1508, {6, 17, 32}, OnRelease},  // Go to position, only in mode 2
    {39, 1509, {6, 17, 32}},             // Go to position when initiator opens, only in mode 2
    {40, 1601, {6, 45, 32}, OnRelease},  // Up, only in mode 3
    {41, 1602, {31, 45, 32}, OnRelease}, // Immediately up, only in mode 3
    {42, 1603, {31, 31, 32}},            // Immediately up when initiator opens, only in mode 3
    {43, 1604, {6, 45, 32}, OnRelease},  // Down, only in mode 3
    {44, 1605, {31, 45, 32}, OnRelease}, // Immediately down, only in mode 3
    {45, 1606, {31, 31, 32}},            // Immediately down when initiator opens, only in mode 3
    {46, 1607, {6, 45, 32}, OnRelease},  // Up/down, only in mode 3
    {47, 1608, {6, 17, 32}, OnRelease},  // Go to position, only in mode 3
    {48, 1609, {6, 17, 32}},             // Go to position when initiator opens, only in mode 3
    {49, 701, {4, 31, 32}, OnRelease},   // Inhibit
    {50, 702, {31, 31, 32}},             // Inhibit while initiator is closed
    {51, 703, {31, 31, 32}},             // Inhibit while initiator is open
    {52, 704, {31, 31, 32}},             // Cancel inhibit
    {53, 705, {4, 31, 32}, OnRelease},   // Toggle inhibit
    {54, 706, {4, 31, 32}, OnRelease},   // Inhibit preset up
    {55, 707, {31, 31, 32}},             // Inhibit but preset up while initiator is closed
    {56, 708, {31, 31, 32}},             // Inhibit but preset up while initiator is open
    {57, 709, {31, 31, 32}},             // Cancel inhibit but preset up
    {58, 710, {4, 31, 32}, OnRelease},   // Toggle inhibit but preset up
    {59, 711, {4, 31, 32}, OnRelease},   // Inhibit preset down
    {60, 712, {31, 31, 32}},             // Inhibit but preset down while initiator is closed
    {61, 713, {31, 31, 32}},             // Inhibit but preset down while initiator is open
    {62, 714, {31, 31, 32}},             // Cancel inhibit but preset down
    {63, 715, {4, 31, 32}, OnRelease},   // Toggle inhibit but preset down
    {64, 811, {4, 31, 32}},              // Forced up
    {65, 812, {31, 31, 32}},             // Forced up while initiator is closed
    {66, 813, {31, 31, 32}},             // Forced up while initiator is open
    {67, 814, {31, 31, 32}},             // Cancel forced up
    {68, 815, {4, 31, 32}, OnRelease},   // Toggle forced up
    {69, 816, {4, 31, 32}},              // Forced down
    {70, 817, {31, 31, 32}},             // Forced down while initiator is closed
    {71, 818, {31, 31, 32}},             // Forced down while initiator is open
    {72, 819, {31, 31, 32}},             // Cancel forced down
    {73, 820, {4, 31, 32}, OnRelease},   // Toggle forced down
    {74, 821, {4, 31, 32}, OnRelease},   // Force to current position
    {75, 822, {31, 31, 32}},             // Force to current position while initiator is closed
    {76, 823, {31, 31, 32}},             // Force to current position while initiator is open
    {77, 824, {31, 31, 32}},             // Cancel force to current position
    {78, 825, {4, 31, 32}, OnRelease},   // Toggle force to current position
};

// KMQ03 and KMQ09 blind modules.
constexpr TActionSection KMQ03Sections[] = {
    {chBlind, AllBuilds, std::span(FirstGenerationBlind).first(4)},
    {chBlind, {0x804, 0x9999}, std::span(FirstGenerationBlind).subspan(4)},
};

// KMQ28 blind module.
constexpr TActionSection KMQ28Sections[] = {
    {chBlindV2, AllBuilds, BlindV2PositionWithDelay},
    {chBlindV2, AllBuilds, BlindV2},
    {chHub, AllBuilds, BlindV2Hub, 77},
};

// KMQ29 blind module: the positions gained an on delay at build 2205.
constexpr TActionSection KMQ29Sections[] = {
    {chBlindV2, {0x0, 0x2204}, BlindV2Position},
    {chBlindV2, {0x2205, 0x9999}, BlindV2PositionWithDelay},
    {chBlindV2, AllBuilds, BlindV2},
    {chHub, AllBuilds, BlindV2Hub, 77},
};

// KMQ29-20 blind module.
constexpr TActionSection KMQ29_20Sections[] = {
    {chBlindV2, AllBuilds, KMQ29_20Blind},
    {chHub, AllBuilds, BlindV2Hub, 79},
};

constexpr TModuleActions BlindsTable[] = {
    {TModuleType::KMQ03, KMQ03Sections},
    {TModuleType::KMQ09, KMQ03Sections},
    {TModuleType::KMQ28, KMQ28Sections},
    {TModuleType::KMQ29, KMQ29Sections},
    {TModuleType::KMQ29_20, KMQ29_20Sections},
};

} // namespace

std::span<const TModuleActions> BlindModules()
{
    return BlindsTable;
}

} // namespace Quorix::ActionContent
