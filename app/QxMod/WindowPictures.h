#pragma once

#include <QIcon>
#include <QPixmap>

namespace Quorix {

// A picture that one window shows and no image list shares: a file of the window's folder in
// resources/icons, drawn at the size the window places it.
struct TWindowPicture
{
    const char* Folder;
    const char* Name;
    int Width;
    int Height;
};

namespace WindowPicture {

// The infrared receiver's entries that press the module's own sensors.
inline constexpr TWindowPicture IrFixedEntry{"infrared", "fixed-entry", 16, 16};
// The timer steps of the push-button module with display: a button the step presses, whose timers
// are enabled or disabled; a step that never runs.
inline constexpr TWindowPicture TimersEnabled{"timer-steps", "timers-enabled", 16, 16};
inline constexpr TWindowPicture TimersDisabled{"timer-steps", "timers-disabled", 16, 16};
inline constexpr TWindowPicture InactiveTimerStep{"timer-steps", "inactive-step", 16, 16};
// The RF remotes: the two kinds the learn wizard offers, the arrow to the channels they drive, and
// the small remote of a transmitter row.
inline constexpr TWindowPicture TwoButtonRemote{"rf-remotes", "remote-2-buttons", 64, 112};
inline constexpr TWindowPicture FourButtonRemote{"rf-remotes", "remote-4-buttons", 64, 112};
inline constexpr TWindowPicture RemoteArrow{"rf-remotes", "arrow", 48, 24};
inline constexpr TWindowPicture Transmitter{"rf-remotes", "remote", 16, 16};
// Button 4 of the glass panel with motion sensor cycling the thermostat modes.
inline constexpr TWindowPicture ModeCycleButton{"glass-motion-panel", "mode-cycle", 240, 100};
// The outputs of the LED dimmer in each mode.
inline constexpr TWindowPicture LedFourDimmers{"led-dimmer", "mode-dimmers", 142, 40};
inline constexpr TWindowPicture LedRgbAndDimmer{"led-dimmer", "mode-rgb", 142, 40};
inline constexpr TWindowPicture LedRgbw{"led-dimmer", "mode-rgbw", 142, 40};

// The weather station's status: temperature, illuminance, wind and rain.
inline constexpr TWindowPicture WeatherTemperature{"weather-station", "temperature", 32, 32};
inline constexpr TWindowPicture WeatherSun{"weather-station", "sun", 32, 32};
inline constexpr TWindowPicture WeatherWind{"weather-station", "wind", 32, 32};
inline constexpr TWindowPicture WeatherRain{"weather-station", "rain", 32, 32};
// The keypad beside each panel of its code generator.
inline constexpr TWindowPicture Keypad{"keypad", "keypad", 96, 144};
// The dimmer presets: a level picture per quarter (percentage div 25), and the generator's kinds.
inline constexpr TWindowPicture PresetLevels[] = {{"dimmer-presets", "level-0", 16, 16},
                                                  {"dimmer-presets", "level-25", 16, 16},
                                                  {"dimmer-presets", "level-50", 16, 16},
                                                  {"dimmer-presets", "level-75", 16, 16},
                                                  {"dimmer-presets", "level-100", 16, 16}};
inline constexpr TWindowPicture RisingPresets{"dimmer-presets", "rising", 64, 40};
inline constexpr TWindowPicture DroppingPresets{"dimmer-presets", "dropping", 64, 40};
inline constexpr TWindowPicture TogglePresets{"dimmer-presets", "toggle", 64, 40};
// A feedback LED or backlight, on and off, in the lists and headers of the LED and backlight pages.
inline constexpr TWindowPicture LedOn{"leds", "led-on", 16, 16};
inline constexpr TWindowPicture LedOff{"leds", "led-off", 16, 16};

inline constexpr TWindowPicture All[] = {
    IrFixedEntry,    TimersEnabled,  TimersDisabled,  InactiveTimerStep,  TwoButtonRemote, FourButtonRemote,
    RemoteArrow,     Transmitter,    ModeCycleButton, LedFourDimmers,     LedRgbAndDimmer, LedRgbw,
    WeatherTemperature, WeatherSun,  WeatherWind,     WeatherRain,        Keypad,          PresetLevels[0],
    PresetLevels[1], PresetLevels[2], PresetLevels[3], PresetLevels[4], RisingPresets, DroppingPresets,
    TogglePresets,   LedOn,           LedOff};

} // namespace WindowPicture

// The picture; null when its file is missing.
QIcon WindowIcon(const TWindowPicture& picture);
// Drawn at its size.
QPixmap WindowPixmap(const TWindowPicture& picture);

} // namespace Quorix
