/*
 * Checks the classes that TModuleFactory makes and where their images keep the program switches.
 * One test compares the dynamic class and the memory size of newly made modules with a table;
 * another puts a test class in place of a type's own class for a limited scope. The last walks the
 * type numbers and their known builds, flips the alarm and sun switches of a module, serialises it
 * and compares the image before and after with the addresses the model names. Each case makes its
 * own module, so no state passes from one to the next.
 */
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/KeypadInputs.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/MotionGlassPanels.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Firmware/History.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

TEST(ModelClasses, TheFactoryMakesTheModelOfEachType)
{
    const struct
    {
        TModuleType Type;
        // A reference is enough: the object that typeid gives lives until the program ends.
        const std::type_info& Class;
        // Size of the image in bytes right after creation, while the build is still 0. Rows with
        // 0, such as KMQ53, expect a module with an empty image.
        int MemorySize;
    } cases[] = {
        {TModuleType::KMQ02, typeid(TKMQ02), 128},         {TModuleType::KMQ08, typeid(TKMQ08), 1024},
        {TModuleType::KMQ16, typeid(TKMQ16), 1280},        {TModuleType::KMQ17, typeid(TKMQ17), 1280},
        {TModuleType::KMQ27, typeid(TKMQ27), 1280},        {TModuleType::KMQ39, typeid(TKMQ39), 1280},
        {TModuleType::KMQ16_10, typeid(TKMQ16_10), 1280},  {TModuleType::KMQ17_10, typeid(TKMQ17_10), 1280},
        {TModuleType::KMQ16_20, typeid(TKMQ16_20), 2048},  {TModuleType::KMQ17_20, typeid(TKMQ17_20), 2048},
        {TModuleType::KMQ13, typeid(TKMQ13), 1280},
        // Sensors
        {TModuleType::KMQ12, typeid(TKMQ12), 256},         {TModuleType::KMQ14, typeid(TKMQ14), 5376},
        {TModuleType::KMQ40, typeid(TKMQ40), 512},         {TModuleType::KMQ41, typeid(TKMQ41), 512},
        {TModuleType::KMQ35, typeid(TKMQ35), 512},         {TModuleType::KMQ35_10, typeid(TKMQ35_10), 512},
        {TModuleType::KMPIR_20, typeid(TKMPIR_20), 1024},  {TModuleType::KMQ35_20, typeid(TKMQ35_20), 1024},
        {TModuleType::KMQ47, typeid(TKMQ47), 512},
        // Analog module and weather station.
        {TModuleType::KMQ46, typeid(TKMQ46), 2880},        {TModuleType::kmMETEO, typeid(TKMMETEO), 1024},
        // Push-button, receiver, LCD panel, input, keypad and clock modules.
        {TModuleType::KMQ01, typeid(TKMQ01), 128},         {TModuleType::KMQ05, typeid(TKMQ05), 96},
        {TModuleType::KMQ11, typeid(TKMQ11), 256},         {TModuleType::KMQ22, typeid(TKMQ22), 1024},
        {TModuleType::KMQ23, typeid(TKMQ23), 1024},        {TModuleType::KMQ24, typeid(TKMQ24), 1024},
        {TModuleType::KMQ34, typeid(TKMQ34), 1024},        {TModuleType::KMQ26, typeid(TKMQ26), 768},
        {TModuleType::kmQ45, typeid(TKMQ45), 1024},        {TModuleType::KMQ10, typeid(TKMQ10), 256},
        {TModuleType::KMQ19, typeid(TKMQ19), 2560},        {TModuleType::KMQ59_20, typeid(TKMQ59_20), 1024},
        {TModuleType::KMQ60_20, typeid(TKMQ60_20), 2048},  {TModuleType::KMKP, typeid(TKMKP), 1024},
        {TModuleType::KMIN, typeid(TKMIN), 1024},          {TModuleType::KMQ56, typeid(TKMQ56), 1024},
        {TModuleType::KMQ53, typeid(TKMQ53), 0},           {TModuleType::KMQ54, typeid(TKMQ54), 0},
        {TModuleType::KMQ55, typeid(TKMQ55), 0},           {TModuleType::KMQ53_20, typeid(TKMQ53_20), 0},
        {TModuleType::KMQ53_21, typeid(TKMQ53_21), 0},
        // Glass panels.
        {TModuleType::KMQ30, typeid(TKMQ30), 1024},        {TModuleType::KMQ31, typeid(TKMQ31), 1024},
        {TModuleType::KMQ32, typeid(TKMQ32), 1024},        {TModuleType::KMQ30_2, typeid(TKMQ30_2), 1024},
        {TModuleType::KMQ31_2, typeid(TKMQ31_2), 1024},    {TModuleType::KMQ32_2, typeid(TKMQ32_2), 1024},
        {TModuleType::KMQ42, typeid(TKMQ42), 1024},        {TModuleType::KMQ42_2, typeid(TKMQ42_2), 1024},
    };
    for (const auto& c : cases) {
        const auto module = TModuleFactory::CreateModule(c.Type);
        // Ends the test on an empty pointer, since the lines below dereference it. The number
        // printed tells which row failed.
        ASSERT_TRUE(module) << int(c.Type);
        // typeid looks at the object behind a reference to a polymorphic class, so the comparison
        // sees the class really made, and a base or derived class in its place fails.
        const TModule& made = *module;
        EXPECT_EQ(typeid(made), c.Class) << int(c.Type);
        EXPECT_EQ(module->TypeId(), c.Type);
        EXPECT_EQ(module->Build(), 0);
        EXPECT_EQ(module->Memory().Size(), c.MemorySize) << int(c.Type);
    }
}

