/*
 * Connects module type values with the classes that model them. A single function hands the module
 * factory pairs of a type value and a creator, the creator being the CreateModel template
 * instantiated for the class. The family headers are included so that these instantiations can
 * name their classes; no model object is built while the table is filled. The filled factory is
 * shared state, so code that wants a model for a type depends on this function having run before.
 */
#include "Quorix/Core/Models/ModelClasses.h"

#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/EdgeLitPir.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/KeypadInputs.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/MotionGlassPanels.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Module/ModuleFactory.h"

namespace Quorix {

// Runs straight through with no condition and no result, one call per type value. No type value
// occurs twice, so the order of the calls doesn't decide which class a type gets; the grouping is
// for the reader. A new model needs its header among the includes and a row here whose two names
// belong together, because the compiler accepts a row that pairs a type with another model's
// class.
void RegisterModelClasses()
{
    using M = TModuleType;
    // CreateModel is passed without being called: the factory receives the function for TKMQ02 and
    // can make an object when one is needed.
    TModuleFactory::RegisterModelClass(M::KMQ02, CreateModel<TKMQ02>);
    TModuleFactory::RegisterModelClass(M::KMQ08, CreateModel<TKMQ08>);
    TModuleFactory::RegisterModelClass(M::KMQ16, CreateModel<TKMQ16>);
    TModuleFactory::RegisterModelClass(M::KMQ17, CreateModel<TKMQ17>);
    TModuleFactory::RegisterModelClass(M::KMQ27, CreateModel<TKMQ27>);
    TModuleFactory::RegisterModelClass(M::KMQ39, CreateModel<TKMQ39>);
    // Types with a suffix are keys of their own. KMQ16, KMQ16_10 and KMQ16_20 each get a separate
    // class, so a row for the plain type doesn't cover its variants.
    TModuleFactory::RegisterModelClass(M::KMQ16_10, CreateModel<TKMQ16_10>);
    TModuleFactory::RegisterModelClass(M::KMQ17_10, CreateModel<TKMQ17_10>);
    TModuleFactory::RegisterModelClass(M::KMQ16_20, CreateModel<TKMQ16_20>);
    TModuleFactory::RegisterModelClass(M::KMQ17_20, CreateModel<TKMQ17_20>);
    TModuleFactory::RegisterModelClass(M::KMQ13, CreateModel<TKMQ13>);
    // Sensors: temperature sensor, thermostat controller, motion sensors, door-bell interface.
    TModuleFactory::RegisterModelClass(M::KMQ12, CreateModel<TKMQ12>);
    TModuleFactory::RegisterModelClass(M::KMQ14, CreateModel<TKMQ14>);
    TModuleFactory::RegisterModelClass(M::KMQ40, CreateModel<TKMQ40>);
    TModuleFactory::RegisterModelClass(M::KMQ41, CreateModel<TKMQ41>);
    TModuleFactory::RegisterModelClass(M::KMQ41_2, CreateModel<TKMQ41_2>);
    TModuleFactory::RegisterModelClass(M::KMQ35, CreateModel<TKMQ35>);
    TModuleFactory::RegisterModelClass(M::KMQ35_10, CreateModel<TKMQ35_10>);
    TModuleFactory::RegisterModelClass(M::KMPIR_20, CreateModel<TKMPIR_20>);
    TModuleFactory::RegisterModelClass(M::KMQ35_20, CreateModel<TKMQ35_20>);
    TModuleFactory::RegisterModelClass(M::KMQ47, CreateModel<TKMQ47>);
    // Analog module and weather station.
    TModuleFactory::RegisterModelClass(M::KMQ46, CreateModel<TKMQ46>);
    // The type value is written kmMETEO with a small prefix while the class is TKMMETEO, so a
    // case-sensitive search for one doesn't find the other.
    TModuleFactory::RegisterModelClass(M::kmMETEO, CreateModel<TKMMETEO>);
    // Dimmers, LED PWM, DALI gateway, blinds and the power-supply manager.
    TModuleFactory::RegisterModelClass(M::KMQ07, CreateModel<TKMQ07>);
    // Here the two names differ by more than the leading T: the type value VOR20 is served by the
    // class TKMQ20. Deriving the class name from the type name would miss this pair.
    TModuleFactory::RegisterModelClass(M::VOR20, CreateModel<TKMQ20>);
    TModuleFactory::RegisterModelClass(M::KMQ15, CreateModel<TKMQ15>);
    TModuleFactory::RegisterModelClass(M::KMQ18, CreateModel<TKMQ18>);
    // The same holds for VIZ21, whose class is TKMQ21; there is no type value KMQ21 in this table.
    TModuleFactory::RegisterModelClass(M::VIZ21, CreateModel<TKMQ21>);
    TModuleFactory::RegisterModelClass(M::KMQ44, CreateModel<TKMQ44>);
    TModuleFactory::RegisterModelClass(M::KMQ36_20, CreateModel<TKMQ36_20>);
    TModuleFactory::RegisterModelClass(M::KMQ58_20, CreateModel<TKMQ58_20>);
    TModuleFactory::RegisterModelClass(M::KMQ06_20, CreateModel<TKMQ06_20>);
    TModuleFactory::RegisterModelClass(M::KMQ03, CreateModel<TKMQ03>);
    TModuleFactory::RegisterModelClass(M::KMQ09, CreateModel<TKMQ09>);
    TModuleFactory::RegisterModelClass(M::KMQ28, CreateModel<TKMQ28>);
    TModuleFactory::RegisterModelClass(M::KMQ43, CreateModel<TKMQ43>);
    TModuleFactory::RegisterModelClass(M::KMQ29, CreateModel<TKMQ29>);
    TModuleFactory::RegisterModelClass(M::KMQ29_10, CreateModel<TKMQ29_10>);
    TModuleFactory::RegisterModelClass(M::KMQ29_20, CreateModel<TKMQ29_20>);
    TModuleFactory::RegisterModelClass(M::KMQ04_20, CreateModel<TKMQ04_20>);
    TModuleFactory::RegisterModelClass(M::KMDALI, CreateModel<TKMDALI>);
    TModuleFactory::RegisterModelClass(M::KMDALI_20, CreateModel<TKMDALI_20>);
    // Push-button, receiver, LCD panel, input, keypad and clock modules.
    TModuleFactory::RegisterModelClass(M::KMQ01, CreateModel<TKMQ01>);
    TModuleFactory::RegisterModelClass(M::KMQ05, CreateModel<TKMQ05>);
    TModuleFactory::RegisterModelClass(M::KMQ11, CreateModel<TKMQ11>);
    TModuleFactory::RegisterModelClass(M::KMQ22, CreateModel<TKMQ22>);
    TModuleFactory::RegisterModelClass(M::KMQ23, CreateModel<TKMQ23>);
    TModuleFactory::RegisterModelClass(M::KMQ24, CreateModel<TKMQ24>);
    TModuleFactory::RegisterModelClass(M::KMQ34, CreateModel<TKMQ34>);
    TModuleFactory::RegisterModelClass(M::KMQ26, CreateModel<TKMQ26>);
    // The type value kmQ45 starts with small letters, unlike its neighbours, and C++ tells the two
    // spellings apart.
    TModuleFactory::RegisterModelClass(M::kmQ45, CreateModel<TKMQ45>);
    TModuleFactory::RegisterModelClass(M::KMQ10, CreateModel<TKMQ10>);
    TModuleFactory::RegisterModelClass(M::KMQ19, CreateModel<TKMQ19>);
    TModuleFactory::RegisterModelClass(M::KMQ59_20, CreateModel<TKMQ59_20>);
    TModuleFactory::RegisterModelClass(M::KMQ60_20, CreateModel<TKMQ60_20>);
    TModuleFactory::RegisterModelClass(M::KMKP, CreateModel<TKMKP>);
    TModuleFactory::RegisterModelClass(M::KMIN, CreateModel<TKMIN>);
    TModuleFactory::RegisterModelClass(M::KMQ56, CreateModel<TKMQ56>);
    TModuleFactory::RegisterModelClass(M::KMQ53, CreateModel<TKMQ53>);
    TModuleFactory::RegisterModelClass(M::KMQ54, CreateModel<TKMQ54>);
    TModuleFactory::RegisterModelClass(M::KMQ55, CreateModel<TKMQ55>);
    TModuleFactory::RegisterModelClass(M::KMQ53_20, CreateModel<TKMQ53_20>);
    TModuleFactory::RegisterModelClass(M::KMQ53_21, CreateModel<TKMQ53_21>);
    // Glass panels and OLED glass panels.
    TModuleFactory::RegisterModelClass(M::KMQ30, CreateModel<TKMQ30>);
    TModuleFactory::RegisterModelClass(M::KMQ31, CreateModel<TKMQ31>);
    TModuleFactory::RegisterModelClass(M::KMQ32, CreateModel<TKMQ32>);
    TModuleFactory::RegisterModelClass(M::KMQ30_2, CreateModel<TKMQ30_2>);
    TModuleFactory::RegisterModelClass(M::KMQ31_2, CreateModel<TKMQ31_2>);
    TModuleFactory::RegisterModelClass(M::KMQ32_2, CreateModel<TKMQ32_2>);
    TModuleFactory::RegisterModelClass(M::KMQ33, CreateModel<TKMQ33>);
    TModuleFactory::RegisterModelClass(M::KMQ37, CreateModel<TKMQ37>);
    TModuleFactory::RegisterModelClass(M::KMQ38, CreateModel<TKMQ38>);
    TModuleFactory::RegisterModelClass(M::KMQ38_2, CreateModel<TKMQ38_2>);
    // Edge-lit panels.
    TModuleFactory::RegisterModelClass(M::KMQ48, CreateModel<TKMQ48>);
    TModuleFactory::RegisterModelClass(M::KMQ49, CreateModel<TKMQ49>);
    TModuleFactory::RegisterModelClass(M::KMQ50, CreateModel<TKMQ50>);
    TModuleFactory::RegisterModelClass(M::KMQ48_20, CreateModel<TKMQ48_20>);
    TModuleFactory::RegisterModelClass(M::KMQ49_20, CreateModel<TKMQ49_20>);
    TModuleFactory::RegisterModelClass(M::KMQ50_20, CreateModel<TKMQ50_20>);
    // The classes for KMQ30_20 to KMQ32_20 are registered with the edge-lit panels, apart from
    // KMQ30 to KMQ32 and their _2 types above; the shared number doesn't put them in one group.
    TModuleFactory::RegisterModelClass(M::KMQ30_20, CreateModel<TKMQ30_20>);
    TModuleFactory::RegisterModelClass(M::KMQ31_20, CreateModel<TKMQ31_20>);
    TModuleFactory::RegisterModelClass(M::KMQ32_20, CreateModel<TKMQ32_20>);
    TModuleFactory::RegisterModelClass(M::KMQ52, CreateModel<TKMQ52>);
    TModuleFactory::RegisterModelClass(M::KMQ61_20, CreateModel<TKMQ61_20>);
    TModuleFactory::RegisterModelClass(M::KMQ51, CreateModel<TKMQ51>);
    TModuleFactory::RegisterModelClass(M::KMQ51_20, CreateModel<TKMQ51_20>);
    TModuleFactory::RegisterModelClass(M::KMQ33_20, CreateModel<TKMQ33_20>);
    // Glass panels with motion sensor.
    TModuleFactory::RegisterModelClass(M::KMQ42, CreateModel<TKMQ42>);
    TModuleFactory::RegisterModelClass(M::KMQ42_2, CreateModel<TKMQ42_2>);
    // The key must agree with the type value that the class gives its base on construction:
    // TKMQ42_20 passes TModuleType::KMQ42_20 up, so a model made for this key carries the same
    // type. A row with a different key would produce an object whose own type disagrees with the
    // one asked for.
    TModuleFactory::RegisterModelClass(M::KMQ42_20, CreateModel<TKMQ42_20>);
}

} // namespace Quorix
