/*
 * Checks the blind modules of three generations through the memory image they keep, the frames
 * they take in and the commands they send. A test puts a module at a bus address with a chosen
 * build, because the build picks the memory layout. It then either passes frames through the
 * module's packet handling and looks at the blinds, or changes settings, serializes and compares
 * image bytes. Settings reach the image with Serialize, and raw bytes reach the model with
 * Deserialize. Loops that reuse one address remove the module at the end of each pass. The
 * round-trip part at the end fills modules with values their build can store.
 */
#include "RoundTripFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exceptions.h"
#include "Quorix/IO/Packet.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class Blinds : public ModelFixture
{
protected:
    // Goes through TranslatePacket with the module's own address instead of calling a handler
    // directly. An exception thrown while the frame is read comes back to the caller, and the
    // checks on short frames rely on that.
    static void Receive(TModule& module, std::vector<uint8_t> data)
    {
        module.TranslatePacket(Frame(TPriority::yqLow, module.MainAddress(), std::move(data)));
    }
    // "status/position/extended/mode/locked" of a blind.
    static QString State(const TBlind_V2& blind)
    {
        // The enums are cast to int so that the text holds their numbers: "1/55/6/3/1" is status
        // 1, position 55, extended state 6, mode 3, locked.
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(int(blind.Status()))
            .arg(blind.Position())
            .arg(int(blind.StatusExt()))
            .arg(int(blind.Mode()))
            .arg(blind.Locked());
    }
};

} // namespace

TEST_F(Blinds, TheFactoryMakesEachBlindModel)
{
    const struct
    {
        TModuleType Type;
        const std::type_info& Class;
        int MemorySize;
        int Blinds;
    } cases[] = {
        {TModuleType::KMQ03, typeid(TKMQ03), 128, 1},      {TModuleType::KMQ09, typeid(TKMQ09), 256, 2},
        {TModuleType::KMQ28, typeid(TKMQ28), 384, 1},      {TModuleType::KMQ43, typeid(TKMQ43), 384, 1},
        {TModuleType::KMQ29, typeid(TKMQ29), 512, 2},      {TModuleType::KMQ29_10, typeid(TKMQ29_10), 512, 2},
        {TModuleType::KMQ29_20, typeid(TKMQ29_20), 2048, 2},
    };
    for (const auto& c : cases) {
        const auto module = TModuleFactory::CreateModule(c.Type);
        ASSERT_TRUE(module) << int(c.Type);
        // typeid on a reference to a polymorphic class gives the class of the object itself, so
        // the factory has to make exactly the listed class; a derived one would fail.
        const TModule& made = *module;
        EXPECT_EQ(typeid(made), c.Class) << int(c.Type);
        // No build is set here, so this is the size a module starts with. KMQ09 starts at 256
        // bytes and grows to 512 when build 0x0815 is set.
        EXPECT_EQ(module->Memory().Size(), c.MemorySize) << int(c.Type);
        int blinds = 0;
        // Hubs are channels too but move no blind, so they are left out of the count.
        for (TChannel* channel : module->Channels())
            blinds += channel->GetChannelType() == TChannelType::chHub ? 0 : 1;
        EXPECT_EQ(blinds, c.Blinds) << int(c.Type);
    }
}

