#pragma once

#include <QIcon>
#include <QPixmap>

namespace Quorix {

// A picture that windows place by name and no image list holds: a file of its folder in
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
// Reading a module's memory and writing it, wherever a read or a write is shown: the arrow leaves
// the module's memory for a read and enters it for a write.
inline constexpr TWindowPicture ReadFromModule{"read-write", "read", 32, 32};
inline constexpr TWindowPicture WriteToModule{"read-write", "write", 32, 32};
// The shared warning and information marks, for windows that are handed no image lists.
inline constexpr TWindowPicture Warning{"warning", "00-warning", 24, 24};
inline constexpr TWindowPicture Information{"options", "51-information", 16, 16};
// Small marks: a tick (done, shown), the ascending sort key, a frame received and sent, and
// showing a hidden text.
inline constexpr TWindowPicture Tick{"marks", "tick", 16, 16};
inline constexpr TWindowPicture SortAscending{"marks", "sort-ascending", 16, 16};
inline constexpr TWindowPicture Received{"marks", "received", 16, 16};
inline constexpr TWindowPicture Sent{"marks", "sent", 16, 16};
inline constexpr TWindowPicture Reveal{"marks", "reveal", 16, 16};
// Tool bar commands that look like the main window's commands of the same kind.
inline constexpr TWindowPicture CommandAdd{"commands", "add", 16, 16};
inline constexpr TWindowPicture CommandEdit{"commands", "edit", 16, 16};
inline constexpr TWindowPicture CommandDelete{"commands", "delete", 16, 16};
inline constexpr TWindowPicture CommandClear{"commands", "clear", 16, 16};
inline constexpr TWindowPicture CommandSave{"commands", "save-project", 16, 16};
inline constexpr TWindowPicture CommandOpen{"commands", "open-project", 16, 16};
// The packet log's own commands.
inline constexpr TWindowPicture LogPause{"packet-log", "pause", 16, 16};
inline constexpr TWindowPicture LogResume{"packet-log", "resume", 16, 16};
inline constexpr TWindowPicture LogNew{"packet-log", "new", 16, 16};
inline constexpr TWindowPicture LogUse{"packet-log", "use", 16, 16};
inline constexpr TWindowPicture LogResend{"packet-log", "resend", 16, 16};
inline constexpr TWindowPicture LogsFolder{"packet-log", "logs", 16, 16};
// The measured temperature beside a sensor's reading (the heating window's "Current").
inline constexpr TWindowPicture MeasuredTemperature{"heating", "measured-temperature", 16, 16};

inline constexpr TWindowPicture All[] = {
    IrFixedEntry,    TimersEnabled,  TimersDisabled,  InactiveTimerStep,  TwoButtonRemote, FourButtonRemote,
    RemoteArrow,     Transmitter,    ModeCycleButton, LedFourDimmers,     LedRgbAndDimmer, LedRgbw,
    WeatherTemperature, WeatherSun,  WeatherWind,     WeatherRain,        Keypad,          PresetLevels[0],
    PresetLevels[1], PresetLevels[2], PresetLevels[3], PresetLevels[4], RisingPresets, DroppingPresets,
    TogglePresets,   LedOn,           LedOff,          MeasuredTemperature,
    ReadFromModule,  WriteToModule,   Warning,         Information,     Tick,            SortAscending,
    Received,        Sent,            Reveal,          CommandAdd,      CommandEdit,     CommandDelete,
    CommandClear,    CommandSave,     CommandOpen,     LogPause,        LogResume,       LogNew,
    LogUse,          LogResend,       LogsFolder};

} // namespace WindowPicture

// The picture; null when its file is missing.
QIcon WindowIcon(const TWindowPicture& picture);
// Drawn at its size.
QPixmap WindowPixmap(const TWindowPicture& picture);

} // namespace Quorix
