/*
 * Gives names to positions in the options list, which the picture rules return as plain numbers.
 * LoadImageList takes each position from the number that starts a file name, so a constant and its
 * file have to change together. The values follow no scheme that code could calculate with, so
 * related pictures are named one by one.
 */
#pragma once

// The pictures of the options list (TModResource::ilOptions), by position. Status icons, program
// steps and overlays name them; the positions are fixed, so stored and painted lists agree.
namespace Quorix::OptionIcon {

constexpr int ProgramSteps = 0;
constexpr int Alarm1Off = 1;
constexpr int Alarm2Off = 2;
constexpr int SunriseOn = 3;
constexpr int SunsetOn = 4;
constexpr int TemperatureProgramSteps = 5;
constexpr int ActionsAsInitiator = 6;
constexpr int ChannelProgramStepsOff = 7;
constexpr int Locked = 8;
constexpr int NoActiveProgram = 9;
constexpr int SummerProgram = 10;
constexpr int WinterProgram = 11;
constexpr int HolidayProgram = 12;
constexpr int SunriseAndSunsetOn = 13;
constexpr int BothAlarmsOff = 14;
constexpr int Remark = 15;
constexpr int Terminator = 16;
constexpr int Inverted = 17;
constexpr int OneButtonMode = 18;
constexpr int TestMode = 19;
constexpr int Mode1 = 20;
constexpr int Mode2 = 21;
constexpr int Mode3 = 22;
constexpr int ActionsAsSubject = 23;
constexpr int ActionsBothWays = 24;
constexpr int ModuleLevelActions = 25;
// The pictures for alarms that are on lie apart from the off ones at 1 and 2. Program steps for
// wake-up and bed times use this pair.
constexpr int Alarm1On = 26;
constexpr int Alarm2On = 27;
constexpr int BothAlarmsOn = 28;
constexpr int SunriseOff = 29;
constexpr int SunsetOff = 30;
constexpr int SunriseAndSunsetOff = 31;
constexpr int AnalogComfortMode = 32;
constexpr int HeaterComfort = 33;
constexpr int HeaterDay = 34;
constexpr int HeaterNight = 35;
constexpr int HeaterSafe = 36;
// The cooler pictures run in another order than the heater ones: HeaterComfort plus 4 is 37, which
// is CoolerNight, not CoolerComfort.
constexpr int CoolerNight = 37;
constexpr int CoolerDay = 38;
constexpr int CoolerComfort = 39;
constexpr int CoolerSafe = 40;
constexpr int FixedTerminator = 41;
constexpr int ColorsInhibited = 42;
constexpr int DualButton = 43;
constexpr int MultiButton = 44;
constexpr int Counter = 45;
constexpr int FeedbackMonitoring = 46;
constexpr int CoveredButton = 47;
constexpr int DaliConfiguration = 48;
// Number 49 has no name here; the loader fills a position without a file, so 50 stays in place
// either way.
constexpr int HiddenCounter = 50;
// The same mark on a sensor that a display panel does not show.
constexpr int HiddenSensor = HiddenCounter;
constexpr int Information = 51;
constexpr int AddressProblem = 52;
constexpr int ImportantUpdate = 53;
constexpr int NewerProgramRequired = 54;
constexpr int InBootloader = 55;
constexpr int NotDetected = 56;
constexpr int VirtualModule = 57;
constexpr int ResponseTime1s = 58;
constexpr int ResponseTime2s = 59;
constexpr int ResponseTime3s = 60;
constexpr int ResponseTimeDisabled = 61;
constexpr int WriteProtected = 62;
constexpr int BuildNotSupported = 63;
constexpr int DaliAddressConflict = 64;
// Stands apart from the longer times at 58 to 60, so a switch maps the times instead of an offset.
constexpr int ResponseTime500ms = 65;

} // namespace Quorix::OptionIcon
