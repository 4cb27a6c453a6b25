#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
// Analog module and weather station.
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

TEST(ModelClasses, TheFactoryMakesTheModelOfEachType)
{
    const struct
    {
        TModuleType Type;
        const std::type_info& Class;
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
    };
    for (const auto& c : cases) {
        const auto module = TModuleFactory::CreateModule(c.Type);
        ASSERT_TRUE(module) << int(c.Type);
        EXPECT_EQ(typeid(*module), c.Class) << int(c.Type);
        EXPECT_EQ(module->TypeId(), c.Type);
        EXPECT_EQ(module->Build(), 0);
        EXPECT_EQ(module->Memory().Size(), c.MemorySize) << int(c.Type);
    }
}

TEST(ModelClasses, ATestClassGivesWayToTheTypesOwnClass)
{
    {
        TRegisteredModelClass registered(TModuleType::KMQ08, TestModelClass(TModuleType::KMQ08));
        EXPECT_NE(dynamic_cast<TTestModel*>(TModuleFactory::CreateModule(TModuleType::KMQ08).get()), nullptr);
    }
    EXPECT_NE(dynamic_cast<TKMQ08*>(TModuleFactory::CreateModule(TModuleType::KMQ08).get()), nullptr);
}
