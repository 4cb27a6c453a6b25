#include "Quorix/Core/Models/ModelClasses.h"

#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/KeypadInputs.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Models/Relays.h"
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
    // Push-button, receiver, LCD panel, input, keypad and clock modules.
    TModuleFactory::RegisterModelClass(M::KMQ01, CreateModel<TKMQ01>);
    TModuleFactory::RegisterModelClass(M::KMQ05, CreateModel<TKMQ05>);
    TModuleFactory::RegisterModelClass(M::KMQ11, CreateModel<TKMQ11>);
    TModuleFactory::RegisterModelClass(M::KMQ22, CreateModel<TKMQ22>);
    TModuleFactory::RegisterModelClass(M::KMQ23, CreateModel<TKMQ23>);
    TModuleFactory::RegisterModelClass(M::KMQ24, CreateModel<TKMQ24>);
    TModuleFactory::RegisterModelClass(M::KMQ34, CreateModel<TKMQ34>);
    TModuleFactory::RegisterModelClass(M::KMQ26, CreateModel<TKMQ26>);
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
}

} // namespace Quorix
