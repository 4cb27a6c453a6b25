/*
 * Checks the edge-lit panels with a motion detector: their channels and defaults, the bytes of the
 * motion parameters, and their reaction to bus frames. The first two parts compare a new panel's
 * model and memory with fixed values. The last feeds frames to TranslatePacket() and watches the
 * model and its status links. Frames are told apart by their sending address, so the thermostat's
 * address must be set before its frame is passed in.
 */
#include "EdgeLitDescription.h"
#include "ModelFixture.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/EdgeLitPir.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/TestMode.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class EdgeLitPir : public ModelFixture
{
protected:
    TEdgeLitPIR* CreatePir(TModuleType type, int build, uint8_t address = 0x20)
    {
        return CreateEdgeLitPanel<TEdgeLitPIR>(Installation(), type, build, address);
    }
};

} // namespace

TEST_F(EdgeLitPir, MembersChannelsAndDefaults)
{
    for (TModuleType type : {TModuleType::KMQ52, TModuleType::KMQ61_20}) {
        TEdgeLitPIR* panel = CreatePir(type, 0x2310);
        EXPECT_EQ(panel->Memory().Size(), 1724);
        ASSERT_EQ(panel->Channels().Count(), 19);
        for (int i = 0; i < 19; ++i)
            EXPECT_EQ(panel->Channels().Item(i)->ChannelIdx(), i);
        EXPECT_EQ(panel->PushButtons().GetChannelBySubIdx(0)->GetCaption(), "Push button");
        EXPECT_EQ(panel->PushButtons().GetChannelBySubIdx(1)->GetCaption(), "Virtual button");
        EXPECT_EQ(panel->PushButtons().GetChannelBySubIdx(1)->GetResponseTime(), TResponseTime::rtDisabled);
        const QStringList captions{"Dark", "Light", "Motion", "Motion 1 (LD)", "Motion 2 (LD)", "Absence"};
        // Each output has its own bit after the two buttons: Dark is 4 << 0 = 4 and Absence is 4
        // << 5 = 128, with internal ids 3 and 8.
        for (int k = 0; k < TEdgeLitPIR::PirOutputCount; ++k) {
            TPirChannel& output = panel->PirSensor(TEdgeLitPirOutput(k));
            EXPECT_EQ(output.GetCaption(), captions[k]);
            EXPECT_EQ(output.Id(), 4 << k);
            EXPECT_EQ(output.InternalId(), 3 + k);
            EXPECT_EQ(output.PirParams().GetCount(), 2);
        }
        EXPECT_EQ(panel->Sensor().ChannelIdx(), 9);
        EXPECT_EQ(panel->OpenCollector().Id(), 18);
        EXPECT_EQ(panel->GetProgramCollection().ProgramStepGroup().Count(), 4);
        EXPECT_EQ(panel->GetAutoSendInterval(), 1);
        EXPECT_EQ(panel->GetAutoIntervalOptions(), (TAutoIntervalOptions{TAutoIntervalOption::aitPacketAA, TAutoIntervalOption::aitReportType}));
        EXPECT_EQ(panel->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitReportType), 1);
        // Only the two options listed above have a value; asking for another one throws instead of
        // returning a default.
        EXPECT_THROW(panel->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitPacketE5), Exception);
        EXPECT_EQ(DescribeEdgeOption(panel->DarkAmbientLightParams()), "31/31/31/31");
        EXPECT_EQ(panel->GetPirChannel(TEdgeLitPirOutput::elpirMotionOutput).GetParameter().MinTimeout(), 3);
        EXPECT_EQ(panel->GetPirChannel(TEdgeLitPirOutput::elpirAbsence).GetParameter().Timeout(), 152);
    }
}