TEST_F(Blinds, PositionConversion)
{
    TKMQ29* module = Add<TKMQ29>(0x20, 0x2205);
    TBlind_V2& blind = *module->Blinds().GetChannelBySubIdx(0);
    // With 20, 2 and 1 the delays leave 100 - 10 - 5 = 85 for the position. Pct2Calc(33) is 10 +
    // 33 * 0.85 = 38.05, so 38; Calc2Pct(33) is (33 - 10) / 0.85 = 27.06, so 27. Calc2Pct(8) gives
    // 0 because 8 lies within the first 10, and 96 gives 100 because it lies beyond 95. The ends 0
    // and 100 map to themselves.
    const struct
    {
        int Timeout, Unwind, Collapse;
        // Calc is Pct2Calc(Value) and Pct is Calc2Pct(Value): the same input goes to both
        // directions, so a row is not a round trip.
        int Value, Calc, Pct;
    } cases[] = {
        // a = 10 %, b = 5 % of the travel time.
        {20, 2, 1, 33, 38, 27},
        {20, 2, 1, 38, 42, 33},
        {20, 2, 1, 8, 17, 0},
        {20, 2, 1, 96, 92, 100},
        {20, 2, 1, 0, 0, 0},
        {20, 2, 1, 100, 100, 100},
        // Without a travel time the delays count for nothing.
        {0, 2, 1, 33, 33, 33},
        // Delays that take the whole travel time: positions stay within 0 to 100.
        {10, 20, 0, 50, 100, 0},
        {10, 0, 20, 50, 0, 100},
        {10, 6, 5, 50, 55, 0},
        {10, 6, 5, 70, 53, 100},
        // Values above 100 are no positions.
        {20, 2, 1, 255, 255, 255},
    };
    for (const auto& c : cases) {
        // Both conversions depend on these three settings, and the blind is reused, so each pass
        // sets them all. With 10, 6 and 5 the delays add up to 110 percent and the slope turns
        // negative: 60 - 50 * 0.1 = 55 and 60 - 70 * 0.1 = 53.
        blind.SetTimeout(c.Timeout);
        blind.SetUnwindDelay(uint8_t(c.Unwind));
        blind.SetCollapseDelay(uint8_t(c.Collapse));
        EXPECT_EQ(blind.Pct2Calc(c.Value), c.Calc) << c.Timeout << " " << c.Unwind << " " << c.Collapse << " " << c.Value;
        EXPECT_EQ(blind.Calc2Pct(c.Value), c.Pct) << c.Timeout << " " << c.Unwind << " " << c.Collapse << " " << c.Value;
    }
}

TEST_F(Blinds, StatusFramesOfEachGeneration)
{
    // First generation: two bits of data 3 per blind, for the blind named in data 1.
    TKMQ09* first = Add<TKMQ09>(0x20, 0x0815);
    TBlind& upper = *first->Blinds().GetChannelBySubIdx(0);
    TBlind& lower = *first->Blinds().GetChannelBySubIdx(1);
    // 0x09 ends in the bits 1001: 01 for the upper blind and 10 for the lower. The mask 0x0C names
    // the lower one alone, so the upper stays halted although its bits say up.
    Receive(*first, {0xEC, 0x0C, 0x00, 0x09});
    EXPECT_EQ(lower.Status(), TBlindStatus::blDown);
    EXPECT_EQ(upper.Status(), TBlindStatus::blHalt);
    // The same data byte with the mask 0x03 now reaches the upper blind, whose bits 01 mean up.
    Receive(*first, {0xEC, 0x03, 0x00, 0x09});
    EXPECT_EQ(upper.Status(), TBlindStatus::blUp);
    EXPECT_TRUE(upper.IsActive());

    // Second generation: one frame per blind.
    TKMQ29* second = Add<TKMQ29>(0x21, 0x2205);
    const TBlind_V2& one = *second->Blinds().GetChannelBySubIdx(0);
    const TBlind_V2& two = *second->Blinds().GetChannelBySubIdx(1);
    // The frame names the second blind, then gives status 1, position 55 and extended state 6; the
    // low two bits of 0xF3 are mode 3. The first blind has had no frame and keeps its zeros.
    Receive(*second, {0xEC, 0x02, 0x00, 0x01, 0x00, 55, 6, 0xF3});
    EXPECT_EQ(State(two), "1/55/6/3/1");
    EXPECT_EQ(State(one), "0/0/0/0/0");
    // A status above 2 and an unknown extended state leave theirs.
    Receive(*second, {0xEC, 0x02, 0x00, 0x03, 0x00, 60, 9, 0x01});
    // An unusable value does not discard the frame: status and extended state stay, while
    // position, mode and lock are taken over.
    EXPECT_EQ(State(two), "1/60/6/1/0");
    Receive(*second, {0xEC, 0x02, 0x00, 0x02, 0x00, 60, 4, 0x00});
    // Extended state 4 reads as forced down. The const_cast is needed because the reference is
    // const and the interface is not; the dynamic_cast throws if the blind does not implement the
    // interface.
    EXPECT_EQ(dynamic_cast<IForceableBlind&>(const_cast<TBlind_V2&>(two)).GetForceStatus(), TBlindForceStatus::bfsForceDown);

    // Generation 20: one frame for both, blind 1 in the low nibbles.
    TKMQ29_20* twenty = Add<TKMQ29_20>(0x22, 0x2516);
    Receive(*twenty, {0xEC, 0x21, 40, 70, 0x60, 0x10});
    // 0x21 holds status 1 for blind 1 and 2 for blind 2. The positions 40 and 70 have a byte each,
    // and 0x60 splits into the extended states 0 and 6.
    EXPECT_EQ(State(*twenty->Blinds().GetChannelBySubIdx(0)), "1/40/0/0/0");
    EXPECT_EQ(State(*twenty->Blinds().GetChannelBySubIdx(1)), "2/70/6/1/1");

    // Both frames stop after four bytes, where the complete ones above have eight and six. A frame
    // that is too short is reported as an exception.
    EXPECT_THROW(Receive(*second, {0xEC, 0x01, 0x00, 0x01}), EBusError);
    EXPECT_THROW(Receive(*twenty, {0xEC, 0x21, 40, 70}), EBusError);
}

