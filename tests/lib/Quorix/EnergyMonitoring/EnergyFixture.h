#pragma once

#include "lib/Quorix/Core/Models/ModelFixture.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <memory>

namespace QuorixTest {

// An edge-lit panel as far as the energy set-up reaches it: its hub and its ambient edge colours.
class TTestEdgeLitPanel : public TTestModel, public Quorix::IAmbientLighting
{
public:
    TTestEdgeLitPanel() : TTestModel(Quorix::TModuleType::KMQ48)
    {
        AddChannels(1, Quorix::TChannelType::chHub);
        Channels().Item(0)->Actions().SetLimit(Quorix::TActionLimitType::altChannel, 16);
    }

    Quorix::TColorEdgeOption& GetAmbientLightingParams() override { return Ambient; }

    Quorix::TColorEdgeOption Ambient;
};

} // namespace QuorixTest

// The builder of an installation with a 7-input module of counters at 0x40, a relay module at 0x50, an
// LCD panel at 0x60 and an edge-lit panel at 0x70.
// Its parts are public, so that a table of cases can set up one fixture per case.
class EnergyFixture : public ModelFixture
{
public:
    using ModelFixture::Initiator;
    using ModelFixture::Installation;
    using ModelFixture::Online;

    using TCounterType = Quorix::TEnergyCounterType;
    using TLevel = Quorix::TEnergyConsumerActivationLevel;
    using TFunction = Quorix::TEnergyFunction;

    EnergyFixture()
    {
        Meters = Add<Quorix::TKMQ34>(0x40, 0x1400);
        RelayModule = Add<Quorix::TKMQ16>(0x50, 0x1100);
        Display = Add<Quorix::TKMQ19>(0x60, 0x1300);
        auto panel = Quorix::TModule::CreateNew<QuorixTest::TTestEdgeLitPanel>();
        panel->Addresses().SetMainAddress(0x70);
        EdgeLit = static_cast<QuorixTest::TTestEdgeLitPanel*>(Installation().Modules().Add(std::move(panel)));
    }

    Quorix::TChannel* Counter(int i) const { return Meters->CounterChannels().GetChannelBySubIdx(i); }
    Quorix::TChannel* Relay(int i) const { return RelayModule->Relays().GetChannelBySubIdx(i); }

    Quorix::TEnergyCounterSelection* AddCounter(int i, TCounterType type, int tableIndex = 70)
    {
        auto selection = std::make_unique<Quorix::TEnergyCounterSelection>();
        selection->SetChannel(Counter(i));
        selection->SetCounterType(type);
        selection->SetCounterTableIndex(tableIndex);
        return Builder.Counters().Add(std::move(selection));
    }
    Quorix::TEnergyConsumerSelection* AddConsumer(int i, TLevel level, uint32_t watts = 1000)
    {
        auto selection = std::make_unique<Quorix::TEnergyConsumerSelection>();
        selection->SetChannel(Relay(i));
        selection->SetLevel(level);
        selection->SetConsumption(watts);
        return Builder.Consumers().Add(std::move(selection));
    }
    Quorix::TEnergyFunctionSelection* AddFunctions(Quorix::TModule* module, Quorix::TEnergyFunctions functions)
    {
        auto selection = std::make_unique<Quorix::TEnergyFunctionSelection>();
        selection->SetModule(module);
        selection->SetFunctions(functions);
        return Builder.Functions().Add(std::move(selection));
    }

    Quorix::TKMQ34* Meters = nullptr;
    Quorix::TKMQ16* RelayModule = nullptr;
    Quorix::TKMQ19* Display = nullptr;
    QuorixTest::TTestEdgeLitPanel* EdgeLit = nullptr;
    Quorix::TEnergyMonitoringBuilder Builder{Installation()};
};
