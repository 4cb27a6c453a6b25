/*
 * Provides the installation that the link tests run in, with helpers to fill it and to read it
 * back. AddModule builds a module with its channels and limits before handing it to Installation,
 * and tests then link the channels through Actions. Links turns a list into text for comparison,
 * while Read and Put work on a module's memory image.
 */
#pragma once

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// An installation of test modules with the process-wide action catalogue: relays (subjects) and
// push buttons (initiators), each group with ids 1, 2, 4, ...; addresses show in hexadecimal.
class LinkFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The loader is shared by the whole process, so a suite creates it only if none exists
        // yet.
        if (!Quorix::ActionsLoader)
            Quorix::CreateActionsLoader();
    }

    // Channels: relays first, then buttons; every relay may take limit actions.
    QuorixTest::TTestModel* AddModule(uint8_t address, int relays, int buttons,
                                      Quorix::TModuleType type = Quorix::TModuleType::KMQ02, int build = 0x1000,
                                      int limit = 8)
    {
        auto module = Quorix::TModule::CreateNew<QuorixTest::TTestModel>(type, 512);
        AddChannels(*module, relays, buttons, limit);
        module->SetBuild(build);
        module->Addresses().SetMainAddress(address);
        // Installation takes ownership. The returned pointer is valid until the module is freed or
        // the fixture ends.
        return static_cast<QuorixTest::TTestModel*>(Installation.Modules().Add(std::move(module)));
    }

    // Does not touch Installation, so it can also fill a module meant for another one. The loop
    // reaches the channels present at this point; those added later need their own limit.
    static void AddChannels(QuorixTest::TTestModel& module, int relays, int buttons, int limit)
    {
        using namespace Quorix;
        module.AddChannels(relays, TChannelType::chRelay, {TActionType::atSubject});
        module.AddChannels(buttons, TChannelType::chPushButton, {TActionType::atInitiator});
        for (TChannel* channel : module.Channels())
            channel->Actions().SetLimit(TActionLimitType::altChannel, limit);
    }

    static Quorix::TChannel* Channel(const Quorix::TModule* module, int idx) { return module->Channels().Item(idx); }
    static Quorix::TChannelActions& Actions(const Quorix::TModule* module, int idx)
    {
        return Channel(module, idx)->Actions();
    }
    // Every entry of the list as "initiator address.id>subject address.id:number".
    static QStringList Links(const Quorix::TChannelActions& actions)
    {
        QStringList links;
        for (const Quorix::TChannelAction* link : actions) {
            // A link whose initiator has gone starts with "00.0". Addresses have two hexadecimal
            // digits, while ids and numbers are decimal.
            const Quorix::TChannel* initiator = link->Initiator();
            links << QStringLiteral("%1.%2>%3.%4:%5")
                         .arg(initiator ? initiator->Address() : 0, 2, 16, QLatin1Char('0'))
                         .arg(initiator ? initiator->Id() : 0)
                         .arg(link->Subject().Address(), 2, 16, QLatin1Char('0'))
                         .arg(link->Subject().Id())
                         .arg(link->Id());
        }
        return links;
    }
    static std::vector<uint8_t> Read(const Quorix::TModule* module, int32_t from, int32_t count)
    {
        std::vector<uint8_t> bytes;
        // The end is exclusive: from 0x80 with a count of 7 reads 0x80 to 0x86.
        for (int32_t addr = from; addr < from + count; ++addr)
            bytes.push_back(module->Memory().Data(addr));
        return bytes;
    }
    static void Put(Quorix::TModule* module, int32_t from, const std::vector<uint8_t>& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            module->Memory().SetData(from + int32_t(i), bytes[i]);
    }

    // Declared before Installation, so it is constructed first and outlives the modules.
    QuorixTest::THexadecimalAddresses Notation;
    Quorix::TQuorix Installation;
};
