/*
 * Checks the dimmer models from the single dimmer to generation 20: what their status frames
 * change, how actions and settings are laid out in memory, and what the defaults are. Frames go
 * through the fixture's Receive to one module, whose channels are then read back. For memory, a
 * test sets values, calls Serialize and looks at bytes, or writes bytes and calls Deserialize. The
 * build number chooses the layout, so the same setting may sit at another address or in another
 * form; the closing round trip fills a module for each listed layout and compares.
 */
#include "RoundTripFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exceptions.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class Dimmers : public ModelFixture
{
protected:
    // Sends from the module's own main address, so a test with several modules reaches the
    // intended one.
    static void Receive(TModule& module, std::vector<uint8_t> data)
    {
        module.TranslatePacket(Frame(TPriority::yqLow, module.MainAddress(), std::move(data)));
    }
    // "level/status/steps" of each channel.
    static QStringList States(const TDimChannels& channels)
    {
        QStringList states;
        for (int i = 0; i < channels.Count(); ++i) {
            const TDimChannel& c = *channels.GetChannelBySubIdx(i);
            states << QStringLiteral("%1/%2/%3").arg(c.ActualLevel().Level).arg(int(c.DimmerStatus())).arg(c.ProgramStepsEnabled());
        }
        return states;
    }
};

} // namespace

TEST(DimmerLevels, PercentToTheLevelOfTheDimmingCurve)
{
    // The expected levels fit the logarithmic DALI curve 1 + 253 / 3 * (log10(percent) + 1), moved
    // to the next whole level above: 1.0 gives 85.33 and becomes 86, 0.1 gives 1 and becomes 2.
    // 97.31 just passes 253 and reaches the top, 254, where 97.3 does not. Percentages below the
    // curve's start, such as 0.05, still give 1; zero or less is off.
    const struct
    {
        double Percent;
        int Level;
    } cases[] = {{0, 0}, {-5, 0}, {100, 254}, {150, 254}, {1.0, 86}, {0.05, 1}, {0.1, 2}, {50, 229}, {99.9, 254}, {97.31, 254}, {97.3, 253}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentToDimLevel(c.Percent), c.Level) << c.Percent;
}

TEST_F(Dimmers, TheFactoryMakesEachDimmerModel)
{
    const struct
    {
        TModuleType Type;
        const std::type_info& Class;
        int MemorySize;
    } cases[] = {
        {TModuleType::KMQ07, typeid(TKMQ07), 256},       {TModuleType::VOR20, typeid(TKMQ20), 256},
        {TModuleType::KMQ15, typeid(TKMQ15), 256},       {TModuleType::KMQ18, typeid(TKMQ18), 1024},
        {TModuleType::VIZ21, typeid(TKMQ21), 256},       {TModuleType::KMQ44, typeid(TKMQ44), 256},
        {TModuleType::KMQ36_20, typeid(TKMQ36_20), 2048}, {TModuleType::KMQ58_20, typeid(TKMQ58_20), 2048},
    };
    for (const auto& c : cases) {
        const auto module = TModuleFactory::CreateModule(c.Type);
        ASSERT_TRUE(module) << int(c.Type);
        const TModule& made = *module;
        EXPECT_EQ(typeid(made), c.Class) << int(c.Type);
        EXPECT_EQ(module->TypeId(), c.Type);
        EXPECT_EQ(module->Memory().Size(), c.MemorySize) << int(c.Type);
    }
}

