#pragma once

#include "Quorix/Actions/Content/Content.h"

// Action rows that several families of modules share. Their firmware numbers these actions alike,
// each module from a base of its own per channel kind (the section's NumberBase).
namespace Quorix::ActionContent {

// The feedback of a push button shows the status of its initiator; the second byte selects the push
// button.
inline constexpr TActionRow MonitorStatus[] = {
    {0, 135, {31, 32}}, // Monitor status of initiator
};

// Locking a subject channel and switching its program steps; the second byte selects the channel.
inline constexpr TActionRow LockAndProgramSteps[] = {
    {0, 602, {31, 32}}, // Lock channel while initiator is closed
    {1, 603, {31, 32}}, // Lock channel while initiator is open
    {2, 601, {4, 32}},  // Lock channel
    {3, 605, {4, 32}},  // Lock/unlock channel
    {4, 604, {31, 32}}, // Unlock channel
    {5, 903, {31, 32}}, // Disable program steps for this channel while initiator is closed
    {6, 904, {31, 32}}, // Disable program steps for this channel while initiator is open
    {7, 902, {4, 32}},  // Disable program steps for this channel
    {8, 905, {4, 32}},  // Toggle program steps for this channel
    {9, 901, {31, 32}}, // Enable program steps for this channel
};

// Module-level program selection and the program steps of the clock alarms, sunrise and sunset. KMQ19
// knows the first 32.
inline constexpr TActionRow ModuleHub[] = {
    {0, 906, {31, 31}},   // Select no program
    {1, 907, {31, 31}},   // Select program 1
    {2, 908, {31, 31}},   // Select program 2
    {3, 909, {31, 31}},   // Select program 3
    {4, 1001, {31, 31}},  // Enable Clock Alarm 1 related program steps
    {5, 1002, {31, 31}},  // Enable Clock Alarm 1 related program steps while initiator is closed
    {6, 1003, {31, 31}},  // Enable Clock Alarm 1 related program steps while initiator is open
    {7, 1004, {4, 31}},   // Disable Clock Alarm 1 related program steps
    {8, 1005, {31, 31}},  // Disable Clock Alarm 1 related program steps while initiator is closed
    {9, 1006, {31, 31}},  // Disable Clock Alarm 1 related program steps while initiator is open
    {10, 1007, {4, 31}},  // Toggle Clock Alarm 1 related program steps
    {11, 1008, {31, 31}}, // Enable Clock Alarm 2 related program steps
    {12, 1009, {31, 31}}, // Enable Clock Alarm 2 related program steps while initiator is closed
    {13, 1010, {31, 31}}, // Enable Clock Alarm 2 related program steps while initiator is open
    {14, 1011, {4, 31}},  // Disable Clock Alarm 2 related program steps
    {15, 1012, {31, 31}}, // Disable Clock Alarm 2 related program steps while initiator is closed
    {16, 1013, {31, 31}}, // Disable Clock Alarm 2 related program steps while initiator is open
    {17, 1014, {4, 31}},  // Toggle Clock Alarm 2 related program steps
    {18, 1101, {31, 31}}, // Enable Sunrise related program steps
    {19, 1102, {31, 31}}, // Enable Sunrise related program steps while initiator is closed
    {20, 1103, {31, 31}}, // Enable Sunrise related program steps while initiator is open
    {21, 1104, {4, 31}},  // Disable Sunrise related program steps
    {22, 1105, {31, 31}}, // Disable Sunrise related program steps while initiator is closed
    {23, 1106, {31, 31}}, // Disable Sunrise related program steps while initiator is open
    {24, 1107, {4, 31}},  // Toggle Sunrise related program steps
    {25, 1108, {31, 31}}, // Enable Sunset related program steps
    {26, 1109, {31, 31}}, // Enable Sunset related program steps while initiator is closed
    {27, 1110, {31, 31}}, // Enable Sunset related program steps while initiator is open
    {28, 1111, {4, 31}},  // Disable Sunset related program steps
    {29, 1112, {31, 31}}, // Disable Sunset related program steps while initiator is closed
    {30, 1113, {31, 31}}, // Disable Sunset related program steps while initiator is open
    {31, 1114, {4, 31}},  // Toggle Sunset related program steps
    {32, 910, {31, 31}},  // Toggle program 1
    {33, 911, {31, 31}},  // Toggle program 2
    {34, 912, {31, 31}},  // Toggle program 3
};

// Module-level restart of the absence timer of a module with a motion sensor.
inline constexpr TActionRow AbsenceTimer[] = {
    {0, 134, {31, 31}}, // Reset absence timer while initiator is closed
};

// Switching an open-collector output; the second byte selects the output.
inline constexpr TActionRow OpenCollector[] = {
    {0, 101, {31, 32}},  // On
    {1, 102, {31, 32}},  // Off
    {2, 103, {31, 32}},  // Toggle
    {3, 104, {31, 32}},  // Momentary (follow)
    {4, 801, {4, 32}},   // Forced on
    {5, 802, {31, 32}},  // Forced on while initiator is closed
    {6, 803, {31, 32}},  // Forced on while initiator is open
    {7, 804, {31, 32}},  // Cancel forced on
    {8, 805, {4, 32}},   // Toggle forced on
    {9, 806, {4, 32}},   // Forced off
    {10, 807, {31, 32}}, // Forced off while initiator is closed
    {11, 808, {31, 32}}, // Forced off while initiator is open
    {12, 809, {31, 32}}, // Cancel forced off
    {13, 810, {4, 32}},  // Toggle forced off
};

// LockAndProgramSteps of the modules that can run actions on release: a "while initiator is open"
// action has the number of its "while initiator is closed" twin plus 128.
inline constexpr TActionRow DualLockAndProgramSteps[] = {
    {0, 602, {31, 32}},            // Lock channel while initiator is closed
    {128, 603, {31, 32}},          // Lock channel while initiator is open
    {1, 601, {4, 32}, OnRelease},  // Lock channel
    {2, 605, {4, 32}, OnRelease},  // Lock/unlock channel
    {3, 604, {31, 32}, OnRelease}, // Unlock channel
    {4, 903, {31, 32}},            // Disable program steps for this channel while initiator is closed
    {132, 904, {31, 32}},          // Disable program steps for this channel while initiator is open
    {5, 902, {4, 32}, OnRelease},  // Disable program steps for this channel
    {6, 905, {4, 32}, OnRelease},  // Toggle program steps for this channel
    {7, 901, {31, 32}, OnRelease}, // Enable program steps for this channel
};

// ModuleHub of the modules that can run actions on release, numbered as DualLockAndProgramSteps.
inline constexpr TActionRow DualModuleHub[] = {
    {0, 906, {31, 31}, OnRelease},   // Select no program
    {1, 907, {31, 31}, OnRelease},   // Select program 1
    {2, 908, {31, 31}, OnRelease},   // Select program 2
    {3, 909, {31, 31}, OnRelease},   // Select program 3
    {4, 910, {31, 31}, OnRelease},   // Toggle program 1
    {5, 911, {31, 31}, OnRelease},   // Toggle program 2
    {6, 912, {31, 31}, OnRelease},   // Toggle program 3
    {7, 1001, {31, 31}, OnRelease},  // Enable Clock Alarm 1 related program steps
    {8, 1002, {31, 31}},             // Enable Clock Alarm 1 related program steps while initiator is closed
    {136, 1003, {31, 31}},           // Enable Clock Alarm 1 related program steps while initiator is open
    {9, 1004, {4, 31}, OnRelease},   // Disable Clock Alarm 1 related program steps
    {10, 1005, {31, 31}},            // Disable Clock Alarm 1 related program steps while initiator is closed
    {138, 1006, {31, 31}},           // Disable Clock Alarm 1 related program steps while initiator is open
    {11, 1007, {4, 31}, OnRelease},  // Toggle Clock Alarm 1 related program steps
    {12, 1008, {31, 31}, OnRelease}, // Enable Clock Alarm 2 related program steps
    {13, 1009, {31, 31}},            // Enable Clock Alarm 2 related program steps while initiator is closed
    {141, 1010, {31, 31}},           // Enable Clock Alarm 2 related program steps while initiator is open
    {14, 1011, {4, 31}, OnRelease},  // Disable Clock Alarm 2 related program steps
    {15, 1012, {31, 31}},            // Disable Clock Alarm 2 related program steps while initiator is closed
    {143, 1013, {31, 31}},           // Disable Clock Alarm 2 related program steps while initiator is open
    {16, 1014, {4, 31}, OnRelease},  // Toggle Clock Alarm 2 related program steps
    {17, 1101, {31, 31}, OnRelease}, // Enable Sunrise related program steps
    {18, 1102, {31, 31}},            // Enable Sunrise related program steps while initiator is closed
    {146, 1103, {31, 31}},           // Enable Sunrise related program steps while initiator is open
    {19, 1104, {4, 31}, OnRelease},  // Disable Sunrise related program steps
    {20, 1105, {31, 31}},            // Disable Sunrise related program steps while initiator is closed
    {148, 1106, {31, 31}},           // Disable Sunrise related program steps while initiator is open
    {21, 1107, {4, 31}, OnRelease},  // Toggle Sunrise related program steps
    {22, 1108, {31, 31}, OnRelease}, // Enable Sunset related program steps
    {23, 1109, {31, 31}},            // Enable Sunset related program steps while initiator is closed
    {151, 1110, {31, 31}},           // Enable Sunset related program steps while initiator is open
    {24, 1111, {4, 31}, OnRelease},  // Disable Sunset related program steps
    {25, 1112, {31, 31}},            // Disable Sunset related program steps while initiator is closed
    {153, 1113, {31, 31}},           // Disable Sunset related program steps while initiator is open
    {26, 1114, {4, 31}, OnRelease},  // Toggle Sunset related program steps
};

} // namespace Quorix::ActionContent
