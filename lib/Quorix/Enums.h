#pragma once

#include "Quorix/Set.h"

#include <cstdint>

namespace Quorix {

// The module model; the ordinal is the module-type code a module reports on the bus.
enum class TModuleType : uint8_t {
    UNUSED = 0, KMQ01 = 1, KMQ02 = 2, KMQ03 = 3, KMQ04_20 = 4, KMQ05 = 5, KMQ06_20 = 6, KMQ07 = 7,
    KMQ08 = 8, KMQ09 = 9, KMQ10 = 10, KMQ11 = 11, KMQ12 = 12, KMQ13_20 = 13, KMQ14 = 14, KMQ15 = 15,
    KMQ16 = 16, KMQ17 = 17, KMQ18 = 18, KMQ19 = 19, VOR20 = 20, VIZ21 = 21, KMQ22 = 22, KMQ23 = 23,
    KMQ24 = 24, KMQ25 = 25, KMQ26 = 26, KMQ27 = 27, KMQ28 = 28, KMQ29 = 29, KMQ30 = 30, KMQ31 = 31,
    KMQ32 = 32, KMQ33 = 33, KMQ34 = 34, KMQ35_10 = 35, KMQ36_20 = 36, KMQ37 = 37, KMQ16_20 = 38, KMQ17_20 = 39,
    KMQ38 = 40, KMQ39 = 41, KMQ40 = 42, KMQ41 = 43, KMQ35 = 44, KMQ42 = 45, KMQ43 = 46, KMQ44 = 47,
    kmQ45 = 48, kmMETEO = 49, KMQ46 = 50, KMQ47 = 51, KMQ48 = 52, KMQ49 = 53, KMQ50 = 54, KMQ51 = 55,
    KMQ52 = 56, KMQ53 = 57, KMQ30_2 = 58, KMQ31_2 = 59, KMQ32_2 = 60, KMQ38_2 = 61, KMQ42_2 = 62, KMQ54 = 63,
    KMQ55 = 64, KMQ13 = 65, KMKP = 66, KMIN = 67, KMQ56 = 68, KMDALI = 69, KMQ41_2 = 70, KMQ57 = 71,
    KMQ16_10 = 72, KMQ17_10 = 73, KMQ29_10 = 74, KMQ58_20 = 75, KMQ59_20 = 76, KMPIR_20 = 77, KMQ60_20 = 78, KMQ48_20 = 79,
    KMQ49_20 = 80, KMQ50_20 = 81, KMQ51_20 = 82, KMQ61_20 = 83, KMQ30_20 = 84, KMQ31_20 = 85, KMQ32_20 = 86, KMQ33_20 = 87,
    KMQ62_20 = 88, KMQ35_20 = 89, KMDALI_20 = 90, KMQ53_20 = 91, KMQ63_20 = 92, KMQ64_20 = 93, KMQ65_20 = 94, KMQ42_20 = 95,
    KMQ53_21 = 96, KMQ29_20 = 97,
};
constexpr int ModuleTypeCount = 98;

// The kind of a channel.
enum class TChannelType : uint8_t {
    chPushButton = 0,
    chSensor = 1,
    chRelay = 2,
    chBlind = 3,
    chDimmer = 4,
    chHub = 5,
    chReceiver = 6,
    chBlindV2 = 7,
    chPirSensor = 8,
    chAlarmOutput = 9,
    chMeteoSensorTemperature = 10,
    chMeteoSensorRain = 11,
    chMeteoSensorIlluminance = 12,
    chMeteoSensorWind = 13,
    chAnalogIn = 14,
    chAnalogOut = 15,
    chQ47Generic = 16,
    chOpenCollector = 17,
    chDALIChannel = 18,
    chPulseCounter = 19,
    chPulseCounterAlarmOutput = 20,
    chRGBDimmer = 21,
    chRGBWDimmer = 22,
};
constexpr int ChannelTypeCount = 23;
using TChannelTypes = TSet<TChannelType, 32>;

// Whether a channel receives actions (subject) or sends them (initiator).
enum class TActionType : uint8_t { atSubject = 0, atInitiator = 1 };
using TActionTypes = TSet<TActionType, 8>;

// The program mode of a blind channel.
enum class TBlindMode : uint8_t { amDisabled = 0, amOne = 1, amTwo = 2, amThree = 3 };

enum class TModuleCategory : uint8_t {
    mcRelays = 0,
    mcDimmers = 1,
    mcBlinds = 2,
    mcInputs = 3,
    mcHeating = 4,
    mcSensors = 5,
    mcConfiguration = 6,
};
using TModuleCategories = TSet<TModuleCategory, 8>;

// The kind of channel a program step acts on; it selects the list of program-step actions.
enum class TProgramStepActionType : uint8_t {
    psatInput = 0,
    psatUnlockLock = 1,
    psatThermostat = 2,
    psatAnalogSensor = 3,
    psatQ42_Sensor = 4,
    psatQ42_PB = 5,
    psatOpenCollector = 6,
    psatQ52_PIR = 7,
    psatQ52_OpenCollector = 8,
    psatExtendedThermostat = 9,
    psatRelays = 10,
    psatBlinds = 11,
};
constexpr int ProgramStepActionTypeCount = 12;

// A day of the week, Monday first, as module clocks count them.
enum class TWeekday : uint8_t {
    wdMonday = 0,
    wdTuesday = 1,
    wdWednesday = 2,
    wdThursday = 3,
    wdFriday = 4,
    wdSaturday = 5,
    wdSunday = 6,
};

// The time a push button, input or receiver needs to react; rtDisabled turns it off.
enum class TResponseTime : uint8_t { rt65ms = 0, rt500ms = 1, rt1s = 2, rt2s = 3, rt3s = 4, rtDisabled = 5 };

// Program steps.
enum class TRecurrence : uint8_t { rcOnce = 0, rcWeekly = 1, rcMonthly = 2 };
enum class TWeeklyRecurrence : uint8_t {
    wrMonday = 0,
    wrTuesday = 1,
    wrWednesday = 2,
    wrThursday = 3,
    wrFriday = 4,
    wrSaturday = 5,
    wrSunday = 6,
    wrWeekend = 7,
    wrWorkingDay = 8,
    wrEveryDayExceptSunday = 9,
    wrEveryDay = 10,
};
// mrJanuary to mrDecember are 0 to 11.
enum class TMonthlyRecurrence : uint8_t {
    mrJanuary = 0,
    mrFebruary = 1,
    mrMarch = 2,
    mrApril = 3,
    mrMay = 4,
    mrJune = 5,
    mrJuly = 6,
    mrAugust = 7,
    mrSeptember = 8,
    mrOctober = 9,
    mrNovember = 10,
    mrDecember = 11,
    mrEveryMonth = 12,
};
// What the time of a program step is measured from.
enum class TTimeBase : uint8_t {
    tbFixedTime = 0,
    tbWakeUpTime1 = 1,
    tbBedTime1 = 2,
    tbWakeUpTime2 = 3,
    tbBedTime2 = 4,
    tbSunrise = 5,
    tbSunset = 6,
};
enum class TProgram : uint8_t { prgNone = 0, prgSummer = 1, prgWinter = 2, prgHoliday = 3 };
enum class TProgramStepTypeName : uint8_t {
    pstnInput = 0,
    pstnSensor = 1,
    pstnThermostat = 2,
    pstnOutput = 3,
    pstnAlarms = 4,
    pstnRelays = 5,
    pstnBlinds = 6,
};
enum class TProgramStepTimeMode : uint8_t { tmAbsolute = 0, tmWakeUpTime = 1, tmBedTime = 2 };
enum class TSensorMode : uint8_t { smSafe = 0, smNight = 1, smDay = 2, smComfort = 3 };
using TWeekdays = TSet<TWeekday, 8>;

// Whether a logged frame was received or sent.
// The language of the user interface.
enum class TProgramLanguage : uint8_t { langEnglish = 0, langDutch = 1, langFrench = 2 };

enum class TPacketDirection : uint8_t { pIn = 0, pOut = 1 };

// What a DALI gateway knows of a device address: the DALI device types 0 to 9, then what the
// gateway found on the address when it looked.
enum class TDaliDeviceType : uint8_t {
    dtFluorescentLamp = 0,
    dtEmergencyLamp = 1,
    dtDischargeLamp = 2,
    dtLowVoltageLamp = 3,
    dtDimmer = 4,
    dtConversionToDC = 5,
    dtLedModule = 6,
    dtRelay = 7,
    dtColorControl = 8,
    dtSequencer = 9,
    dtAddressConflict = 10,
    dtPresent = 11,
    dtAbsent = 12,
};

// The order in which a bus scan visits its addresses.
enum class TScanPattern : uint8_t { spNormal = 0, spSmart = 1, spMiddleHeavy = 2, spReverse = 3 };

// The override state of a relay or variable-dimmer output.
enum class TChannelState : uint8_t { csNormal = 0, csInhibited = 1, csForcedOn = 2, csDisabled = 3 };
// The state of a button, input or alarm output as its module reported it.
enum class TPushButtonStatus : uint8_t { bsReleased = 0, bsPressed = 1, bsLongPressed = 2 };
// How a button's LED follows its state.
enum class TFeedbackMode : uint8_t { pfNormal = 0, pfMonitoring = 1 };
// The blink speeds a button's LED may use.
enum class TFeedbackType : uint8_t { pftNormal = 0, pftSlow = 1, pftFast = 2 };
using TFeedbackTypes = TSet<TFeedbackType, 3>;
// A button acts alone, as one of a pair, or for a range of channels.
enum class TPushButtonMode : uint8_t { pbmSingle = 0, pbmDual = 1, pbmMulti = 2 };
using TPushbuttonModes = TSet<TPushButtonMode, 3>;
// Long-press settings of push-button modules.
enum class TLongPressedTime : uint8_t { lpr1s = 0, lpr2s = 1, lpr3s = 2 };
enum class TLongPressedDelay : uint8_t { lpd1s = 0, lpd2s = 1 };

// Temperature sensors and thermostats: how the thermostat runs, and whether it heats or cools.
enum class TSensorOperationMode : uint8_t { soRun = 0, soManual = 1, soSleepTimer = 2, soLocked = 3 };
enum class TSensorDisposition : uint8_t { sdHeater = 0, sdCooler = 1 };

// Dimmers, LED PWM, DALI gateway and blinds.
// The override state of a generation-20 dim or colour channel.
enum class TDimmerStatus : uint8_t { dsNone = 0, dsInhibited = 1, dsForcedOn = 2, dsForcedOff = 3, dsChannelError = 4 };
enum class TDimCurve : uint8_t { dcLinear = 0, dcLog = 1 };
enum class TDimSpeed : uint8_t { dsSlow = 0, dsFast = 1 };
enum class TBlindStatus : uint8_t { blHalt = 0, blUp = 1, blDown = 2 };
enum class TBlindStatusExt : uint8_t {
    bseNormal = 0,
    bseInhibited = 1,
    bseInhibitDown = 2,
    bseInhibitUp = 3,
    bseForcedDown = 4,
    bseForcedUp = 5,
    bseLocked = 6,
};
enum class TBlindForceStatus : uint8_t { bfsNone = 0, bfsForceDown = 1, bfsForceUp = 2 };
enum class TBlindInhibitStatus : uint8_t { bisNone = 0, bisInhibitDown = 1, bisInhibitUp = 2 };
// What a channel of a DALI gateway stands for.
enum class TDaliType : uint8_t { dtDevice = 0, dtGroup = 1, dtBroadcast = 2 };

} // namespace Quorix
