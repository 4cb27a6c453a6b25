/*
 * Checks that the factory builds a module from the class registered for its type, and that a clone
 * is a separate object carrying the source's data. Creation needs both a supported type and a
 * registered class, and yields null if either is missing. Cloning an unsupported type gives null
 * as well.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

TEST(ModuleFactory, CreatesTheRegisteredClassOfSupportedTypesOnly)
{
    {
        TRegisteredModelClass none(TModuleType::KMQ01, {});
        EXPECT_EQ(TModuleFactory::CreateModule(TModuleType::KMQ01), nullptr); // no class
    }
    TRegisteredModelClass relays(TModuleType::KMQ08, TestModelClass(TModuleType::KMQ08, 64));
    const auto module = TModuleFactory::CreateModule(TModuleType::KMQ08);
    ASSERT_NE(dynamic_cast<TTestModel*>(module.get()), nullptr);
    EXPECT_EQ(module->TypeId(), TModuleType::KMQ08);
    EXPECT_EQ(module->Memory().Size(), 64);
    // The first module is still alive here, so equal pointers could not come from reused storage.
    EXPECT_NE(TModuleFactory::CreateModule(TModuleType::KMQ08).get(), module.get()); // a new object each time

    // A class does not make an unsupported type supported.
    for (const int code : {0, 13, 25, 70, 71, 88, 92, 93, 94}) {
        const auto type = TModuleType(code);
        TRegisteredModelClass registered(type, TestModelClass(type));
        EXPECT_EQ(TModuleFactory::CreateModule(type), nullptr) << code;
    }
}

TEST(ModuleFactory, ACloneIsANewModelWithTheSourceCopiedIn)
{
    // The registered creator adds two channels itself, so a module from the factory already has
    // channels before the test sets their captions.
    TRegisteredModelClass relays(TModuleType::KMQ08, [] {
        auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ08, 16);
        module->AddChannels(2);
        return module;
    });
    auto source = TModuleFactory::CreateModule(TModuleType::KMQ08);
    source->Addresses().SetMainAddress(0x20);
    source->SetSerial(0x0102);
    source->SetBuild(0x1000);
    source->SetCaption("Kitchen");
    source->Channels().Item(1)->SetCaption("Light");
    source->Memory().SetSnapshotData(3, 0x33);

    const auto clone = TModuleFactory::CloneModule(*source);
    ASSERT_NE(dynamic_cast<TTestModel*>(clone.get()), nullptr);
    EXPECT_EQ(clone->MainAddress(), 0x20);
    EXPECT_EQ(clone->Serial(), 0x0102);
    EXPECT_EQ(clone->Build(), 0x1000);
    EXPECT_EQ(clone->Caption(), "Kitchen");
    EXPECT_EQ(clone->Memory().SnapshotData(3), 0x33);
    ASSERT_EQ(clone->Channels().Count(), 2);
    EXPECT_EQ(clone->Channels().Item(1)->GetCaption(), "Light");

    // Changing the clone afterwards shows that serial and channels are copies; channels shared
    // with the source would turn its "Light" into "Lamp".
    clone->SetSerial(0x0103);
    clone->Channels().Item(1)->SetCaption("Lamp");
    EXPECT_EQ(source->Serial(), 0x0102);
    EXPECT_EQ(source->Channels().Item(1)->GetCaption(), "Light");

    // Constructed directly, since the factory would not create this type.
    TTestModel unsupported(TModuleType::KMQ41_2);
    EXPECT_EQ(TModuleFactory::CloneModule(unsupported), nullptr);
}