TEST_F(Dimmers, GenerationTwentyStatusFrames)
{
    TKMQ58_20* module = Add<TKMQ58_20>(0x20, 0x2614);
    const TDimChannels& channels = module->DimChannels();
    TStatusCounter second(*channels.GetChannelBySubIdx(1));
    TStatusCounter sixth(*channels.GetChannelBySubIdx(5));

    // Levels of consecutive channels from channel 3 on.
    Receive(*module, {0xA5, 3, 10, 20, 30});
    Receive(*module, {0xA5, 1, 5, 6});
    EXPECT_EQ(States(channels), (QStringList{"5/0/1", "6/0/1", "10/0/1", "20/0/1", "30/0/1", "0/0/1", "0/0/1", "0/0/1"}));
    EXPECT_EQ(second.Count, 1);
    EXPECT_EQ(sixth.Count, 0);

    // Channel 2 is on and forced on; channel 1 is off.
    Receive(*module, {0xEE, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00});
    // Channel 2 has its bit 0x02 in data 1 and in data 3, so it keeps its level 6 and gets status
    // 2. The others have no on bit, and their level goes to 0.
    EXPECT_EQ(States(channels).mid(0, 3), (QStringList{"0/0/1", "6/2/1", "0/0/1"}));
    EXPECT_TRUE(channels.GetChannelBySubIdx(1)->GetForceStatus());
    // An error comes before forced off, forced on and inhibited; data 5 stops the program steps.
    Receive(*module, {0xEE, 0xFF, 0x01, 0x03, 0x07, 0x04, 0x05});
    // Channels 1 and 3 have an error bit in data 6, 0x05, and show 4 whatever else is set. Channel
    // 2 has bits in both data 3 and data 4, and data 4 wins with status 3. Channel 3 alone is in
    // data 5, 0x04. Channel 4 is on, but the frame carries no levels, so it stays at 0 and
    // inactive.
    EXPECT_EQ(States(channels).mid(0, 4), (QStringList{"0/4/1", "6/3/1", "0/4/0", "0/0/1"}));
    // An error makes a channel active even at level 0.
    EXPECT_TRUE(channels.GetChannelBySubIdx(2)->IsActive());
    EXPECT_FALSE(channels.GetChannelBySubIdx(3)->IsActive());

    // A settings answer reaches the channels from data 1 on.
    Receive(*module, {0xE8, 7, 0x1A, 77});
    EXPECT_EQ(States(channels).mid(5), (QStringList{"0/0/1", "77/0/1", "77/0/1"}));

    // Frames too short for what they carry are reported.
    EXPECT_THROW(Receive(*module, {0xEE, 0x01, 0x00}), EBusError);
    EXPECT_THROW(Receive(*module, {0xE8, 1}), EBusError);
}

TEST_F(Dimmers, VariableAndSingleDimmerStatus)
{
    TKMQ18* four = Add<TKMQ18>(0x20, 0x1915);
    const auto value = [&](int i) { return four->Dimmers().GetChannelBySubIdx(i)->Value(); };
    const auto state = [&](int i) { return four->Dimmers().GetChannelBySubIdx(i)->State(); };
    // Only the dimmer named in data 1 (dimmer 3 has id 4) takes the frame.
    Receive(*four, {0xB8, 4, 2, 99});
    // Data 1 is an id bit, 4 for dimmer 3, data 2 the state and data 3 the value; state 2 is
    // forced on and 1 inhibited.
    EXPECT_EQ(value(2), 99);
    EXPECT_EQ(state(2), TChannelState::csForcedOn);
    EXPECT_EQ(value(1), 0);
    // The dimmer status frame takes the same form; a state above 3 leaves the state.
    Receive(*four, {0xEE, 4, 7, 50});
    // State 7 is out of range, yet the value of the same frame is taken.
    EXPECT_EQ(value(2), 50);
    EXPECT_EQ(state(2), TChannelState::csForcedOn);
    Receive(*four, {0xEE, 8, 1, 0});
    EXPECT_EQ(state(3), TChannelState::csInhibited);
    EXPECT_FALSE(four->Dimmers().GetChannelBySubIdx(3)->IsActive());

    // The single dimmer owns the frame: data 2 is its value.
    TKMQ07* single = Add<TKMQ07>(0x21, 0x0819);
    Receive(*single, {0xEE, 0x09, 128});
    EXPECT_EQ(single->Dimmer().GetDimValue(), 128);
    EXPECT_THROW(Receive(*four, {0xB8, 4, 2}), EBusError);
}