TEST_F(Blinds, ModuleWideBitsOfTheStatusFrames)
{
    TKMQ29* second = Add<TKMQ29>(0x20, 0x2205);
    // The image holds the model, as after a scan. Only the first blind's frame carries them.
    second->Serialize();
    // Bits 2 and 6 of 0x28 are clear, so reading them would switch alarm 1 and sunrise off. Both
    // are still on afterwards, which shows that the frame of the second blind left them alone.
    Receive(*second, {0xEC, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28});
    EXPECT_TRUE(second->GetAlarm1().Enabled());
    EXPECT_TRUE(second->GetSolarCalendar().Sunrise());
    // 0xB8 is 1011 1000. Bit 2 clear and bit 4 set turn alarm 1 off and alarm 2 on; bit 6 clear
    // and bit 7 set do the same for sunrise and sunset.
    Receive(*second, {0xEC, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB8});
    EXPECT_FALSE(second->GetAlarm1().Enabled());
    EXPECT_TRUE(second->GetAlarm2().Enabled());
    EXPECT_FALSE(second->GetSolarCalendar().Sunrise());
    EXPECT_TRUE(second->GetSolarCalendar().Sunset());
    // Both alarms in the group (bits 3 and 5).
    EXPECT_TRUE(second->GetAlarm1().Global());
    EXPECT_TRUE(second->GetAlarm2().Global());

    TKMQ29_20* twenty = Add<TKMQ29_20>(0x21, 0x2516);
    TProgramCollection& programs = twenty->GetProgramCollection();
    // 0x46 is 0100 0110: the low two bits select winter, bit 2 enables the first alarm and bit 6
    // sunrise, and the clear bit 7 leaves sunset off. GetAlarm counts from zero.
    Receive(*twenty, {0xEC, 0x00, 0, 0, 0, 0, 0, 0x46});
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgWinter);
    EXPECT_TRUE(programs.GetAlarm(0).Enabled());
    EXPECT_TRUE(programs.SolarCalendar().Sunrise());
    EXPECT_FALSE(programs.SolarCalendar().Sunset());
    // The module status frame has no byte 8: its program bits are not read.
    Receive(*twenty, {0xED, 0x00, 0, 0, 0, 0, 0x01, 0x00});
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgWinter);
}

