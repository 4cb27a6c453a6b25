#include "Quorix/Core/Models/ModelClasses.h"

#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Module/ModuleFactory.h"

namespace Quorix {

void RegisterModelClasses()
{
    using M = TModuleType;
    TModuleFactory::RegisterModelClass(M::KMQ02, CreateModel<TKMQ02>);
    TModuleFactory::RegisterModelClass(M::KMQ08, CreateModel<TKMQ08>);
    TModuleFactory::RegisterModelClass(M::KMQ16, CreateModel<TKMQ16>);
    TModuleFactory::RegisterModelClass(M::KMQ17, CreateModel<TKMQ17>);
    TModuleFactory::RegisterModelClass(M::KMQ27, CreateModel<TKMQ27>);
    TModuleFactory::RegisterModelClass(M::KMQ39, CreateModel<TKMQ39>);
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
    TModuleFactory::RegisterModelClass(M::kmMETEO, CreateModel<TKMMETEO>);
    // Dimmers, LED PWM, DALI gateway, blinds and the power-supply manager.
    TModuleFactory::RegisterModelClass(M::KMQ07, CreateModel<TKMQ07>);
    TModuleFactory::RegisterModelClass(M::VOR20, CreateModel<TKMQ20>);
    TModuleFactory::RegisterModelClass(M::KMQ15, CreateModel<TKMQ15>);
    TModuleFactory::RegisterModelClass(M::KMQ18, CreateModel<TKMQ18>);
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
}

} // namespace Quorix