TEST_F(Dimmers, ActionLimitsFollowTheBuild)
{
    const struct
    {
        TModuleType Type;
        int Build;
        TActionLimitType LimitType;
        int Limit;
    } cases[] = {
        {TModuleType::KMQ07, 0x0743, TActionLimitType::altAction, 14},
        {TModuleType::KMQ07, 0x0744, TActionLimitType::altAction, 0}, // no table layout known
        {TModuleType::KMQ07, 0x0818, TActionLimitType::altAction, 0},
        {TModuleType::KMQ07, 0x0819, TActionLimitType::altAction, 13},
        {TModuleType::VOR20, 0x1046, TActionLimitType::altAction, 13},
        {TModuleType::KMQ15, 0x1219, TActionLimitType::altAction, 12},
        {TModuleType::KMQ18, 0x1433, TActionLimitType::altChannel, 37},
        {TModuleType::KMQ18, 0x1434, TActionLimitType::altChannel, 32},
        {TModuleType::VIZ21, 0x140F, TActionLimitType::altModule, 37},
        {TModuleType::VIZ21, 0x1410, TActionLimitType::altModule, 24},
        // The second layout has room for 24 records whatever the build.
        {TModuleType::KMQ44, 0x1400, TActionLimitType::altModule, 24},
        {TModuleType::KMQ44, 0x1915, TActionLimitType::altModule, 24},
        {TModuleType::KMQ36_20, 0x2538, TActionLimitType::altModule, 138},
        {TModuleType::KMQ58_20, 0x0000, TActionLimitType::altModule, 90},
    };
    for (const auto& c : cases) {
        // The limits follow SetBuild, so it comes before they are read. For the single dimmers the
        // limit is the number of address and mask pairs in a group: 28 bytes hold 14, 26 hold 13
        // and 24 hold 12. The four-channel dimmer drops from 37 to 32 at build 0x1434, where its
        // second layout begins.
        auto module = TModuleFactory::CreateModule(c.Type);
        module->SetBuild(c.Build);
        for (TChannel* channel : module->Channels()) {
            EXPECT_EQ(channel->Actions().LimitType(), c.LimitType) << int(c.Type) << " " << std::hex << c.Build;
            EXPECT_EQ(channel->Actions().Limit(), c.Limit) << int(c.Type) << " " << std::hex << c.Build;
        }
    }
}

TEST_F(Dimmers, MinimumControlFactorByLayout)
{
    TKMQ18* four = Add<TKMQ18>(0x20, 0x1434);
    four->Dimmers().GetChannelBySubIdx(1)->SetMinControlFactor(40);
    four->Serialize();
    // The second dimmer's page starts at 256. The four-channel model stores the factor reversed on
    // a scale of 255: (100 - 40) * 2.55 = 153, so a byte of 0 reads as 100.
    EXPECT_EQ(four->Memory().Data(256 + 211), 153);
    four->Memory().SetData(256 + 211, 0);
    four->Deserialize();
    EXPECT_EQ(four->Dimmers().GetChannelBySubIdx(1)->MinControlFactor(), 100);
    four->Memory().SetData(256 + 211, 153);
    four->Deserialize();
    EXPECT_EQ(four->Dimmers().GetChannelBySubIdx(1)->MinControlFactor(), 40);

    TKMQ21* one = Add<TKMQ21>(0x21, 0x1410);
    one->Dimmers().GetChannelBySubIdx(0)->SetMinControlFactor(40);
    one->Serialize();
    // This model stores the percentage as it is.
    EXPECT_EQ(one->Memory().Data(163), 40);
}

