#pragma once

#include "ModelFixture.h"
#include "OutputModelDescription.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"

#include <gtest/gtest.h>

// Whole-model round trips: a model filled with what its layout keeps, written into its image and
// read back by a new model of its type, comes back whole and writes the same image.
class RoundTripFixture : public ModelFixture
{
protected:
    // A model made by the factory at the address, with the build and its factory defaults.
    Quorix::TModule* Create(Quorix::TModuleType type, int build, uint8_t address = 0x20)
    {
        auto created = Quorix::TModuleFactory::CreateModule(type);
        created->Addresses().SetMainAddress(address);
        Quorix::TModule* module = Installation().Modules().Add(std::move(created));
        module->SetBuild(build);
        module->FactoryDefaults();
        return module;
    }

    // Serialises the source, reads its image into a new model and compares; both leave the
    // installation.
    void ExpectComesBackWhole(Quorix::TModule* source)
    {
        const qsizetype logged = Installation().Log().size();
        source->Serialize();
        Quorix::TModule* copy = Create(source->TypeId(), source->Build(), 0x40);
        const int size = source->Memory().Size();
        copy->Memory().WriteArray(0, source->Memory().ReadArray(0, size));
        copy->Deserialize();
        EXPECT_EQ(QuorixTest::DescribeOutputModelText(*copy), QuorixTest::DescribeOutputModelText(*source));
        EXPECT_EQ(copy->Memory().ReadArray(0, size), source->Memory().ReadArray(0, size));
        const QStringList log = Installation().Log().mid(logged);
        EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
        Installation().Modules().RemoveAndFree(source);
        Installation().Modules().RemoveAndFree(copy);
    }
};