TEST_F(EdgeLitPir, MotionParameterBytes)
{
    TEdgeLitPIR* q52 = CreatePir(TModuleType::KMQ52, 0x2310);
    TEdgeLitPIR* q61 = CreatePir(TModuleType::KMQ61_20, 0x2310, 0x22);
    // 820 and 804, and the light threshold the module derives: round(820 x 0.98) = 804.
    EXPECT_EQ(Image(*q52, 72, 4), Bytes("34 03 24 03"));
    // Words are stored low byte first, so 34 03 is 0x0334 = 820 and 24 03 is 0x0324 = 804. The
    // same pair opens the blocks at 88 and 100.
    EXPECT_EQ(Image(*q52, 76, 8), Bytes("3C 00 00 01 3C 00 00 00"));
    EXPECT_EQ(Image(*q52, 84, 4), Bytes("00 FF 78 00"));
    EXPECT_EQ(Image(*q52, 88, 12), Bytes("34 03 24 03 00 00 00 00 00 FF 78 00"));
    // The last block is four bytes longer than the one at 88 and ends with 0x98 = 152, the default
    // absence timeout.
    EXPECT_EQ(Image(*q52, 100, 16), Bytes("34 03 24 03 00 00 00 00 00 FF 78 00 98 00 00 00"));
    // The member byte, and the action count at 916.
    EXPECT_EQ(Image(*q52, 71, 1)[0], 0xFF);
    // The two types differ in this one byte although build and defaults are the same, so it has to
    // follow the module type.
    EXPECT_EQ(Image(*q61, 71, 1)[0], 0x30);
    EXPECT_EQ(Image(*q61, 916, 4), Bytes("00 00 00 00"));

    // The module keeps a reaction time at 84 that the tool never writes; it is read.
    q52->Memory().SetData(84, 0x10);
    q52->Deserialize(q52->Build(), true);
    EXPECT_EQ(q52->GetPirChannel(TEdgeLitPirOutput::elpirMotionOutput).GetParameter().ReactionTime(), 16);
    EXPECT_EQ(q52->GetPirChannel(TEdgeLitPirOutput::elpirLightMotionOutput1).GetArrayE(TPirParamsE::pirParamsLight).Value(), 804);
}

TEST_F(EdgeLitPir, StatusLightValueAndThermostatFrames)
{
    TEdgeLitPIR* panel = CreatePir(TModuleType::KMQ52, 0x2310);
    // Without this the later frame from 0x21 would not belong to the panel's thermostat.
    panel->Addresses().SetAddress(1, 0x21);
    int changes = 0;
    TModuleLink link;
    link.OnStatusChanged = [&](TModule*) { ++changes; };
    panel->ModuleLinks().Add(&link);
    // The last byte is the sending interval: it replaces the default of 1 with 5.
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {Cmd::InputSwitchStatus, 0, 0x80, 0x08, 0, 0, 0, 5}));
    EXPECT_TRUE(FindTestMode(panel->TestModes(), TTestModeType::tmPIR)->Enabled);
    EXPECT_EQ(panel->GetAutoSendInterval(), 5);
    EXPECT_TRUE(panel->HasAutoSendIntervalValue());
    EXPECT_TRUE(panel->ColorInhibited());
    // The light value travels high byte first, unlike the words in memory: 0x01 x 256 + 0x2C =
    // 300.
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {Cmd::SensorRawData, 0x01, 0x2C}));
    EXPECT_EQ(panel->LightValue(), 300u);
    // The link is a local object whose callback uses a local counter, so it is taken off before
    // either goes out of scope. The check asks for at least two calls because one frame may report
    // more than one change.
    panel->ModuleLinks().Remove(&link);
    EXPECT_GE(changes, 2);

    // A thermostat frame from its address reaches the thermostat once.
    int heard = 0;
    TChannelLink sensorLink;
    sensorLink.OnStatusChanged = [&](TChannel*) { ++heard; };
    panel->Sensor().Links().Add(&sensorLink);
    // The temperature is in half degrees, so 42 gives 21.0. The exact count of one catches a frame
    // that is handed to the thermostat twice.
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x21, {Cmd::SensorTemperature, 42, 0, 0}));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(panel->Sensor().GetTemperature(), 21.0);
    panel->Sensor().Links().Remove(&sensorLink);
}
