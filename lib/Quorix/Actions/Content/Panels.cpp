#include "Quorix/Actions/Content/Content.h"
#include "Quorix/Actions/Content/SharedRows.h"

namespace Quorix::ActionContent {

namespace {

using enum TChannelType;

// The thermostat of the glass and edge-lit panels; the mode actions take the durations at a short and
// at a long press.
constexpr TActionRow PanelThermostat[] = {
    {0, 136, {18, 19}}, // Comfort/III mode (continuous at long press, temporarily at short press)
    {1, 137, {18, 19}}, // Day/II mode (continuous at long press, temporarily at short press)
    {2, 138, {18, 19}}, // Night/I mode (continuous at long press, temporarily at short press)
    {3, 139, {18, 19}}, // Safe/standby mode (continuous at long press, temporarily at short press)
    {4, 121, {31, 31}}, // Heating mode
    {5, 122, {31, 31}}, // Cooling mode
    {6, 128, {4, 31}},  // Lock local control
    {7, 129, {31, 31}}, // Unlock local control
};

// Thermostat actions that the glass panels know from build 1415.
constexpr TActionRow PanelThermostatDisable[] = {
    {0, 130, {31, 31}}, // Disable while initiator is closed
    {1, 131, {31, 31}}, // Disable while initiator is open
    {2, 127, {4, 31}},  // Toggle forced Safe mode
};

// Further thermostat actions of the edge-lit panels.
constexpr TActionRow PanelThermostatExtended[] = {
    {0, 117, {18, 19}}, // Comfort/III mode
    {1, 118, {18, 19}}, // Day/II mode
    {2, 119, {18, 19}}, // Night/I mode
    {3, 120, {18, 19}}, // Safe/standby mode
    {4, 123, {4, 31}},  // Forced Safe mode
    {5, 124, {31, 31}}, // Forced Safe mode while initiator is closed
    {6, 125, {31, 31}}, // Forced Safe mode while initiator is open
    {7, 126, {31, 31}}, // Cancel forced Safe mode
    {8, 901, {31, 31}}, // Enable program steps for this channel
    {9, 902, {4, 31}},  // Disable program steps for this channel
};

// Module-level screensaver actions of the panels with a display.
constexpr TActionRow Screensaver[] = {
    {0, 132, {4, 31}},  // Force screensaver to blank screen
    {1, 133, {31, 31}}, // Cancel force screensaver to blank screen
};

// Module-level page actions of the edge-lit OLED panel.
constexpr TActionRow PageLock[] = {
    {0, 144, {24, 26}}, // Go to page and lock scrolling
    {1, 145, {31, 31}}, // Cancel "go to page and lock scrolling"
    {2, 146, {31, 31}}, // Cancel "go to page and lock scrolling" when initiator opens
};

// Further action of the motion channels of the panels with a motion sensor.
constexpr TActionRow MotionDisable[] = {
    {0, 130, {31, 32}}, // Disable while initiator is closed
};

// Timers of the open-collector output of the edge-lit panels.
constexpr TActionRow OpenCollectorTimers[] = {
    {0, 405, {1, 32}}, // Start/stop timer
    {1, 407, {3, 32}}, // Non-restartable timer
    {2, 410, {3, 32}}, // Restartable timer
    {3, 415, {3, 32}}, // Start/stop interval timer
};

// Logical functions and the pulse of the open-collector output, from build 1925.
constexpr TActionRow OpenCollectorLogic[] = {
    {0, 1901, {31, 32}}, // Logical OR
    {1, 1902, {31, 32}}, // Logical AND
    {2, 1903, {31, 32}}, // Logical NOR
    {3, 1904, {31, 32}}, // Logical NAND
    {4, 1905, {31, 32}}, // Logical XOR
    {5, 1906, {31, 32}}, // Logical XNOR
    {6, 418, {8, 32}},   // Non-restartable pulse
};

// The short pulse of the open-collector output, from build 1927.
constexpr TActionRow OpenCollectorShortPulse[] = {
    {0, 421, {31, 32}}, // Non-restartable short pulse (0.5s)
};

// Module-level edge lighting and feedback colours of the edge-lit panels: the first byte selects the
// edges, the second carries the colour.
constexpr TActionRow Lighting[] = {
    {0, 1701, {21, 22}},  // Override color
    {1, 1702, {21, 22}},  // Override color while initiator is closed
    {2, 1703, {21, 22}},  // Override color while initiator is open
    {3, 1704, {22, 3}},   // Override color using timer
    {4, 1705, {21, 31}},  // Undo override color
    {5, 1706, {21, 22}},  // Override/undo override color
    {6, 1707, {21, 22}},  // Set ambient lighting color
    {7, 1708, {21, 22}},  // Set ambient lighting color while initiator is closed
    {8, 1709, {21, 22}},  // Set ambient lighting color while initiator is open
    {9, 1710, {22, 3}},   // Set ambient lighting color using timer
    {10, 1711, {21, 31}}, // Reset ambient lighting color
    {11, 1712, {21, 31}}, // Inhibit side leds
    {12, 1713, {21, 31}}, // Inhibit side leds while initiator is closed
    {13, 1714, {21, 31}}, // Inhibit side leds while initiator is open
    {14, 1715, {21, 31}}, // Cancel inhibit side leds
    {15, 1716, {21, 31}}, // Toggle inhibit side leds
    {16, 1801, {21, 23}}, // Set feedback color
    {17, 1802, {21, 23}}, // Set feedback color while initiator is closed
    {18, 1803, {21, 23}}, // Set feedback color while initiator is open
    {19, 1804, {23, 3}},  // Set feedback color using timer
    {20, 1805, {21, 31}}, // Reset feedback color
    {21, 1806, {21, 23}}, // Set continuous feedback color
    {22, 1807, {21, 23}}, // Set continuous feedback color while initiator is closed
    {23, 1808, {21, 23}}, // Set continuous feedback color while initiator is open
    {24, 1809, {23, 3}},  // Set continuous feedback color using timer
    {25, 1810, {21, 31}}, // Reset continuous feedback color
    {26, 1811, {21, 23}}, // Set slow blink feedback color
    {27, 1812, {21, 23}}, // Set slow blink feedback color while initiator is closed
    {28, 1813, {21, 23}}, // Set slow blink feedback color while initiator is open
    {29, 1814, {23, 3}},  // Set slow blink feedback color using timer
    {30, 1815, {21, 31}}, // Reset slow blink feedback color
    {31, 1816, {21, 23}}, // Set fast blink feedback color
    {32, 1817, {21, 23}}, // Set fast blink feedback color while initiator is closed
    {33, 1818, {21, 23}}, // Set fast blink feedback color while initiator is open
    {34, 1819, {23, 3}},  // Set fast blink feedback color using timer
    {35, 1820, {21, 31}}, // Reset fast blink feedback color
};

// KMQ30 glass panel, and by copy KMQ31, KMQ32, KMQ33 and KMQ37.
constexpr TActionSection KMQ30Sections[] = {
    {chSensor, AllBuilds, PanelThermostat, 46},
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chHub, AllBuilds, ModuleHub, 11},
    {chSensor, {0x1415, 0x9999}, PanelThermostatDisable, 54},
};

// KMQ38 OLED glass panel.
constexpr TActionSection KMQ38Sections[] = {
    {chSensor, AllBuilds, PanelThermostat, 46},
    {chHub, AllBuilds, ModuleHub, 11},
    {chHub, {0x1640, 0x9999}, Screensaver, 67},
    {chSensor, {0x1415, 0x9999}, PanelThermostatDisable, 54},
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
};

// KMQ42 glass panel with motion sensor.
constexpr TActionSection KMQ42Sections[] = {
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chPirSensor, AllBuilds, LockAndProgramSteps, 73},
    {chHub, AllBuilds, ModuleHub, 11},
    {chHub, AllBuilds, AbsenceTimer, 69},
    {chSensor, AllBuilds, PanelThermostat, 46},
    {chSensor, AllBuilds, PanelThermostatDisable, 54},
};

