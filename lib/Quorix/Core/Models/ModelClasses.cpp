#include "Quorix/Core/Models/ModelClasses.h"

#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Models/Relays.h"
// Analog module and weather station.
#include "Quorix/Core/Models/AnalogModule.h"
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
    // Analog module and weather station.
    TModuleFactory::RegisterModelClass(M::KMQ46, CreateModel<TKMQ46>);
    TModuleFactory::RegisterModelClass(M::kmMETEO, CreateModel<TKMMETEO>);
}

} // namespace Quorix
