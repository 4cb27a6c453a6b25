#pragma once

// The positions of the named pictures in the lists of TModResource. A list's pictures are the files
// of its folder in resources/icons, by the number that starts the file name; the rest of the name
// is the picture's name ("01-gpo_left.svg" is "gpo_left" at position 1).
namespace Quorix::SharedPicture {

// imgGPO (folder oled-glass-panel): the glass panel with a display, 215 x 215.
constexpr int GlassPanelOled = 0; // "glasspaneloled"
// imgGPOArrows (oled-arrows), 7 x 7.
constexpr int GpoDown = 0;  // "gpo_down"
constexpr int GpoLeft = 1;  // "gpo_left"
constexpr int GpoRight = 2; // "gpo_right"
// imgThermometers (thermometers), 85 x 165.
constexpr int ThermometerHeat = 0; // "therm_heat"
constexpr int ThermometerCool = 1; // "therm_cool"
// ilNormallyOpenClosed (contacts), 89 x 32.
constexpr int NormallyOpen = 0;   // "no"
constexpr int NormallyClosed = 1; // "nc"
// ilSunriseSunsetClock (solar-clock), 48 x 48.
constexpr int SunriseSunset = 0; // "sunrise_sunset"
constexpr int Sunrise = 1;       // "sunrise"
constexpr int Sunset = 2;        // "sunset"
// imgWarning (warning), 24 x 24.
constexpr int Warning = 0; // "warning"
// imgOledModules (oled-modules), 250 x 250: the edge-lit and the glass panel with a display.
constexpr int EdgeLitOledModule = 0;    // "zad-20"
constexpr int GlassPanelOledModule = 1; // "gpo-20"
// ilSettingsImages (settings), 64 x 64: the pages of the project information window.
constexpr int ProjectGeneral = 0;    // "general"
constexpr int ProjectInstaller = 1;  // "installer"
constexpr int ProjectCustomer = 2;   // "customer"
constexpr int ProjectConnection = 3; // "connection"
// imlActionCategory (action-categories), 16 x 16: the nodes of the action tree.
constexpr int ActionCategory = 0;  // "category"
constexpr int MostUsedActions = 1; // "most-used"
// The category list of the add-module dialog (module-categories), 24 x 24; the selected row shows
// the second.
constexpr int ModuleCategory = 0;         // "category"
constexpr int SelectedModuleCategory = 1; // "category-selected"

} // namespace Quorix::SharedPicture

// imgQuickbar: the pictures of the page quick bars, drawn with the main window's commands
// (resources/icons/commands), at these positions.
namespace Quorix::QuickbarPicture {

constexpr int Add = 0;
constexpr int Edit = 1;
constexpr int Delete = 2;
constexpr int Clear = 3;
constexpr int Reset = 4;
constexpr int ResetAll = 5;
constexpr int ExpandAll = 6;
constexpr int CollapseAll = 7;
constexpr int ShowSelected = 8;
constexpr int Rename = 9;
constexpr int Consumption = 10;
// The file names, by position.
inline constexpr const char* Files[] = {"add",           "edit",       "delete",       "clear",
                                        "reset",         "reset-all",  "expand-all",   "collapse-all",
                                        "show-selected", "rename",     "power-consumption"};

} // namespace Quorix::QuickbarPicture