TEST_F(Dimmers, TheFirstLayoutsLastRecordsReachTheModule)
{
    // 37 records fill 0 .. 221 of a page; only the second layout keeps 214 .. 221 for the module.
    TKMQ18* four = Add<TKMQ18>(0x20, 0x1219);
    // Records take 6 bytes, so 37 of them end at 37 * 6 - 1 = 221 and the last one starts at 216.
    // Number 36 has initiator 36 % 4 = 0, hence mask 1.
    TChannelActions& actions = four->Dimmers().GetChannelBySubIdx(1)->Actions();
    for (int i = 0; i < 37; ++i)
        actions.Add(Initiator(i % 4), i)->SetParameters({i, 0, 0, 0});
    four->Serialize();
    EXPECT_EQ(Image(*four, 256 + 216, 6), (TBytes{InitiatorAddress, 1, 36, 36, 0, 0}));
    for (int32_t a = 214; a <= 221; ++a)
        EXPECT_FALSE(four->Memory().WriteProtected(256 + a)) << a;

    // The protection has to follow the build: after the change the same bytes are closed in each
    // of the four pages, while 213 stays open.
    four->SetBuild(0x1434);
    four->Serialize();
    for (int page = 0; page < 4; ++page) {
        EXPECT_TRUE(four->Memory().WriteProtected(256 * page + 214)) << page;
        EXPECT_TRUE(four->Memory().WriteProtected(256 * page + 221)) << page;
        EXPECT_FALSE(four->Memory().WriteProtected(256 * page + 213)) << page;
    }
}