TEST(ModelClasses, ATestClassGivesWayToTheTypesOwnClass)
{
    {
        // The registration lasts as long as this object. The inner block ends it before the second
        // check, which would otherwise still get the test class.
        TRegisteredModelClass registered(TModuleType::KMQ08, TestModelClass(TModuleType::KMQ08));
        EXPECT_NE(dynamic_cast<TTestModel*>(TModuleFactory::CreateModule(TModuleType::KMQ08).get()), nullptr);
    }
    EXPECT_NE(dynamic_cast<TKMQ08*>(TModuleFactory::CreateModule(TModuleType::KMQ08).get()), nullptr);
}

// A status answer puts the program switches into the image where the model keeps them: at every
// known build of every type with clock alarms, the switches of the model land in exactly the bytes
// the model names, and nowhere else.
TEST(ModelClasses, EveryModelNamesWhereItsImageKeepsTheProgramSwitches)
{
    TFirmwareHistoryTable known;
    LoadHistories(known);
    int checked = 0;
    for (int type = 0; type < ModuleTypeCount; ++type) {
        const TFirmwareHistories& builds = known[std::size_t(type)];
        for (int b = 0; b < builds.Count(); ++b) {
            std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType(type));
            // Whether a type has a model does not depend on the build, so an empty pointer ends
            // the loop over builds and the next type follows.
            if (!module)
                break;
            // A model with neither programs nor alarms has no switches to place, so its list must
            // be empty. One look per type will do, and it does not count as checked.
            if (!dynamic_cast<IPrograms*>(module.get()) && !dynamic_cast<IAlarms*>(module.get())) {
                EXPECT_TRUE(module->ProgramStatusAddresses().empty()) << type;
                break;
            }
            const int build = builds.Item(b).Build();
            SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(type).arg(build, 4, 16).toStdString());
            module->SetBuild(build);
            module->FactoryDefaults();
            // Taken after the factory defaults and before the flips. Serialize writes the model's
            // other values too, so the difference shows the switches alone only if the image
            // already holds those values here.
            const TRawMemory before = module->Memory().ReadArray(0, module->Memory().Size());
            TAlarm& alarm1 = GetAlarm1FromInterface(module.get());
            TAlarm& alarm2 = GetAlarm2FromInterface(module.get());
            TSolarCalendar& calendar = GetSolarCalendarFromInterface(module.get());
            // Each switch is inverted, not set to a fixed value, so it differs from its factory
            // state whatever that is, and its bit has to change in the image.
            alarm1.SetEnabled(!alarm1.Enabled());
            alarm2.SetEnabled(!alarm2.Enabled());
            calendar.SetSunrise(!calendar.Sunrise());
            calendar.SetSunset(!calendar.Sunset());
            module->Serialize();
            const TRawMemory after = module->Memory().ReadArray(0, module->Memory().Size());
            // Offsets of the bytes that differ. As a set it holds a byte once, even when several
            // switches share it.
            std::set<int32_t> changed;
            for (std::size_t a = 0; a < after.size(); ++a)
                if (after[a] != before[a])
                    changed.insert(int32_t(a));
            const std::vector<int32_t> named = module->ProgramStatusAddresses();
            // Equality works both ways: a switch stored outside the named bytes fails, and so does
            // a named byte that no switch changes. Order and repeats in the model's list do not
            // matter.
            EXPECT_EQ(changed, std::set<int32_t>(named.begin(), named.end()));
            ++checked;
        }
    }
    // Without this the test would pass with nothing compared, for instance if the histories came
    // out empty.
    EXPECT_GT(checked, 0);
}