TEST_F(Blinds, OlderBuildsLimitTheBlindDelaysOnReading)
{
    // The two builds stand on either side of the change: 0x1933 cuts the stored 200 down to 120,
    // 0x1934 takes it as it is.
    for (const auto& [build, delay] : {std::pair{0x1933, 120}, std::pair{0x1934, 200}}) {
        TKMQ29* module = Add<TKMQ29>(0x20, build);
        // One link takes five bytes: two for the initiator, then action 0, P1 = 200 and P2 = 5.
        // The 0xFF stands where the next link would begin and ends the list.
        module->Memory().WriteArray(256, TBytes{InitiatorAddress, 0x01, 0x00, 200, 0x05, 0xFF});
        module->Deserialize();
        TChannelActions& actions = module->Blinds().GetChannelBySubIdx(0)->Actions();
        // An assertion that stops the test, because the lines below use the first action.
        ASSERT_EQ(actions.OwnCount(), 1) << std::hex << build;
        EXPECT_EQ(actions.GetAction(0)->P1(), delay) << std::hex << build;
        EXPECT_EQ(actions.GetAction(0)->P2(), 5);
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(Blinds, TheHubsLinksStandInEveryBlindsArea)
{
    TKMQ29* module = Add<TKMQ29>(0x20, 0x2205);
    module->FactoryDefaults();
    TBlind_V2& one = *module->Blinds().GetChannelBySubIdx(0);
    // The second blind keeps its default of 23, so the image at 32 shows both blinds. Read low
    // byte first, the reload values are 976 for 20 and 849 for 23: the longer the travel time, the
    // smaller the value, with a product near 19,520.
    one.SetTimeout(20);
    one.SetUnwindDelay(2);
    one.SetCollapseDelay(1);
    // The delays 2 and 1 of 20 turn position 33 into 10 + 33 * 0.85, so the image holds 38 while
    // the model keeps 33.
    one.Actions().Add(Initiator(0), 7)->SetParameters({0, 33, 0, 0});
    module->Hub().Actions().Add(Initiator(1), 77)->SetParameters({0xFF, 0xFF, 0, 0});
    module->Serialize();
    // The position as the module counts it.
    EXPECT_EQ(Image(*module, 256, 11), (TBytes{InitiatorAddress, 1, 7, 0, 38, InitiatorAddress, 2, 77, 0xFF, 0xFF, 0xFF}));
    // The second blind has no links of its own, so its area begins with the hub's. In the first
    // area the hub's link follows the blind's own.
    EXPECT_EQ(Image(*module, 384, 6), (TBytes{InitiatorAddress, 2, 77, 0xFF, 0xFF, 0xFF}));
    // Travel time and its reload value.
    EXPECT_EQ(Image(*module, 32, 6), (TBytes{20, 0xD0, 0x03, 23, 0x51, 0x03}));

    // Hub and blind share the limit.
    for (int i = 0; i < 23; ++i)
        one.Actions().Add(Initiator(i % 4), 9 + i);
    // One link of the blind, one of the hub and the 23 just added make 25. At five bytes each they
    // take 125 of the 128 bytes from 256 to 384, so neither channel has room for another.
    EXPECT_FALSE(one.Actions().CanAdd(Initiator(0), 9));
    EXPECT_FALSE(module->Hub().Actions().CanAdd(Initiator(0), 80));
}

TEST_F(Blinds, WriteProtectionOfTheSecondGeneration)
{
    const struct
    {
        int Build;
        // Whether byte 228 (feedback) and byte 229 (terminator) may be written. The builds stand
        // on both sides of each change: 0x1409 opens 229 and 0x1934 opens 228.
        bool Feedback, Terminator;
    } cases[] = {{0x1408, false, false}, {0x1409, false, true}, {0x1933, false, true}, {0x1934, true, true}};
    for (const auto& c : cases) {
        TKMQ28* module = Add<TKMQ28>(0x20, c.Build);
        module->Serialize();
        const TModuleMemory& memory = module->Memory();
        EXPECT_EQ(!memory.WriteProtected(228), c.Feedback) << std::hex << c.Build;
        EXPECT_EQ(!memory.WriteProtected(229), c.Terminator) << std::hex << c.Build;
        // Protection changes from byte to byte here: 245 and 247 are writable between protected
        // neighbours, so the area cannot be treated as one block.
        for (const int32_t a : {230, 244, 246, 248, 255})
            EXPECT_TRUE(memory.WriteProtected(a)) << a;
        for (const int32_t a : {245, 247, 256})
            EXPECT_FALSE(memory.WriteProtected(a)) << a;
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(Blinds, FirstGenerationLayoutsByBuild)
{
    const struct
    {
        TModuleType Type;
        int Build;
        int MemorySize;
        // Links per group, at two bytes a link: groups of 28, 22, 16 and 40 bytes hold 14, 11, 8
        // and 20.
        int Limit;
        // Where each blind's caption starts. Its 16 bytes close the blind's page: 112 + 16 = 128,
        // and 496 + 16 = 512.
        std::vector<int32_t> Captions;
    } cases[] = {
        {TModuleType::KMQ03, 0x0743, 128, 14, {112}},  {TModuleType::KMQ03, 0x0804, 128, 11, {112}},
        {TModuleType::KMQ03, 0x0812, 128, 8, {112}},   {TModuleType::KMQ03, 0x0815, 128, 8, {112}},
        {TModuleType::KMQ09, 0x0802, 256, 14, {112, 240}}, {TModuleType::KMQ09, 0x0805, 256, 11, {112, 240}},
        {TModuleType::KMQ09, 0x0812, 256, 11, {112, 240}}, {TModuleType::KMQ09, 0x0815, 512, 20, {240, 496}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(c.Type)).arg(c.Build, 4, 16).toStdString());
        auto created = TModuleFactory::CreateModule(c.Type);
        created->Addresses().SetMainAddress(0x20);
        TModule* module = Installation().Modules().Add(std::move(created));
        // The build has to be set before limits and captions are used, since it selects the layout
        // and can resize the memory.
        module->SetBuild(c.Build);
        EXPECT_EQ(module->Memory().Size(), c.MemorySize);
        for (std::size_t i = 0; i < c.Captions.size(); ++i) {
            TChannel& blind = *module->Channels().Item(int(i));
            EXPECT_EQ(blind.Actions().Limit(), c.Limit);
            // The build is printed in decimal, so the text has 15 characters, as in "Blind 0 of
            // 2069" for 0x0815, and fits the 16 bytes.
            blind.SetCaption(QStringLiteral("Blind %1 of %2").arg(i).arg(c.Build));
        }
        module->Serialize();
        for (std::size_t i = 0; i < c.Captions.size(); ++i)
            EXPECT_EQ(module->Memory().ReadString(c.Captions[i], 16, QString()), QStringLiteral("Blind %1 of %2").arg(i).arg(c.Build));
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(Blinds, BuildsBetweenTheLayoutsKeepTheImage)
{
    // Builds in the gaps between the KMQ09 layouts tested above. Layouts go by type as well: KMQ03
    // does have one for 0x0804.
    for (const int build : {0x0803, 0x0804, 0x0813, 0x0814}) {
        TKMQ09* module = Add<TKMQ09>(0x20, build);
        ASSERT_EQ(module->Memory().Size(), 256);
        TBytes image;
        // The image is filled with pairs that would pass for links, an initiator address and 0x01.
        // Finding no links afterwards therefore means that the bytes were not interpreted, not
        // that there were none. Data and snapshot get the same bytes, so they start out equal.
        for (int32_t a = 0; a < 256; ++a) {
            image.push_back(uint8_t(a % 2 ? 0x01 : InitiatorAddress));
            module->Memory().SetData(a, image.back());
            module->Memory().SetSnapshotData(a, image.back());
        }
        module->Deserialize();
        EXPECT_EQ(Image(*module, 0, 256), image) << std::hex << build;
        EXPECT_TRUE(module->Memory().WriteProtected(0));
        EXPECT_TRUE(module->Memory().WriteProtected(255));
        EXPECT_EQ(module->Blinds().GetChannelBySubIdx(1)->Actions().OwnCount(), 0);
        // A limit of 0 leaves no room for new links, which could not be placed in an unknown
        // layout.
        EXPECT_EQ(module->Blinds().GetChannelBySubIdx(1)->Actions().Limit(), 0);
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(Blinds, FactoryDefaults)
{
    TKMQ29* second = Add<TKMQ29>(0x20, 0x2205);
    TBlind_V2& blind = *second->Blinds().GetChannelBySubIdx(1);
    // The settings are first moved away from their defaults; otherwise a reset that did nothing
    // would pass.
    blind.SetCaption("Patio");
    blind.SetTimeout(40);
    blind.SetSlatsRotateTime(3);
    second->SetLedFeedback(false);
    second->SetSunriseOffset(-10);
    second->FactoryDefaults();
    EXPECT_EQ(blind.GetCaption(), "Blind 2");
    EXPECT_EQ(blind.Timeout(), 23);
    EXPECT_EQ(blind.SlatsRotateTime(), 0);
    EXPECT_TRUE(second->LedFeedback());
    EXPECT_EQ(second->SunriseOffset(), 0);
    // The alarms and the solar calendar were not touched above. A module starts with alarm 1 and
    // sunrise on, as ModuleWideBitsOfTheStatusFrames shows, so the reset is what turns them off.
    EXPECT_FALSE(second->GetAlarm1().Enabled());
    EXPECT_EQ(second->GetAlarm1().BedTime().Time(), QTime(22, 0));
    EXPECT_EQ(second->GetAlarm2().WakeUpTime().Time(), QTime(8, 0));
    EXPECT_FALSE(second->GetSolarCalendar().Sunrise());

    // The generation-20 module resets its two blinds.
    TKMQ29_20* twenty = Add<TKMQ29_20>(0x21, 0x2516);
    for (TChannel* channel : twenty->Channels())
        channel->SetCaption("Mine");
    twenty->SetLedFeedback(false);
    twenty->FactoryDefaults();
    QStringList captions;
    for (TChannel* channel : twenty->Channels())
        captions << channel->GetCaption();
    // The hub is the first channel in the list and gets its default caption back as well.
    EXPECT_EQ(captions, (QStringList{"Module actions", "Blind 1", "Blind 2"}));
    EXPECT_TRUE(twenty->LedFeedback());
}

TEST_F(Blinds, CommandsAndApplyPackets)
{
    TKMQ03* first = Add<TKMQ03>(0x20, 0x0815);
    first->Blinds().GetChannelBySubIdx(0)->Roll(TBlindStatus::blUp);
    first->Blinds().GetChannelBySubIdx(0)->Roll(TBlindStatus::blHalt);
    // 0x03 is the first blind's pair of bits, as in the status frames. The command for up carries
    // three more bytes, halt none.
    EXPECT_EQ(Online.Written(2), (QStringList{"F8 20: 05 03 00 00 00", "F8 20: 04 03"}));

    TKMQ29* second = Add<TKMQ29>(0x21, 0x2205);
    second->FactoryDefaults();
    second->Blinds().GetChannelBySubIdx(0)->SetMode(TBlindMode::amTwo);
    second->GetAlarm2().SetGlobal(true);
    // One B3 frame per blind carries its mode. Each C3 frame carries the alarm number, wake-up
    // time, bed time and state: 07:00 and 22:00 (0x16) and off for alarm 1. Alarm 2 was made
    // global, so its frame goes to address 00 instead of 21.
    const auto packets = second->GetApplyPackets();
    QStringList frames;
    for (int i = 0; i < packets->Count(); ++i)
        frames << TOnlineInstallation::Describe(*packets->Packet(i));
    EXPECT_EQ(frames, (QStringList{"FB 21: B3 01 02", "FB 21: B3 02 00", "FB 21: C3 01 07 00 16 00 00",
                                   "FB 00: C3 02 08 00 16 00 00", "FB 21: AE FF 00"}));
}

TEST_F(Blinds, TheRevisionReportsItsTerminator)
{
    TKMQ29_10* module = Add<TKMQ29_10>(0x20, 0);
    // The build comes from the sixth and seventh bytes, 0x23 and 0x07, and the terminator from the
    // last one.
    Receive(*module, {0xFF, 0x4A, 0x01, 0x02, 0x00, 0x23, 0x07, 0x01});
    EXPECT_EQ(module->Build(), 0x2307);
    EXPECT_TRUE(module->Terminator());
    // On this model the terminator is a reported state, so the setter leaves it as the frame gave
    // it.
    module->SetTerminatorStatus(false);
    EXPECT_TRUE(module->Terminator());
    TKMQ09* first = Add<TKMQ09>(0x21, 0);
    Receive(*first, {0xFF, 0x09, 0x00, 0x08, 0x15});
    EXPECT_EQ(first->Build(), 0x0815);
    // The build sits in the fourth and fifth bytes of this shorter frame. With the fifth missing
    // there is no exception, but the build falls back to 0 instead of staying at 0x0815.
    Receive(*first, {0xFF, 0x09, 0x00, 0x08});
    EXPECT_EQ(first->Build(), 0);
}

namespace {

class BlindRoundTrip : public RoundTripFixture
{
protected:
    // Gives each channel two links with action 0 from different initiators and one with action 3,
    // so that more than one action and more than one link per action have to come back.
    void FillFirst(TModule& module)
    {
        int k = 0;
        for (TChannel* channel : module.Channels()) {
            channel->SetCaption(QStringLiteral("Shutter %1").arg(++k));
            channel->Actions().Add(Initiator(k), 0);
            channel->Actions().Add(Initiator(k + 1), 0);
            channel->Actions().Add(Initiator(0), 3);
        }
    }
    // Sets only what the module's build can store. A value without a place in the image would be
    // lost on the way, and the comparison would fail although the layout is right.
    void FillSecond(TKMQ76& module)
    {
        const int build = module.Build();
        if (build >= 0x1409) {
            module.SetCaption("Living room blinds");
            module.SetLayer(3);
            module.SetTerminatorStatus(true);
        }
        if (build >= 0x1934)
            module.SetLedFeedback(false);
        // A negative and a positive offset, so that a lost sign shows.
        module.SetSunriseOffset(-12);
        module.SetSunsetOffset(30);
        module.GetAlarm1().SetEnabled(true);
        module.GetAlarm1().WakeUpTime().SetTo(6, 45);
        module.GetAlarm1().WakeUpTime().SetOffset(20);
        module.GetAlarm2().BedTime().SetOffset(200);
        module.GetSolarCalendar().SetSunset(true);
        module.GetTimeCollection().SetDaylightSavigns(false);
        for (int i = 0; i < module.Blinds().Count(); ++i) {
            TBlind_V2& blind = *module.Blinds().GetChannelBySubIdx(i);
            blind.SetCaption(QStringLiteral("Window %1").arg(i + 1));
            blind.SetTimeout(20);
            // Blind 1 gets no delays, blind 2 gets 2 and 1 of 20. Where the build counts positions
            // with delay, blind 2's 33 is stored as 38 and read back as (38 - 10) / 0.85 = 32.9,
            // so 33 again.
            blind.SetUnwindDelay(uint8_t(2 * i));
            blind.SetCollapseDelay(uint8_t(i));
            if (build >= 0x1809)
                blind.SetSlatsRotateTime(uint8_t(5 + i));
            blind.SetMode(TBlindMode(i + 1));
            blind.Actions().Add(Initiator(i), 0)->SetParameters({100, 3, 0, 0});
            blind.Actions().Add(Initiator(i + 1), 7)->SetParameters({0, 33, 0, 0});
        }
        module.Hub().Actions().Add(Initiator(3), 78)->SetParameters({0xFF, 0xFF, 0, 0});
    }
    // Values grow with the blind's index, so settings read back from the other blind's bytes do
    // not match.
    void FillTwenty(TKMQ29_20& module)
    {
        module.SetCaption("Bedroom blinds");
        module.SetLayer(4);
        module.SetLedFeedback(false);
        for (int i = 0; i < module.Blinds().Count(); ++i) {
            TBlind_V3& blind = *module.Blinds().GetChannelBySubIdx(i);
            blind.SetTimeout(30 + i);
            blind.SetUnwindDelay(uint8_t(1 + i));
            blind.SetCollapseDelay(uint8_t(2 + i));
            blind.SetSlatsRotateTime(uint8_t(3 + i));
            blind.Actions().Add(Initiator(i), 0)->SetParameters({5, 3, 0xFF, 0});
        }
        module.Hub().Actions().Add(Initiator(2), 80)->SetParameters({0xFF, 0xFF, 0, 0});
        module.GetProgramCollection().GetAlarm(1).BedTime().SetTo(21, 30);
    }
};

} // namespace

TEST_F(BlindRoundTrip, EveryLayoutComesBackWhole)
{
    const struct
    {
        TModuleType Type;
        int Build;
    } variants[] = {
        {TModuleType::KMQ03, 0x0743},    // 4 groups of 28 bytes
        {TModuleType::KMQ03, 0x0804},    // 5 groups of 22 bytes
        {TModuleType::KMQ03, 0x0815},    // 5 groups of 16 bytes and the fixed bytes
        {TModuleType::KMQ09, 0x0802},    // 4 groups of 28 bytes per page of 128
        {TModuleType::KMQ09, 0x0805},    // 5 groups of 22 bytes
        {TModuleType::KMQ09, 0x0815},    // 5 groups of 40 bytes per page of 256
        {TModuleType::KMQ28, 0x1318},    // without layer, caption and terminator
        {TModuleType::KMQ43, 0x1809},    // with the slat time
        {TModuleType::KMQ29, 0x1934},    // with the LED feedback, positions without delay
        {TModuleType::KMQ29, 0x2205},    // positions with delay
        {TModuleType::KMQ29_10, 0x2307}, // the revision
        {TModuleType::KMQ29_20, 0x2516}, // generation 20
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(v.Type)).arg(v.Build, 4, 16).toStdString());
        TModule* module = Create(v.Type, v.Build);
        // The class decides which filler fits; modules that match neither cast, here KMQ03 and
        // KMQ09, get the first-generation one.
        if (auto* second = dynamic_cast<TKMQ76*>(module))
            FillSecond(*second);
        else if (auto* twenty = dynamic_cast<TKMQ29_20*>(module))
            FillTwenty(*twenty);
        else
            FillFirst(*module);
        ExpectComesBackWhole(module);
    }
}