TEST_F(Dimmers, SingleDimmerBuildsWithoutATableKeepTheirTableArea)
{
    for (const int build : {0x0744, 0x0818}) {
        TKMQ07* module = Add<TKMQ07>(0x20, build);
        TBytes area;
        for (int32_t a = 0; a < 240; ++a) {
            // The bytes look like address and mask pairs, so actions would appear if the area were
            // read as a table.
            area.push_back(uint8_t(a % 2 ? 0x01 : InitiatorAddress));
            module->Memory().SetData(a, area.back());
            module->Memory().SetSnapshotData(a, area.back());
        }
        module->Deserialize();
        EXPECT_EQ(Image(*module, 0, 240), area) << std::hex << build;
        EXPECT_TRUE(module->Memory().WriteProtected(0));
        EXPECT_TRUE(module->Memory().WriteProtected(239));
        EXPECT_FALSE(module->Memory().WriteProtected(240));
        EXPECT_EQ(module->Dimmer().Actions().OwnCount(), 0);
        // A build with a known table opens the area at once, without a Serialize.
        module->SetBuild(0x0819);
        EXPECT_FALSE(module->Memory().WriteProtected(0));
        // The next turn adds its module at 0x20 again; the pointer must not be used from here on.
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(Dimmers, SingleDimmerTables)
{
    // Numbers 0 to 6 as address/mask pairs in groups, number 7 with its dim value beside.
    TKMQ07* module = Add<TKMQ07>(0x20, 0x0743);
    TChannelActions& actions = module->Dimmer().Actions();
    actions.Add(Initiator(0), 2);
    // Initiators 0 and 2 share an address and an action number, so their bits merge into one pair
    // with mask 0x01 + 0x04 = 0x05.
    actions.Add(Initiator(2), 2);
    actions.Add(Initiator(1), 7)->SetP1(0x40);
    module->Serialize();
    // Groups are 28 bytes: number 2 starts at 56, number 7 at 196, and the dim values follow the
    // eight groups at 224. The 0xFF after a pair marks the next entry as free.
    EXPECT_EQ(Image(*module, 56, 3), (TBytes{InitiatorAddress, 0x05, 0xFF}));
    EXPECT_EQ(Image(*module, 196, 3), (TBytes{InitiatorAddress, 0x02, 0xFF}));
    EXPECT_EQ(module->Memory().Data(224), 0x40);

    module->SetBuild(0x0819);
    module->Serialize();
    // The same table with groups of 26 bytes: 52, 182 and 208.
    EXPECT_EQ(Image(*module, 52, 2), (TBytes{InitiatorAddress, 0x05}));
    EXPECT_EQ(Image(*module, 182, 2), (TBytes{InitiatorAddress, 0x02}));
    EXPECT_EQ(module->Memory().Data(208), 0x40);

    // The LED dimmer keeps two parameters per atmosphere.
    TKMQ15* led = Add<TKMQ15>(0x21, 0x1219);
    led->Dimmer().Actions().Add(Initiator(3), 7)->SetParameters({0x11, 0x22, 0, 0});
    led->Serialize();
    // With groups of 24 bytes number 7 starts at 168. The first parameters begin at 192 and the
    // second ones 12 bytes on, at 204, which leaves one for each of the 12 pairs.
    EXPECT_EQ(Image(*led, 168, 2), (TBytes{InitiatorAddress, 0x08}));
    EXPECT_EQ(led->Memory().Data(192), 0x11);
    EXPECT_EQ(led->Memory().Data(204), 0x22);
}

TEST_F(Dimmers, ModuleTypeFramesOfTheFamilies)
{
    TKMQ07* single = Add<TKMQ07>(0x20, 0);
    Receive(*single, {0xFF, 0x07, 0x00, 0x00, 0x00, 0x08, 0x19});
    EXPECT_EQ(single->Build(), 0x0819);
    // The LED dimmer's build is in the last two bytes, whatever the length.
    TKMQ15* led = Add<TKMQ15>(0x21, 0);
    Receive(*led, {0xFF, 0x0F, 0x12, 0x19});
    EXPECT_EQ(led->Build(), 0x1219);
    TKMQ18* four = Add<TKMQ18>(0x22, 0);
    Receive(*four, {0xFF, 0x12, 0x01, 0x02, 0x00, 0x19, 0x15, 0x01});
    // The serial is in bytes 2 and 3, the build in 5 and 6 and the terminator in 7. Generation 20
    // reports its terminator the same way but does not let it be set.
    EXPECT_EQ(four->Serial(), 0x0102);
    EXPECT_EQ(four->Build(), 0x1915);
    EXPECT_TRUE(four->CanSetTerminator());
    TKMQ36_20* twenty = Add<TKMQ36_20>(0x23, 0);
    Receive(*twenty, {0xFF, 0x24, 0x03, 0x04, 0x00, 0x25, 0x38, 0x01});
    EXPECT_EQ(twenty->Build(), 0x2538);
    EXPECT_TRUE(twenty->Terminator());
    EXPECT_FALSE(twenty->CanSetTerminator());
}

TEST_F(Dimmers, FactoryDefaults)
{
    TKMQ21* one = Add<TKMQ21>(0x20, 0x1915);
    TVariableDimmer& dimmer = *one->Dimmers().GetChannelBySubIdx(0);
    dimmer.SetCaption("Hall");
    dimmer.ClearPresets();
    dimmer.SetMinControlFactor(30);
    dimmer.SetAutoStatus(9);
    dimmer.SetDimCurve(TDimCurve::dcLog);
    one->SetDimSpeed(TDimSpeed::dsSlow);
    one->FactoryDefaults();
    EXPECT_EQ(dimmer.GetCaption(), "Dimmer 1");
    EXPECT_EQ(dimmer.GetPreset(0), 25);
    EXPECT_EQ(dimmer.GetPreset(6), 25);
    EXPECT_EQ(dimmer.GetPreset(7), 255);
    EXPECT_TRUE(dimmer.Mode());
    EXPECT_EQ(dimmer.MinControlFactor(), 0);
    // The automatic status survives the defaults, unlike the other values changed above.
    EXPECT_EQ(dimmer.AutoStatus(), 9);
    EXPECT_EQ(dimmer.DimCurve(), TDimCurve::dcLinear);
    EXPECT_EQ(one->DimSpeed(), TDimSpeed::dsFast);

    TKMQ18* four = Add<TKMQ18>(0x21, 0x1915);
    four->Dimmers().GetChannelBySubIdx(0)->SetMinControlFactor(30);
    four->FactoryDefaults();
    EXPECT_FALSE(four->Dimmers().GetChannelBySubIdx(0)->Mode());
    // On the four-channel model the control factor is kept and the mode is off, so the two
    // variable dimmers differ in their defaults.
    EXPECT_EQ(four->Dimmers().GetChannelBySubIdx(0)->MinControlFactor(), 30);

    EXPECT_EQ(Add<TKMQ15>(0x22, 0x1219)->Dimmer().GetCaption(), "LED Dimmer 1");
    TKMQ36_20* twenty = Add<TKMQ36_20>(0x23, 0x2538);
    TDimChannel& channel = *twenty->DimChannels().GetChannelBySubIdx(1);
    channel.SetMinimumLevel(9);
    channel.Scenes().Item(0).Level = 1;
    twenty->FactoryDefaults();
    EXPECT_EQ(channel.GetCaption(), "Channel 2");
    EXPECT_EQ(channel.MinimumLevel(), 0);
    EXPECT_EQ(channel.MaximumLevel(), 254);
    EXPECT_EQ(channel.FadeTimeRate().Value(), 0x87);
    EXPECT_EQ(channel.MinimumControlVoltage(), 150);
    // The first four scenes sit at about a quarter, half, three quarters and the whole of the top
    // level 254; 39 characters reach just past the fourth level.
    EXPECT_EQ(DescribeScenes(channel.Scenes()).left(39), "63/0/0/0/0 127/0/0/0/0 191/0/0/0/0 254/");
    EXPECT_EQ(channel.Scenes().Item(7).Level, 0);
    EXPECT_EQ(channel.Scenes().Item(8).Level, 255);
}

TEST_F(Dimmers, SensorStatusRequests)
{
    Add<TKMQ18>(0x20, 0x1915)->RequestSensorStatus();
    Add<TKMQ58_20>(0x21, 0x2614)->RequestSensorStatus();
    // 0F is the sum of the four dimmer ids 1, 2, 4 and 8. 1A is the code that the settings answer
    // carries in the status frame test.
    EXPECT_EQ(Online.Written(2), (QStringList{"FB 20: FA 0F", "FB 21: E7 FF 00 1A"}));
}

namespace {

class DimmerRoundTrip : public RoundTripFixture
{
protected:
    // The variable dimmers' second layouts and generation 20 keep the module's own fields.
    static bool KeepsModuleFields(TModule& module)
    {
        if (dynamic_cast<TKMQ73_20*>(&module))
            return true;
        // TKMQ21 is asked itself, as its layout depends on the build. The four-channel dimmer is
        // told by its type, with 0x1434 as the first build of the second layout.
        if (auto* one = dynamic_cast<TKMQ21*>(&module))
            return one->IsV2(module.Build());
        return module.TypeId() == TModuleType::KMQ18 && module.Build() >= 0x1434;
    }

    // Gives the fields a layout can store values of their own. A field it cannot store has to keep
    // its default, or the comparison after reading would fail.
    void Fill(TModule& module)
    {
        if (KeepsModuleFields(module)) {
            module.SetCaption("Dining room dimmers");
            module.SetLayer(0x0102);
            module.SetTerminatorStatus(true);
        }
        int k = 0;
        for (TChannel* channel : module.Channels()) {
            channel->SetCaption(QStringLiteral("Lamp %1").arg(++k));
            if (auto* dimmer = dynamic_cast<TVariableDimmer*>(channel))
                FillVariable(*dimmer, k);
            if (auto* dim = dynamic_cast<TDimChannel*>(channel))
                FillGeneration20(*dim, k);
        }
        if (auto* var = dynamic_cast<TKMVAR*>(&module); var && module.Build() >= 0x1915)
            var->SetDimSpeed(TDimSpeed::dsSlow);
        if (auto* single = dynamic_cast<TSingleDimmerModule*>(&module)) {
            TChannelActions& actions = single->Dimmer().Actions();
            actions.Add(Initiator(0), 1);
            actions.Add(Initiator(1), 1);
            actions.Add(Initiator(2), 6);
            // Only the LED dimmer keeps a second value for an atmosphere, so the others get 0
            // there.
            actions.Add(Initiator(3), 7)->SetParameters({0x30, module.TypeId() == TModuleType::KMQ15 ? 0x05 : 0, 0, 0});
        }
    }
    // Values are built from the channel number k, so that swapped channels show: preset 2 of
    // channel 3 is 2 * 7 + 3 = 17. The logarithmic curve goes only to odd channels of the
    // four-channel model. The two actions come from different initiators, k and k + 1 modulo 4.
    void FillVariable(TVariableDimmer& dimmer, int k)
    {
        for (int i = 0; i < TVariableDimmer::StoredPresets; ++i)
            dimmer.SetPreset(i, uint8_t(i * 7 + k));
        const bool curve = dimmer.Parent().TypeId() == TModuleType::KMQ18;
        dimmer.SetDimCurve(curve && k % 2 ? TDimCurve::dcLog : TDimCurve::dcLinear);
        dimmer.SetMode(k % 2 == 0);
        dimmer.SetStartDelay(uint8_t(k));
        dimmer.SetSwitchOffDelay(uint8_t(10 + k));
        if (KeepsModuleFields(dimmer.Parent())) {
            dimmer.SetAutoStatus(uint8_t(k));
            dimmer.SetMinControlFactor(20 + k);
        }
        dimmer.Actions().Add(Initiator(k % 4), 12)->SetParameters({50 + k, 0xFF, 0xFF, 0});
        dimmer.Actions().Add(Initiator((k + 1) % 4), 24)->SetParameters({1, 2, 0xFF, 0});
    }
    void FillGeneration20(TDimChannel& channel, int k)
    {
        channel.SetMinimumLevel(uint8_t(k));
        channel.SetMaximumLevel(uint8_t(200 + k));
        channel.FadeTimeRate().SetValue(uint8_t(0x30 + k));
        channel.SetMinimumControlVoltage(uint8_t(100 + k));
        for (int s = 0; s < channel.Scenes().Count(); ++s)
            channel.Scenes().Item(s).Level = uint8_t(s * 10 + k);
        // "Dim up/down" names the channel in its third byte; "Forced off" has a duration.
        channel.Actions().Add(Initiator(k % 4), 20)->SetParameters({0xFF, 0xFF, 0xFF, 0});
        channel.Actions().Add(Initiator((k + 1) % 4), 2)->SetParameters({0x0A, 0xFF, 0xFF, 0});
        // The programs belong to the module, so each channel writes the same alarm and the last
        // one stays: 6:08 with eight channels. The cast is to a reference and throws std::bad_cast
        // if the module has no programs.
        auto& programs = dynamic_cast<IPrograms&>(channel.Parent()).GetProgramCollection();
        programs.GetAlarm(0).WakeUpTime().SetTo(6, k);
        programs.SolarCalendar().SetSunset(false);
    }
};

} // namespace

TEST_F(DimmerRoundTrip, EveryLayoutComesBackWhole)
{
    const struct
    {
        TModuleType Type;
        int Build;
    } variants[] = {
        {TModuleType::KMQ07, 0x0743},    // groups of 28 bytes
        {TModuleType::KMQ07, 0x0819},    // groups of 26 bytes
        {TModuleType::VOR20, 0x1046},    // as KMQ07
        {TModuleType::KMQ15, 0x1219},    // groups of 24 bytes, two atmosphere values
        {TModuleType::KMQ18, 0x1219},    // first layout
        {TModuleType::KMQ18, 0x1434},    // second layout
        {TModuleType::KMQ18, 0x1915},    // with the dim speed
        {TModuleType::VIZ21, 0x1201},    // first layout without the curve
        {TModuleType::VIZ21, 0x1915},    // second layout
        {TModuleType::KMQ44, 0x1515},    // always the second layout
        {TModuleType::KMQ36_20, 0x2538}, // two channels and the common run
        {TModuleType::KMQ58_20, 0x2614}, // eight channels
    };
    for (const auto& v : variants) {
        // The build is printed in hexadecimal, as in the table, to name the layout that failed.
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(v.Type)).arg(v.Build, 4, 16).toStdString());
        TModule* module = Create(v.Type, v.Build);
        Fill(*module);
        ExpectComesBackWhole(module);
    }
}
