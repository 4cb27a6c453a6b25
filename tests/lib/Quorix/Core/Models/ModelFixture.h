#pragma once

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/Catalogues.h"
#include "support/ModelDescription.h"
#include "support/OnlineInstallation.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Models in an installation on a loop bus (which keeps what they send), with both action
// catalogues, and a module of push buttons at InitiatorAddress (ids 1, 2, 4, 8) that initiates
// their links. Addresses show in hexadecimal.
class ModelFixture : public ::testing::Test
{
protected:
    static constexpr uint8_t InitiatorAddress = 0x30;

    static void SetUpTestSuite() { QuorixTest::EnsureCatalogues(); }

    ModelFixture()
    {
        auto buttons = Quorix::TModule::CreateNew<QuorixTest::TTestModel>(Quorix::TModuleType::KMQ22, 64);
        buttons->AddChannels(4, Quorix::TChannelType::chPushButton, {Quorix::TActionType::atInitiator});
        buttons->Addresses().SetMainAddress(InitiatorAddress);
        Initiators = Installation().Modules().Add(std::move(buttons));
    }

    Quorix::TQuorix& Installation() { return Online.Installation; }
    Quorix::TChannel* Initiator(int i) const { return Initiators->Channels().Item(i); }

    // A new model of class T at the address, with the build.
    template <typename T>
    T* Add(uint8_t address, int build)
    {
        auto module = Quorix::TModule::CreateNew<T>();
        module->Addresses().SetMainAddress(address);
        module->SetBuild(build);
        return static_cast<T*>(Installation().Modules().Add(std::move(module)));
    }

    // The source serialised, and its image read by a new model of its class at another address.
    template <typename T>
    T* ReadBack(T& source, uint8_t address)
    {
        source.Serialize();
        T* copy = Add<T>(address, source.Build());
        copy->Memory().WriteArray(0, source.Memory().ReadArray(0, source.Memory().Size()));
        copy->Deserialize();
        return copy;
    }

    static std::vector<uint8_t> Image(const Quorix::TModule& module, int from, int count)
    {
        return module.Memory().ReadArray(from, count);
    }

    QuorixTest::THexadecimalAddresses Notation;
    QuorixTest::TOnlineInstallation Online;
    Quorix::TModule* Initiators = nullptr;
};