// The thermostat and the open-collector output of the edge-lit panels and the generation-20 glass
// panels, which end their lists.
constexpr TActionSection EdgeLitThermostatAndOutput[] = {
    {chSensor, AllBuilds, PanelThermostat, 46},
    {chSensor, AllBuilds, PanelThermostatDisable, 54},
    {chSensor, AllBuilds, PanelThermostatExtended, 57},
    {chOpenCollector, AllBuilds, OpenCollector, 118},
    {chOpenCollector, AllBuilds, OpenCollectorTimers, 132},
    {chOpenCollector, {0x1925, 0x9999}, OpenCollectorLogic, 136},
    {chOpenCollector, {0x1927, 0x9999}, OpenCollectorShortPulse, 143},
};

// KMQ48 edge-lit panel.
constexpr TActionSection KMQ48Sections[] = {
    {chHub, AllBuilds, ModuleHub, 11},
    {chHub, AllBuilds, Lighting, 183},
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
};

// KMQ51 edge-lit OLED panel.
constexpr TActionSection KMQ51Sections[] = {
    {chHub, AllBuilds, ModuleHub, 11},
    {chHub, AllBuilds, Lighting, 183},
    {chHub, AllBuilds, Screensaver, 67},
    {chHub, AllBuilds, PageLock, 70},
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
};

// KMQ52 edge-lit panel with motion sensor.
constexpr TActionSection KMQ52Sections[] = {
    {chHub, AllBuilds, ModuleHub, 11},
    {chHub, AllBuilds, Lighting, 183},
    {chHub, AllBuilds, AbsenceTimer, 69},
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chPirSensor, AllBuilds, LockAndProgramSteps, 73},
    {chPirSensor, AllBuilds, MotionDisable, 83},
};

// Generation-20 glass panels KMQ30-20 and KMQ33-20.
constexpr TActionSection KMQ30_20Sections[] = {
    {chHub, AllBuilds, ModuleHub, 11},
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
};

// KMQ42-20 glass panel with motion sensor.
constexpr TActionSection KMQ42_20Sections[] = {
    {chHub, AllBuilds, ModuleHub, 11},
    {chPushButton, AllBuilds, MonitorStatus},
    {chPushButton, AllBuilds, LockAndProgramSteps, 1},
    {chPirSensor, AllBuilds, LockAndProgramSteps, 73},
    {chPirSensor, AllBuilds, MotionDisable, 83},
};

constexpr TModuleActions PanelsTable[] = {
    {TModuleType::KMQ30, KMQ30Sections},
    {TModuleType::KMQ38, KMQ38Sections},
    {TModuleType::KMQ42, KMQ42Sections},
    {TModuleType::KMQ48, KMQ48Sections, EdgeLitThermostatAndOutput},
    {TModuleType::KMQ51, KMQ51Sections, EdgeLitThermostatAndOutput},
    {TModuleType::KMQ52, KMQ52Sections, EdgeLitThermostatAndOutput},
    {TModuleType::KMQ30_20, KMQ30_20Sections, EdgeLitThermostatAndOutput},
    {TModuleType::KMQ33_20, KMQ30_20Sections, EdgeLitThermostatAndOutput},
    {TModuleType::KMQ42_20, KMQ42_20Sections, EdgeLitThermostatAndOutput},
};

} // namespace

std::span<const TModuleActions> PanelModules()
{
    return PanelsTable;
}

} // namespace Quorix::ActionContent
