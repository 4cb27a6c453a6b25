#include "Quorix/Actions/Content/Content.h"

namespace Quorix::ActionContent {

namespace {

using enum TChannelType;

// DALI gateway: the second byte (or the channel part of 30) selects the DALI channel.
constexpr TActionRow DaliChannel[] = {
    {0, 101, {30, 31}, OnRelease},   // On
    {1, 102, {31, 32}, OnRelease},   // Off
    {2, 103, {30, 31}, OnRelease},   // Toggle
    {3, 104, {30, 31}},              // Momentary (follow)
    {4, 201, {31, 32}},              // Dim up/down
    {5, 202, {31, 32}},              // Dim at long press, toggle at short press
    {6, 203, {31, 32}},              // Dim at long press, memory or off at short press
    {7, 204, {31, 32}, OnRelease},   // Dim up
    {8, 205, {31, 32}},              // Dim up at long press, on at short press
    {9, 207, {31, 32}, OnRelease},   // Dim down
    {10, 208, {31, 32}},             // Dim down at long press, off at short press
    {11, 209, {33, 32}, OnRelease},  // Dim to set percent
    {12, 405, {3, 32}, OnRelease},   // Start/stop timer
    {13, 407, {3, 32}, OnRelease},   // Non-restartable timer
    {14, 410, {3, 32}, OnRelease},   // Restartable timer
    {15, 501, {5, 32}, OnRelease},   // Start/stop delayed on
    {16, 502, {5, 32}, OnRelease},   // Restartable delayed on
    {17, 503, {5, 32}, OnRelease},   // Non-restartable delayed on
    {18, 506, {5, 32}},              // Momentary (follow) with on delay
    {19, 509, {29, 32}, OnRelease},  // Restartable delayed off
    {20, 2001, {5, 32}},             // Momentary with on delay with fade
    {21, 2002, {5, 32}, OnRelease},  // Restartable delayed on with fade
    {22, 2003, {5, 32}, OnRelease},  // Non-restartable delayed on with fade
    {23, 2004, {5, 32}, OnRelease},  // Start/stop delayed on with fade
    {24, 2005, {29, 32}, OnRelease}, // Restartable delayed off with fade
    {25, 2006, {29, 32}, OnRelease}, // Non-restartable delayed off with fade
    {26, 2007, {29, 32}, OnRelease}, // Start/stop delayed off with fade
    {27, 2008, {3, 32}, OnRelease},  // Restartable timer with fade out
    {28, 2009, {3, 32}, OnRelease},  // Restartable timer with fade up
    {29, 2010, {3, 32}, OnRelease},  // Restartable timer with fade
    {30, 2011, {3, 32}, OnRelease},  // Non-restartable with fade out
    {31, 2012, {3, 32}, OnRelease},  // Non-restartable timer with fade up
    {32, 2013, {3, 32}, OnRelease},  // Non-restartable timer with fade
    {33, 2014, {3, 32}, OnRelease},  // Start/stop timer with fade out
    {34, 2015, {3, 32}, OnRelease},  // Start/stop timer with fade up
    {35, 2016, {3, 32}, OnRelease},  // Start/stop timer with fade
    {36, 2017, {44, 32}, OnRelease}, // Dim up only if subject was off with fade
    {37, 2018, {31, 32}},            // Dim up at long press, on at short press, with fade out
    {38, 2019, {31, 32}},            // Dim up at long press, on at short press, with fade up
    {39, 2020, {31, 32}},            // Dim up at long press, on at short press, with fade
    {40, 2021, {31, 32}, OnRelease}, // Dim down with fade out
    {41, 2022, {31, 32}},            // Dim down at long press, off at short press, with fade out
    {42, 2023, {31, 32}},            // Dim down to minimum at long press, minimum at short press
    {43, 2024, {31, 32}},            // Dim down to minimum at long press, minimum at short press, with fade out
    {44, 2025, {31, 32}},            // Dim up/down with fade
    {45, 2026, {31, 32}},            // Dim at long press, toggle at short, with fade out
    {46, 2027, {31, 32}},            // Dim at long press, toggle at short, with fade up
    {47, 2028, {31, 32}},            // Dim at long press, toggle at short, with fade
    {48, 2029, {31, 32}},            // Dim to minimum/maximum at long press, toggle at short
    {49, 2030, {31, 32}},            // Dim to minimum/maximum at long press, toggle at short, with fade out
    {50, 2031, {31, 32}},            // Dim to minimum/maximum at long press, toggle at short, with fade up
    {51, 2032, {31, 32}},            // Dim to minimum/maximum at long press, toggle at short, with fade
    {52, 2201, {31, 32}, OnRelease}, // Goto scene 0
    {53, 2202, {31, 32}, OnRelease}, // Goto scene 1
    {54, 2203, {31, 32}, OnRelease}, // Goto scene 2
    {55, 2204, {31, 32}, OnRelease}, // Goto scene 3
    {56, 2205, {31, 32}, OnRelease}, // Goto scene 4
    {57, 2206, {31, 32}, OnRelease}, // Goto scene 5
    {58, 2207, {31, 32}, OnRelease}, // Goto scene 6
    {59, 2208, {31, 32}, OnRelease}, // Goto scene 7
    {60, 2209, {31, 32}, OnRelease}, // Goto scene 8
    {61, 2210, {31, 32}, OnRelease}, // Goto scene 9
    {62, 2211, {31, 32}, OnRelease}, // Goto scene 10
    {63, 2212, {31, 32}, OnRelease}, // Goto scene 11
    {64, 2213, {31, 32}, OnRelease}, // Goto scene 12
    {65, 2214, {31, 32}, OnRelease}, // Goto scene 13
    {66, 2215, {31, 32}, OnRelease}, // Goto scene 14
    {67, 2216, {31, 32}, OnRelease}, // Goto scene 15
    {68, 2217, {31, 32}, OnRelease}, // Goto scene 16
    {69, 2218, {31, 32}, OnRelease}, // Goto scene 17
    {70, 2219, {31, 32}, OnRelease}, // Goto scene 18
    {71, 2220, {31, 32}, OnRelease}, // Goto scene 19
    {72, 2221, {31, 32}, OnRelease}, // Goto scene 20
    {73, 2222, {31, 32}, OnRelease}, // Goto scene 21
    {74, 2223, {31, 32}, OnRelease}, // Goto scene 22
    {75, 2224, {31, 32}, OnRelease}, // Goto scene 23
    {76, 2225, {31, 32}, OnRelease}, // Goto scene 24
    {77, 2226, {31, 32}, OnRelease}, // Goto scene 25
    {78, 2227, {31, 32}, OnRelease}, // Goto scene 26
    {79, 2228, {31, 32}, OnRelease}, // Goto scene 27
    {80, 2229, {31, 32}, OnRelease}, // Goto scene 28
    {81, 2230, {31, 32}, OnRelease}, // Goto scene 29
    {82, 2231, {31, 32}, OnRelease}, // Goto scene 30
    {83, 2232, {31, 32}, OnRelease}, // Goto scene 31
};

// KMDALI gateway.
constexpr TActionSection KMDALISections[] = {
    {chDALIChannel, AllBuilds, DaliChannel},
};

constexpr TModuleActions DaliTable[] = {
    {TModuleType::KMDALI, KMDALISections},
};

} // namespace

std::span<const TModuleActions> DaliModules()
{
    return DaliTable;
}

} // namespace Quorix::ActionContent
