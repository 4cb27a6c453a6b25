/*
 * Gives a module type its one-line description through a single switch that returns straight from
 * the matching case, with no table or state to keep in step. Several types share the same wording,
 * so the text says what kind of device it is but cannot be used to find the type again. The texts
 * go through Tr at the moment of the call, under one common context, and a type without a case
 * yields an empty string.
 */
#include "forms/tools/ModuleTypeDescriptions.h"

#include "Quorix/Translate.h"

namespace Quorix {

QString ModuleTypeDescription(TModuleType type)
{
    using T = TModuleType;
    // Cases are matched by enumerator, so their order has no effect and a new type can go
    // anywhere; two cases with the same value would not compile.
    switch (type) {
    case T::KMQ01: return Tr("QxAddModule", "Push-button interface, 8 channels");
    case T::KMQ02: return Tr("QxAddModule", "Relay module, 1 relay");
    case T::KMQ03: return Tr("QxAddModule", "Blind module, 1 blind");
    case T::KMQ04_20: return Tr("QxAddModule", "Power-supply manager with alarms");
    case T::KMQ05: return Tr("QxAddModule", "Input module, 6 inputs");
    case T::KMQ06_20: return Tr("QxAddModule", "LED controller, 4 PWM outputs (RGB, RGBW)");
    case T::KMQ07: return Tr("QxAddModule", "Dimmer module, 1 channel");
    // KMQ08, KMQ16, KMQ17, KMQ16_10 and KMQ17_10 return the same text, but KMQ16_20 and KMQ17_20
    // add 4 virtual relays: a suffix can change the answer, so suffixed types need their own case.
    case T::KMQ08: return Tr("QxAddModule", "Relay module, 4 relays");
    case T::KMQ09: return Tr("QxAddModule", "Blind module, 2 blinds");
    case T::KMQ10: return Tr("QxAddModule", "Infrared receiver, 8 channels");
    case T::KMQ11: return Tr("QxAddModule", "Push-button module with LCD text display");
    case T::KMQ12: return Tr("QxAddModule", "Temperature sensor and room thermostat");
    case T::KMQ13: return Tr("QxAddModule", "Relay module, 1 relay and 1 input");
    case T::KMQ14: return Tr("QxAddModule", "Thermostat controller with display and clock");
    case T::KMQ15: return Tr("QxAddModule", "LED dimmer, 1 channel");
    case T::KMQ16: return Tr("QxAddModule", "Relay module, 4 relays");
    case T::KMQ17: return Tr("QxAddModule", "Relay module, 4 relays");
    case T::KMQ18: return Tr("QxAddModule", "Dimmer module, 4 channels");
    case T::KMQ19: return Tr("QxAddModule", "Push-button panel with LCD, 32 buttons");
    // VOR20, VIZ21 and KMQ44 repeat the text of KMQ07. The cases are written out separately, so
    // rewording one leaves the others as they are.
    case T::VOR20: return Tr("QxAddModule", "Dimmer module, 1 channel");
    case T::VIZ21: return Tr("QxAddModule", "Dimmer module, 1 channel");
    case T::KMQ22: return Tr("QxAddModule", "Push-button module, 8 buttons");
    // KMQ23 and KMQ24 are easily swapped: 6 + 2 virtual here, 2 + 6 virtual in the next case.
    // KMQ59_20 repeats the wording of KMQ23.
    case T::KMQ23: return Tr("QxAddModule", "Push-button module, 6 + 2 virtual buttons");
    case T::KMQ24: return Tr("QxAddModule", "Push-button module, 2 + 6 virtual buttons");
    case T::KMQ26: return Tr("QxAddModule", "RF receiver, 4 channels");
    case T::KMQ27: return Tr("QxAddModule", "Relay module, 1 relay and 4 virtual relays");
    case T::KMQ28: return Tr("QxAddModule", "Blind module, 1 blind");
    case T::KMQ29: return Tr("QxAddModule", "Blind module, 2 blinds");
    // KMQ30, KMQ31 and KMQ32 and their _2 types name a thermostat, while their _20 types name a
    // backlight instead, so the three groups cannot be folded into one set of cases.
    case T::KMQ30: return Tr("QxAddModule", "Glass panel, 1 button, thermostat");
    case T::KMQ31: return Tr("QxAddModule", "Glass panel, 2 buttons, thermostat");
    case T::KMQ32: return Tr("QxAddModule", "Glass panel, 4 buttons, thermostat");
    case T::KMQ33: return Tr("QxAddModule", "Glass panel with OLED display, 32 buttons");
    case T::KMQ34: return Tr("QxAddModule", "Input module, 7 inputs with 4 pulse counters");
    // KMQ35_10, KMQ35 and KMQ35_20 are separate enumerators with one wording; dropping a case
    // would send that type to the default and leave its description empty.
    case T::KMQ35_10: return Tr("QxAddModule", "Motion, light and temperature sensor");
    case T::KMQ36_20: return Tr("QxAddModule", "Dimmer controller, 2 channels");
    case T::KMQ37: return Tr("QxAddModule", "Glass panel with OLED display, 32 buttons");
    case T::KMQ16_20: return Tr("QxAddModule", "Relay module, 4 relays and 4 virtual relays");
    case T::KMQ17_20: return Tr("QxAddModule", "Relay module, 4 relays and 4 virtual relays");
    case T::KMQ38: return Tr("QxAddModule", "Glass panel with OLED display, 32 buttons");
    case T::KMQ39: return Tr("QxAddModule", "Relay module, 1 relay and 4 virtual relays");
    case T::KMQ40: return Tr("QxAddModule", "Motion and light sensor");
    case T::KMQ41: return Tr("QxAddModule", "Motion and light sensor");
    case T::KMQ35: return Tr("QxAddModule", "Motion, light and temperature sensor");
    case T::KMQ42: return Tr("QxAddModule", "Glass panel, 4 buttons, motion sensor");
    case T::KMQ43: return Tr("QxAddModule", "Blind module, 1 blind");
    case T::KMQ44: return Tr("QxAddModule", "Dimmer module, 1 channel");
    // The lower-case km in kmQ45 and kmMETEO belongs to the enumerator names; C++ is
    // case-sensitive, so KMQ45 would not compile unless it were declared too.
    case T::kmQ45: return Tr("QxAddModule", "RF receiver, 8 channels");
    case T::kmMETEO: return Tr("QxAddModule", "Weather station with rain and wind sensors");
    case T::KMQ46: return Tr("QxAddModule", "Analog module, 4 inputs with alarm outputs");
    case T::KMQ47: return Tr("QxAddModule", "Door-bell and motion interface");
    case T::KMQ48: return Tr("QxAddModule", "Edge-lit panel, 1 button");
    case T::KMQ49: return Tr("QxAddModule", "Edge-lit panel, 2 buttons");
    case T::KMQ50: return Tr("QxAddModule", "Edge-lit panel, 4 buttons");
    case T::KMQ51: return Tr("QxAddModule", "Edge-lit panel with OLED display, 32 buttons");
    case T::KMQ52: return Tr("QxAddModule", "Edge-lit panel, 1 button, motion sensor");
    // KMQ53, KMQ54 and KMQ55 mention a clock; KMQ53_20 and KMQ53_21 do not.
    case T::KMQ53: return Tr("QxAddModule", "Clock and interface module");
    case T::KMQ30_2: return Tr("QxAddModule", "Glass panel, 1 button, thermostat");
    case T::KMQ31_2: return Tr("QxAddModule", "Glass panel, 2 buttons, thermostat");
    case T::KMQ32_2: return Tr("QxAddModule", "Glass panel, 4 buttons, thermostat");
    case T::KMQ38_2: return Tr("QxAddModule", "Glass panel with OLED display, 32 buttons");
    case T::KMQ42_2: return Tr("QxAddModule", "Glass panel, 4 buttons, motion sensor");
    case T::KMQ54: return Tr("QxAddModule", "Clock and interface module");
    case T::KMQ55: return Tr("QxAddModule", "Clock and interface module");
    case T::KMKP: return Tr("QxAddModule", "Keypad with access codes and cards");
    // Input types differ in count and counters: KMQ05 has 6 inputs, KMQ34 has 7 with 4 pulse
    // counters, KMIN has 8, and KMQ60_20 has 8 with pulse counters.
    case T::KMIN: return Tr("QxAddModule", "Input module, 8 inputs");
    case T::KMQ56: return Tr("QxAddModule", "Button interface, 4 buttons, 4 outputs");
    case T::KMDALI: return Tr("QxAddModule", "DALI gateway, 64 devices and 16 groups");
    case T::KMQ16_10: return Tr("QxAddModule", "Relay module, 4 relays");
    case T::KMQ17_10: return Tr("QxAddModule", "Relay module, 4 relays");
    case T::KMQ29_10: return Tr("QxAddModule", "Blind module, 2 blinds");
    case T::KMQ58_20: return Tr("QxAddModule", "Dimmer controller, 8 channels");
    case T::KMQ59_20: return Tr("QxAddModule", "Push-button module, 6 + 2 virtual buttons");
    case T::KMPIR_20: return Tr("QxAddModule", "Motion and light sensor");
    case T::KMQ60_20: return Tr("QxAddModule", "Input module, 8 inputs with pulse counters");
    // The _20 edge-lit types repeat the wording of KMQ48 to KMQ51. The _20 type with a motion
    // sensor is KMQ61_20, which matches KMQ52.
    case T::KMQ48_20: return Tr("QxAddModule", "Edge-lit panel, 1 button");
    case T::KMQ49_20: return Tr("QxAddModule", "Edge-lit panel, 2 buttons");
    case T::KMQ50_20: return Tr("QxAddModule", "Edge-lit panel, 4 buttons");
    case T::KMQ51_20: return Tr("QxAddModule", "Edge-lit panel with OLED display, 32 buttons");
    case T::KMQ61_20: return Tr("QxAddModule", "Edge-lit panel, 1 button, motion sensor");
    case T::KMQ30_20: return Tr("QxAddModule", "Glass panel, 1 button, backlight");
    case T::KMQ31_20: return Tr("QxAddModule", "Glass panel, 2 buttons, backlight");
    case T::KMQ32_20: return Tr("QxAddModule", "Glass panel, 4 buttons, backlight");
    case T::KMQ33_20: return Tr("QxAddModule", "Glass panel with OLED display, 32 buttons");
    case T::KMQ35_20: return Tr("QxAddModule", "Motion, light and temperature sensor");
    case T::KMDALI_20: return Tr("QxAddModule", "DALI gateway, 64 devices and 16 groups");
    case T::KMQ53_20: return Tr("QxAddModule", "Interface module");
    case T::KMQ42_20: return Tr("QxAddModule", "Glass panel, 4 buttons, motion sensor");
    case T::KMQ53_21: return Tr("QxAddModule", "Interface module");
    case T::KMQ29_20: return Tr("QxAddModule", "Blind module, 2 blinds");
    // Having a default also silences the compiler's usual warning about an enumerator without a
    // case, so a newly added type shows no description until a line is added above.
    default: return {};
    }
}

} // namespace Quorix
