#pragma once

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Channels of the model classes in a test module at ModuleAddress (with a second address,
// SecondAddress), in an installation on a loop bus that keeps what they send.
class ChannelFixture : public ::testing::Test
{
protected:
    static constexpr uint8_t ModuleAddress = 0x20;
    static constexpr uint8_t SecondAddress = 0x21;

    ChannelFixture()
    {
        auto module = Quorix::TModule::CreateNew<QuorixTest::TTestModel>(Quorix::TModuleType::KMQ22, 512);
        module->Addresses().SetCount(2);
        module->Addresses().SetMainAddress(ModuleAddress);
        module->Addresses().SetAddress(1, SecondAddress);
        Module = static_cast<QuorixTest::TTestModel*>(Online.Installation.Modules().Add(std::move(module)));
    }

    // A channel of class T with the id, numbered by its place or by channelIdx.
    template <typename T>
    T* Add(uint8_t id, int channelIdx = 0)
    {
        Quorix::TChannels& channels = Module->Channels();
        auto channel = std::make_unique<T>(channels, id);
        return channelIdx > 0 ? channels.AddNew(std::move(channel), channelIdx) : channels.AddNew(std::move(channel));
    }

    // A frame from the address through the module's packet handling.
    void Receive(std::vector<uint8_t> data, uint8_t address = ModuleAddress)
    {
        Module->TranslatePacket(QuorixTest::Frame(Quorix::TPriority::yqLow, address, std::move(data)));
    }

    QuorixTest::TOnlineInstallation Online;
    QuorixTest::TTestModel* Module = nullptr;
};
