#include "Quorix/Actions/Content/Content.h"

namespace Quorix::ActionContent {

namespace {

using enum TChannelType;

// KMQ07: numbers 0 to 6 without parameters; number 7 is the atmosphere with its dim value.
constexpr TActionRow KMQ07Dimmer[] = {
    {0, 201, {}},   // Dim up/down
    {1, 202, {}},   // Dim at long press, toggle at short press
    {2, 203, {}},   // Dim at long press, memory or off at short press
    {3, 205, {}},   // Dim up at long press, on at short press
    {4, 208, {}},   // Dim down at long press, off at short press
    {5, 101, {}},   // On
    {6, 102, {}},   // Off
    {7, 214, {11}}, // Atmospheric dimvalue
};

// KMQ15: as KMQ07; the atmosphere also has a dim-up duration.
constexpr TActionRow KMQ15Dimmer[] = {
    {0, 201, {}},       // Dim up/down
    {1, 202, {}},       // Dim at long press, toggle at short press
    {2, 203, {}},       // Dim at long press, memory or off at short press
    {3, 204, {}},       // Dim up
    {4, 207, {}},       // Dim down
    {5, 101, {}},       // On
    {6, 102, {}},       // Off
    {7, 214, {11, 20}}, // Atmospheric dimvalue
};

// KMQ18 dimmer with 6-byte action records.
constexpr TActionRow KMQ18Dimmer[] = {
    {0, 101, {31, 31, 31}},   // On
    {1, 102, {31, 31, 31}},   // Off
    {2, 103, {31, 31, 31}},   // Toggle
    {3, 104, {31, 31, 31}},   // Momentary (follow)
    {4, 201, {10, 31, 31}},   // Dim up/down
    {5, 202, {10, 31, 31}},   // Dim at long press, toggle at short press
    {6, 203, {10, 31, 31}},   // Dim at long press, memory or off at short press
    {7, 204, {10, 31, 31}},   // Dim up
    {8, 205, {10, 31, 31}},   // Dim up at long press, on at short press
    {9, 206, {10, 31, 31}},   // Dim up at long press, memory at short press
    {10, 207, {10, 31, 31}},  // Dim down
    {11, 208, {10, 31, 31}},  // Dim down at long press, off at short press
    {12, 209, {11, 31, 31}},  // Dim to set percent
    {13, 210, {11, 10, 31}},  // Dim to set percentage over time
    {14, 211, {13, 31, 31}},  // Turn on gradually
    {15, 212, {12, 31, 31}},  // Turn off gradually
    {16, 213, {31, 31, 31}},  // Slave (following initiator)
    {17, 214, {11, 20, 31}},  // Atmospheric dimvalue
    {18, 215, {11, 31, 31}},  // Multi step dimmer
    {19, 216, {10, 31, 31}},  // Dim up only if subject was off
    {20, 301, {13, 31, 31}},  // Slow on
    {21, 302, {13, 12, 31}},  // Slow on when initiator closes, slow off when initiator opens
    {22, 303, {12, 31, 31}},  // Slow off
    {23, 304, {13, 12, 31}},  // Slow on/off
    {24, 405, {1, 2, 31}},    // Start/stop timer
    {25, 406, {3, 31, 31}},   // Trigger-on-release timer
    {26, 407, {3, 31, 31}},   // Non-restartable timer
    {27, 409, {14, 13, 12}},  // Start/stop timer with slow on/off
    {28, 411, {14, 13, 12}},  // Restartable timer with slow on/off
    {29, 412, {1, 2, 31}},    // Restartable timer
    {30, 414, {14, 13, 12}},  // Non-restartable timer with slow on/off
    {31, 701, {4, 31, 31}},   // Inhibit
    {32, 702, {31, 31, 31}},  // Inhibit while initiator is closed
    {33, 703, {31, 31, 31}},  // Inhibit while initiator is open
    {34, 704, {31, 31, 31}},  // Cancel inhibit
    {35, 705, {4, 31, 31}},   // Toggle inhibit
    {36, 801, {4, 31, 31}},   // Forced on
    {37, 802, {31, 31, 31}},  // Forced on while initiator is closed
    {38, 803, {31, 31, 31}},  // Forced on while initiator is open
    {39, 804, {31, 31, 31}},  // Cancel forced on
    {40, 805, {4, 31, 31}},   // Toggle forced on
    {41, 806, {4, 31, 31}},   // Forced off
    {42, 807, {31, 31, 31}},  // Forced off while initiator is closed
    {43, 808, {31, 31, 31}},  // Forced off while initiator is open
    {44, 809, {31, 31, 31}},  // Cancel forced off
    {45, 810, {4, 31, 31}},   // Toggle forced off
    {46, 1201, {31, 31, 31}}, // On with timers disabled
    {47, 1204, {31, 31, 31}}, // Off with timers disabled
    {48, 1207, {31, 31, 31}}, // On with timers disabled/off
};

// Generation-20 dimmers (KMQ06-20, KMQ58-20): the third byte selects the channel, alone (39) or with
// the fade modes (35, 36, 37, 42, 43). A "while initiator is open" action has the number of its "while
// initiator is closed" twin plus 128; neither runs on release.
constexpr TActionRow Generation20Dimmer[] = {
    {1, 807, {31, 31, 39}},             // Forced off while initiator is closed
    {129, 808, {31, 31, 39}},           // Forced off while initiator is open
    {2, 806, {4, 31, 39}, OnRelease},   // Forced off
    {3, 810, {4, 31, 39}, OnRelease},   // Toggle forced off
    {4, 809, {31, 31, 39}, OnRelease},  // Cancel forced off
    {5, 802, {31, 31, 39}},             // Forced on while initiator is closed
    {133, 803, {31, 31, 39}},           // Forced on while initiator is open
    {6, 801, {4, 31, 39}, OnRelease},   // Forced on
    {7, 805, {4, 31, 39}, OnRelease},   // Toggle forced on
    {8, 804, {31, 31, 39}, OnRelease},  // Cancel forced on
    {9, 702, {31, 31, 39}},             // Inhibit while initiator is closed
    {137, 703, {31, 31, 39}},           // Inhibit while initiator is open
    {10, 701, {4, 31, 39}, OnRelease},  // Inhibit
    {11, 705, {4, 31, 39}, OnRelease},  // Toggle inhibit
    {12, 704, {31, 31, 39}, OnRelease}, // Cancel inhibit
    {13, 101, {31, 31, 35}, OnRelease}, // On
    {14, 102, {31, 31, 35}, OnRelease}, // Off
    {15, 103, {31, 31, 35}, OnRelease}, // Toggle
    {16, 104, {31, 31, 37}},            // Momentary (follow)
    {17, 209, {40, 31, 35}, OnRelease}, // Dim to set percent
    {18, 202, {31, 31, 42}},            // Dim at long press, toggle at short press
    {19, 203, {31, 31, 43}},            // Dim at long press, memory or off at short press
    {20, 201, {31, 31, 39}},            // Dim up/down
    {21, 205, {31, 31, 42}},            // Dim up at long press, on at short press
    {22, 208, {31, 31, 43}},            // Dim down at long press, off at short press
    {23, 216, {31, 31, 35}, OnRelease}, // Dim up only if subject was off
    {24, 210, {40, 10, 39}, OnRelease}, // Dim to set percentage over time
    {25, 405, {1, 2, 37}, OnRelease},   // Start/stop timer
    {26, 410, {3, 31, 37}, OnRelease},  // Restartable timer
    {27, 407, {3, 31, 37}, OnRelease},  // Non-restartable timer
    {28, 501, {5, 31, 36}, OnRelease},  // Start/stop delayed on
    {29, 502, {5, 31, 36}, OnRelease},  // Restartable delayed on
    {30, 503, {5, 31, 36}, OnRelease},  // Non-restartable delayed on
    {31, 507, {29, 31, 36}, OnRelease}, // Start/stop delayed off
    {32, 509, {29, 31, 36}, OnRelease}, // Restartable delayed off
    {33, 508, {29, 31, 36}, OnRelease}, // Non-restartable delayed off
};

// Scenes and colour steps of the RGB and RGBW channels of KMQ06-20, numbered from 34.
constexpr TActionRow ScenesAndColors[] = {
    {0, 2201, {31, 31, 35}, OnRelease},  // Goto scene 0
    {1, 2202, {31, 31, 35}, OnRelease},  // Goto scene 1
    {2, 2203, {31, 31, 35}, OnRelease},  // Goto scene 2
    {3, 2204, {31, 31, 35}, OnRelease},  // Goto scene 3
    {4, 2205, {31, 31, 35}, OnRelease},  // Goto scene 4
    {5, 2206, {31, 31, 35}, OnRelease},  // Goto scene 5
    {6, 2207, {31, 31, 35}, OnRelease},  // Goto scene 6
    {7, 2208, {31, 31, 35}, OnRelease},  // Goto scene 7
    {8, 2209, {31, 31, 35}, OnRelease},  // Goto scene 8
    {9, 2210, {31, 31, 35}, OnRelease},  // Goto scene 9
    {10, 2211, {31, 31, 35}, OnRelease}, // Goto scene 10
    {11, 2212, {31, 31, 35}, OnRelease}, // Goto scene 11
    {12, 2213, {31, 31, 35}, OnRelease}, // Goto scene 12
    {13, 2214, {31, 31, 35}, OnRelease}, // Goto scene 13
    {14, 2215, {31, 31, 35}, OnRelease}, // Goto scene 14
    {15, 2216, {31, 31, 35}, OnRelease}, // Goto scene 15
    {16, 2217, {31, 31, 35}, OnRelease}, // Goto scene 16
    {17, 2218, {31, 31, 35}, OnRelease}, // Goto scene 17
    {18, 2219, {31, 31, 35}, OnRelease}, // Goto scene 18
    {19, 2220, {31, 31, 35}, OnRelease}, // Goto scene 19
    {20, 2221, {31, 31, 35}, OnRelease}, // Goto scene 20
    {21, 2222, {31, 31, 35}, OnRelease}, // Goto scene 21
    {22, 2223, {31, 31, 35}, OnRelease}, // Goto scene 22
    {23, 2224, {31, 31, 35}, OnRelease}, // Goto scene 23
    {24, 2225, {31, 31, 35}, OnRelease}, // Goto scene 24
    {25, 2226, {31, 31, 35}, OnRelease}, // Goto scene 25
    {26, 2227, {31, 31, 35}, OnRelease}, // Goto scene 26
    {27, 2228, {31, 31, 35}, OnRelease}, // Goto scene 27
    {28, 2229, {31, 31, 35}, OnRelease}, // Goto scene 28
    {29, 2230, {31, 31, 35}, OnRelease}, // Goto scene 29
    {30, 2231, {31, 31, 35}, OnRelease}, // Goto scene 30
    {31, 2232, {31, 31, 35}, OnRelease}, // Goto scene 31
    {32, 2300, {31, 31, 39}, OnRelease}, // Red value up
    {33, 2301, {31, 31, 39}, OnRelease}, // Red value down
    {34, 2302, {31, 31, 39}, OnRelease}, // Red value up/down
    {35, 2303, {31, 31, 39}, OnRelease}, // Green value up
    {36, 2304, {31, 31, 39}, OnRelease}, // Green value down
    {37, 2305, {31, 31, 39}, OnRelease}, // Green value up/down
    {38, 2306, {31, 31, 39}, OnRelease}, // Blue value up
    {39, 2307, {31, 31, 39}, OnRelease}, // Blue value down
    {40, 2308, {31, 31, 39}, OnRelease}, // Blue value up/down
    {41, 2309, {31, 31, 39}, OnRelease}, // White value up
    {42, 2310, {31, 31, 39}, OnRelease}, // White value down
    {43, 2311, {31, 31, 39}, OnRelease}, // White value up/down
    {44, 2312, {31, 31, 39}, OnRelease}, // Hue up
    {45, 2313, {31, 31, 39}, OnRelease}, // Hue down
    {46, 2314, {31, 31, 39}, OnRelease}, // Hue up/down
    {47, 2315, {31, 31, 39}, OnRelease}, // Saturation up
    {48, 2316, {31, 31, 39}, OnRelease}, // Saturation down
    {49, 2317, {31, 31, 39}, OnRelease}, // Saturation up/down
};

// KMQ06-20 LED dimmer: dim channels for every build, RGB and RGBW channels from build 2527.
constexpr TActionSection KMQ06_20Sections[] = {
    {chDimmer, AllBuilds, Generation20Dimmer},
    {chRGBDimmer, {0x2527, 0x9999}, Generation20Dimmer},
    {chRGBDimmer, {0x2527, 0x9999}, ScenesAndColors, 34},
    {chRGBWDimmer, {0x2527, 0x9999}, Generation20Dimmer},
    {chRGBWDimmer, {0x2527, 0x9999}, ScenesAndColors, 34},
};

// KMQ07 dimmer.
constexpr TActionSection KMQ07Sections[] = {
    {chDimmer, AllBuilds, KMQ07Dimmer},
};

// KMQ15 dimmer.
constexpr TActionSection KMQ15Sections[] = {
    {chDimmer, AllBuilds, KMQ15Dimmer},
};

// KMQ18 dimmer.
constexpr TActionSection KMQ18Sections[] = {
    {chDimmer, AllBuilds, KMQ18Dimmer},
};

// KMQ58-20 dimmer.
constexpr TActionSection KMQ58_20Sections[] = {
    {chDimmer, AllBuilds, Generation20Dimmer},
};

constexpr TModuleActions DimmersTable[] = {
    {TModuleType::KMQ06_20, KMQ06_20Sections},
    {TModuleType::KMQ07, KMQ07Sections},
    {TModuleType::KMQ15, KMQ15Sections},
    {TModuleType::KMQ18, KMQ18Sections},
    {TModuleType::KMQ58_20, KMQ58_20Sections},
};

} // namespace

std::span<const TModuleActions> DimmerModules()
{
    return DimmersTable;
}

} // namespace Quorix::ActionContent
