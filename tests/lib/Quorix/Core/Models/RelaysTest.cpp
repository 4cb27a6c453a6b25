/*
 * Checks the relay models of the three generations without a bus transfer: how they decode frames,
 * what they send, how many links they hold and what they write into their images. Incoming frames
 * pass through Receive straight into the module's packet handling, while sent frames are read back
 * from Online as text. The build number drives much of the behaviour, since setting it picks the
 * table layout, the action limit and the action numbering, and may trim or renumber links that are
 * already there. Other tests work on the image itself, with its write protection and its snapshot,
 * which is what the model compares against to find changes.
 */
#include "ModelFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exceptions.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t RelayAddress = 0x20;

using TBytes = std::vector<uint8_t>;

class Relays : public ModelFixture
{
protected:
    // A frame from the module's main address through the module's packet handling.
    static void Receive(TModule& module, std::vector<uint8_t> data)
    {
        // The frame is handled within this call, so an exception from the decoder reaches the test
        // directly.
        module.TranslatePacket(Frame(TPriority::yqLow, module.MainAddress(), std::move(data)));
    }
    static TRelay& Relay(const TRelays& relays, int i) { return *relays.GetChannelBySubIdx(i); }

    // "relay: status state" for each relay.
    static QStringList States(const TRelays& relays)
    {
        // For example, "3:22" is relay 3 with status 2 and state 2. Status 0 is on and 1 is off,
        // so a new relay reads "1:10".
        QStringList states;
        for (int i = 0; i < relays.Count(); ++i)
            states << QStringLiteral("%1:%2%3").arg(i + 1).arg(int(Relay(relays, i).Status())).arg(int(Relay(relays, i).State()));
        return states;
    }
};

} // namespace

TEST_F(Relays, StatusFramesInTheFormOfEachGeneration)
{
    // Channel form: only the relay whose id is data 1 takes the frame; status 2 leaves the status.
    TKMQ16* second = Add<TKMQ16>(0x21, 0x1409);
    TStatusCounter third(Relay(second->Relays(), 2));
    TStatusCounter fourth(Relay(second->Relays(), 3));
    // Data 1 is the relay's bit, 0x04 for relay 3. Data 2 is the state, taken as it is, and data 3
    // the status code: 3 gives status 2, and 1 gives status 0.
    Receive(*second, {0xFB, 0x04, 0x02, 0x03});
    EXPECT_EQ(States(second->Relays()), (QStringList{"1:10", "2:10", "3:22", "4:10", "5:10"}));
    Receive(*second, {0xFB, 0x04, 0x01, 0x02});
    EXPECT_EQ(States(second->Relays()), (QStringList{"1:10", "2:10", "3:21", "4:10", "5:10"}));
    Receive(*second, {0xFB, 0x04, 0x03, 0x01});
    EXPECT_EQ(States(second->Relays()).at(2), "3:03");
    // Every decoded frame is notified, a change or not; other relays hear nothing.
    EXPECT_EQ(third.Count, 3);
    EXPECT_EQ(fourth.Count, 0);

    // Bit-mask form: every relay decodes; inhibited before forced before disabled.
    TKMQ16_20* twenty = Add<TKMQ16_20>(0x22, 0x2501);
    // Each data byte is a mask over the eight relays. 0x81 switches on relays 1 and 8, and 0x02
    // inhibits relay 2. 0x06 forces relays 2 and 3, but relay 2 stays inhibited. 0x0C disables
    // relays 3 and 4, but relay 3 stays forced.
    Receive(*twenty, {0xFB, 0x81, 0x02, 0x06, 0x0C, 0x00, 0x00, 0x00});
    EXPECT_EQ(States(twenty->Relays()), (QStringList{"1:00", "2:11", "3:12", "4:13", "5:10", "6:10", "7:10", "8:00"}));

    // First generation: the low nibble of data 3 is the status.
    TKMQ08* first = Add<TKMQ08>(0x23, 0x1019);
    // Data 1 picks relay 2. The low nibble of 0x11 is 1, so the relay is on; 0x10 below has a low
    // nibble of 0, so it is off although the high nibble is unchanged.
    Receive(*first, {0xFB, 0x02, 0x00, 0x11});
    EXPECT_EQ(States(first->Relays()), (QStringList{"1:10", "2:00", "3:10", "4:10"}));
    Receive(*first, {0xFB, 0x02, 0x00, 0x10});
    EXPECT_EQ(States(first->Relays()).at(1), "2:10");

    // A frame too short for its form is reported, not read beyond its end.
    EXPECT_THROW(Receive(*twenty, {0xFB, 0x81}), EBusError);
}

// The older modules get the relay's bit: sub-index 2 goes out as 04 and sub-index 4 as 10. The
// first byte of the data is 02 for on and 01 for off.
TEST_F(Relays, SwitchingSendsTheRelayOrItsNumber)
{
    TKMQ08* first = Add<TKMQ08>(0x20, 0x1019);
    TKMQ16* second = Add<TKMQ16>(0x21, 0x1409);
    TKMQ16_20* twenty = Add<TKMQ16_20>(0x22, 0x2501);
    Relay(first->Relays(), 2).SetStatus(TRelayStatus::rsOn);
    Relay(second->Relays(), 4).SetStatus(TRelayStatus::rsOff);
    Relay(second->Relays(), 4).SetStatus(TRelayStatus::rsTimer); // nothing to send
    // The generation-20 module takes the channel number (3), not the bit of relay 3 (4).
    Relay(twenty->Relays(), 2).Switch(true);
    // Sub-index 7 goes out as number 08, where its bit would be 0x80.
    Relay(twenty->Relays(), 7).Switch(false);
    // The frames are listed in the order of the calls, and the timer request leaves no entry
    // between them.
    EXPECT_EQ(Online.Written(4), (QStringList{"F8 20: 02 04", "F8 21: 01 10", "F8 22: 02 03", "F8 22: 01 08"}));
    // The status stays until the module answers.
    EXPECT_EQ(Relay(first->Relays(), 2).Status(), TRelayStatus::rsOff);
}

TEST_F(Relays, ActionLimitsFollowTheBuild)
{
    // The builds sit on the edges of the ranges. For KMQ08, 0x0812 has room for 15 and 0x0817 and
    // 0x0818 for 14, while their neighbours 0x0813, 0x0816 and 0x0819 have 0; from 0x1019 on the
    // limit is 37 and its type changes.
    const struct
    {
        TModuleType Type;
        int Build;
        TActionLimitType LimitType;
        int Limit;
    } cases[] = {
        {TModuleType::KMQ02, 0x0736, TActionLimitType::altAction, 7},
        {TModuleType::KMQ02, 0x0737, TActionLimitType::altAction, 0}, // no table layout known
        {TModuleType::KMQ02, 0x0813, TActionLimitType::altAction, 0},
        {TModuleType::KMQ02, 0x0814, TActionLimitType::altAction, 6},
        {TModuleType::KMQ08, 0x0812, TActionLimitType::altAction, 15},
        {TModuleType::KMQ08, 0x0813, TActionLimitType::altAction, 0},
        {TModuleType::KMQ08, 0x0816, TActionLimitType::altAction, 0},
        {TModuleType::KMQ08, 0x0817, TActionLimitType::altAction, 14},
        {TModuleType::KMQ08, 0x0818, TActionLimitType::altAction, 14},
        {TModuleType::KMQ08, 0x0819, TActionLimitType::altAction, 0},
        {TModuleType::KMQ08, 0x1018, TActionLimitType::altAction, 0},
        {TModuleType::KMQ08, 0x1019, TActionLimitType::altChannel, 37},
        {TModuleType::KMQ16, 0x1408, TActionLimitType::altChannel, 39},
        {TModuleType::KMQ16, 0x1409, TActionLimitType::altChannel, 36},
        {TModuleType::KMQ39, 0x1408, TActionLimitType::altChannel, 39},
        {TModuleType::KMQ17_10, 0x1409, TActionLimitType::altChannel, 36},
        {TModuleType::KMQ16_20, 0x0000, TActionLimitType::altModule, 144},
        {TModuleType::KMQ17_20, 0x2501, TActionLimitType::altModule, 144},
    };
    for (const auto& c : cases) {
        auto module = TModuleFactory::CreateModule(c.Type);
        // Stops here on a type the factory cannot make, since the next line would use a null
        // pointer.
        ASSERT_TRUE(module) << int(c.Type);
        module->SetBuild(c.Build);
        for (TChannel* channel : module->Channels()) {
            // Local buttons take no actions and have a limit type of their own, so just relays and
            // the module-level channel are compared.
            if (channel->GetChannelType() != TChannelType::chRelay && channel->GetChannelType() != TChannelType::chHub)
                continue;
            EXPECT_EQ(channel->Actions().LimitType(), c.LimitType) << int(c.Type) << " " << std::hex << c.Build;
            EXPECT_EQ(channel->Actions().Limit(), c.Limit) << int(c.Type) << " " << std::hex << c.Build;
        }
    }
}

TEST_F(Relays, ASmallerLimitTrimsTheRelaysLinks)
{
    // Build 0x1408 has room for 39 links, so all 38 fit. Build 0x1409 holds 36, and setting it
    // drops the last two.
    TKMQ16* module = Add<TKMQ16>(0x20, 0x1408);
    TChannelActions& actions = Relay(module->Relays(), 0).Actions();
    for (int i = 0; i < 38; ++i)
        actions.Add(Initiator(i % 4), i);
    module->SetBuild(0x1409);
    EXPECT_EQ(actions.OwnCount(), 36);
    EXPECT_EQ(actions.GetAction(35)->Id(), 35); // the first 36 stay
}

// Crossing build 0x1025 rewrites the numbers of existing links in place and keeps their order.
// Upwards 0, 1, 2, 3 become 1, 5, 9, 0, and downwards these go back to what they were.
TEST_F(Relays, FourRelayActionNumbersChangeAcrossBuild1025)
{
    TKMQ08* module = Add<TKMQ08>(0x20, 0x1019);
    TChannelActions& actions = Relay(module->Relays(), 1).Actions();
    for (int number : {0, 1, 2, 3})
        actions.Add(Initiator(number), number);
    module->SetBuild(0x1025);
    QList<int> numbers;
    for (const TChannelAction* link : actions)
        numbers << link->Id();
    EXPECT_EQ(numbers, (QList<int>{1, 5, 9, 0}));

    // This link already uses the new numbering. Going down, 12 and 9 both become 2, so the way
    // back is not one to one and a link with number 12 would not regain it by going up again.
    actions.Add(Initiator(0), 12);
    module->SetBuild(0x1024);
    numbers.clear();
    for (const TChannelAction* link : actions)
        numbers << link->Id();
    EXPECT_EQ(numbers, (QList<int>{0, 1, 2, 3, 2}));
    // Between builds on the same side nothing changes.
    module->SetBuild(0x1019);
    EXPECT_EQ(actions.GetAction(1)->Id(), 1);
}

TEST_F(Relays, ModuleTypeFramesOfTheFamilies)
{
    // First generation: the build after one byte per relay; a short frame gives build 0.
    TKMQ08* first = Add<TKMQ08>(0x20, 0);
    // After the type byte come four bytes for the four relays, then the build 10 19 with its high
    // byte first. The single-relay module below has one such byte, so its build starts at data 3.
    Receive(*first, {0xFF, 0x08, 0x00, 0x00, 0x01, 0x00, 0x10, 0x19});
    EXPECT_EQ(first->Build(), 0x1019);
    EXPECT_EQ(first->Memory().Size(), 1024);
    // One byte short, the frame no longer holds a whole build. The 0x1019 known so far is replaced
    // by 0, not kept.
    Receive(*first, {0xFF, 0x08, 0x00, 0x00, 0x01, 0x00, 0x10});
    EXPECT_EQ(first->Build(), 0);
    TKMQ02* single = Add<TKMQ02>(0x21, 0);
    Receive(*single, {0xFF, 0x02, 0x00, 0x08, 0x14});
    EXPECT_EQ(single->Build(), 0x0814);

    // Second generation: serial and build; the terminator is the tool's setting.
    TKMQ16* second = Add<TKMQ16>(0x22, 0);
    second->SetTerminatorStatus(true);
    // The serial is in data 2 and 3 and the build in data 5 and 6. Data 7 is 0 here, yet the
    // terminator set above stays on, because this type does not take it from the frame.
    Receive(*second, {0xFF, 0x10, 0x01, 0x02, 0x00, 0x14, 0x09, 0x00});
    EXPECT_EQ(second->Serial(), 0x0102);
    EXPECT_EQ(second->Build(), 0x1409);
    EXPECT_TRUE(second->Terminator());
    EXPECT_TRUE(second->CanSetTerminator());

    // Its revision and generation 20 report the terminator in bit 0 of data 7.
    for (TModule* module : std::initializer_list<TModule*>{Add<TKMQ16_10>(0x23, 0), Add<TKMQ16_20>(0x24, 0)}) {
        Receive(*module, {0xFF, uint8_t(module->TypeId()), 0x03, 0x04, 0x00, 0x25, 0x01, 0x01});
        EXPECT_EQ(module->Serial(), 0x0304);
        EXPECT_EQ(module->Build(), 0x2501);
        EXPECT_TRUE(module->Terminator());
        Receive(*module, {0xFF, uint8_t(module->TypeId()), 0x03, 0x04, 0x00, 0x25, 0x01, 0x00});
        EXPECT_FALSE(module->Terminator());
        // The module's report wins: setting the terminator by hand has no effect on these types.
        module->SetTerminatorStatus(true);
        EXPECT_FALSE(module->Terminator());
        EXPECT_FALSE(module->CanSetTerminator());
    }
}

TEST_F(Relays, FactoryDefaultCaptions)
{
    const struct
    {
        TModuleType Type;
        QStringList Captions;
    } cases[] = {
        {TModuleType::KMQ08, {"Relay 1", "Relay 2", "Relay 3", "Relay 4", "Local button 1", "Local button 2",
                              "Local button 3", "Local button 4"}},
        {TModuleType::KMQ17, {"Relay 1", "Relay 2", "Relay 3", "Relay 4", "Virtual Relay"}},
        {TModuleType::KMQ39, {"Relay 1", "Virtual Relay 1", "Virtual Relay 2", "Virtual Relay 3", "Virtual Relay 4"}},
        {TModuleType::KMQ17_20, {"Module actions", "Relay 1", "Relay 2", "Relay 3", "Relay 4", "Virtual Relay 5",
                                 "Virtual Relay 6", "Virtual Relay 7", "Virtual Relay 8"}},
    };
    for (const auto& c : cases) {
        auto module = TModuleFactory::CreateModule(c.Type);
        // The build is set before the defaults are applied, and each caption is first overwritten,
        // so a channel that the defaults skip would still read "Mine".
        module->SetBuild(0x2501);
        for (TChannel* channel : module->Channels())
            channel->SetCaption("Mine");
        module->FactoryDefaults();
        QStringList captions;
        for (TChannel* channel : module->Channels())
            captions << channel->GetCaption();
        EXPECT_EQ(captions, c.Captions) << int(c.Type);
    }
}

TEST_F(Relays, ChannelSets)
{
    TKMQ27* one = Add<TKMQ27>(0x20, 0x1409);
    // Just the first relay is real; the other four exist as virtual channels.
    EXPECT_FALSE(Relay(one->Relays(), 0).Options().Contains(TChannelOption::coVirtual));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(Relay(one->Relays(), i).Options(), VirtualChannelOptions) << i;
    EXPECT_TRUE(one->DynamicAddress());

    TKMQ02* first = Add<TKMQ02>(0x21, 0x0814);
    TPushButton& local = *first->PushButtons().GetChannelBySubIdx(0);
    EXPECT_EQ(local.Id(), 16);
    EXPECT_EQ(local.ChannelIdx(), 1);
    EXPECT_EQ(local.Options(), TChannelOptions{TChannelOption::coLocal});
    EXPECT_EQ(local.Actions().LimitType(), TActionLimitType::altNoActions);
    EXPECT_EQ(local.Actions().Limit(), 0);

    TKMQ16_20* twenty = Add<TKMQ16_20>(0x22, 0x2501);
    // One channel for the module-level actions, at index 0, and eight relays after it.
    ASSERT_EQ(twenty->Channels().Count(), 9);
    EXPECT_EQ(twenty->Channels().Item(0)->GetChannelType(), TChannelType::chHub);
    // The id is the relay's bit, 1 shifted left by 7, while the internal id is its number counted
    // from 1, the one sent when switching.
    EXPECT_EQ(Relay(twenty->Relays(), 7).Id(), 128);
    EXPECT_EQ(Relay(twenty->Relays(), 7).InternalId(), 8);
    EXPECT_EQ(Relay(twenty->Relays(), 7).Options(), VirtualChannelOptions);
    EXPECT_EQ(twenty->CaptionSize(), 64);
}

// Each page keeps 13 characters from offset 227, so 21 characters split into 13 and 8, and the
// rest is filled with 0xFF. The pages after that must be cleared too, or the end of an older,
// longer caption would be read along.
TEST_F(Relays, SecondGenerationModuleCaptionSpansThePages)
{
    TKMQ16* module = Add<TKMQ16>(0x20, 0x1409);
    module->SetCaption("Kitchen and dining rm"); // 21 characters
    module->SetLayer(0x0203);
    module->SetTerminatorStatus(true);
    module->Serialize();
    EXPECT_EQ(Image(*module, 227, 13), Bytes("4B 69 74 63 68 65 6E 20 61 6E 64 20 64")); // "Kitchen and d"
    EXPECT_EQ(Image(*module, 483, 13), Bytes("69 6E 69 6E 67 20 72 6D FF FF FF FF FF")); // "ining rm"
    for (int page = 2; page < 5; ++page)
        EXPECT_EQ(Image(*module, page * 256 + 227, 13), TBytes(13, 0xFF)) << page;
    // Offset 225 differs by page: on page 0 it is the terminator, on page 2 it starts the layer
    // with the low byte first, and on page 1 it is protected.
    EXPECT_EQ(Image(*module, 737, 2), Bytes("03 02"));
    EXPECT_EQ(module->Memory().Data(225), 1);
    // The rest of 217 .. 226 stays as the module has it.
    EXPECT_TRUE(module->Memory().WriteProtected(217));
    EXPECT_TRUE(module->Memory().WriteProtected(256 + 225));
    EXPECT_FALSE(module->Memory().WriteProtected(225));
}

TEST_F(Relays, GenerationTwentyTakesProgramBitsFromRelayAndModuleStatus)
{
    TKMQ16_20* module = Add<TKMQ16_20>(0x20, 0x2501);
    TProgramCollection& programs = module->GetProgramCollection();
    // The program byte is data 7 in this frame and data 6 in the module status frame below. The
    // second value turns on alarm 1 and sunset, which the first left off, and changes the program,
    // so each frame shows that it was taken.
    Receive(*module, {0xFB, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgWinter);
    EXPECT_TRUE(programs.GetAlarm(0).Enabled());
    EXPECT_FALSE(programs.GetAlarm(1).Enabled());
    EXPECT_TRUE(programs.SolarCalendar().Sunrise());
    EXPECT_FALSE(programs.SolarCalendar().Sunset());
    // The module status frame carries them in data 6.
    Receive(*module, {0xED, 0x00, 0x00, 0x00, 0x00, 0x00, 0x91});
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgSummer);
    EXPECT_TRUE(programs.GetAlarm(1).Enabled());
    EXPECT_TRUE(programs.SolarCalendar().Sunset());
}

TEST_F(Relays, BuildsWithoutATableLayoutKeepTheirTableArea)
{
    // The module's bytes, read and written back: the tool neither reads links from them nor
    // writes the area.
    const struct
    {
        TModuleType Type;
        int Build;
        // The last address of the area, inclusive; the loops below therefore run up to and
        // including it.
        int32_t AreaEnd;
    } cases[] = {{TModuleType::KMQ02, 0x0737, 111}, {TModuleType::KMQ02, 0x0813, 111},
                 {TModuleType::KMQ08, 0x0813, 238}, {TModuleType::KMQ08, 0x0816, 238},
                 {TModuleType::KMQ08, 0x0819, 238}, {TModuleType::KMQ08, 0x1018, 238}};
    for (const auto& c : cases) {
        auto created = TModuleFactory::CreateModule(c.Type);
        created->Addresses().SetMainAddress(0x20);
        TModule* module = Installation().Modules().Add(std::move(created));
        module->SetBuild(c.Build);
        TBytes area;
        // Odd addresses hold the address of an existing initiator, so a reader that did parse the
        // area would have a module to link to. The zero link count further down thus shows that
        // nothing was parsed.
        for (int32_t a = 0; a <= c.AreaEnd; ++a)
            area.push_back(a % 2 ? InitiatorAddress : 0x01);
        for (int32_t a = 0; a <= c.AreaEnd; ++a) {
            // Data and snapshot get the same byte, as after a read from the module, so the area
            // starts without changes.
            module->Memory().SetData(a, area[std::size_t(a)]);
            module->Memory().SetSnapshotData(a, area[std::size_t(a)]);
        }
        module->Deserialize();
        EXPECT_EQ(Image(*module, 0, c.AreaEnd + 1), area) << int(c.Type) << " " << std::hex << c.Build;
        EXPECT_TRUE(module->Memory().WriteProtected(0));
        EXPECT_TRUE(module->Memory().WriteProtected(c.AreaEnd));
        EXPECT_EQ(module->Channels().Item(0)->Actions().OwnCount(), 0);
        // A build with a layout gives the area back.
        module->SetBuild(c.Type == TModuleType::KMQ02 ? 0x0814 : 0x1019);
        EXPECT_FALSE(module->Memory().WriteProtected(0));
        // Each case uses address 0x20, so the module has to go before the next one is added.
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(Relays, AModelThatCannotWriteItsImageLeavesItAsTheModuleHasIt)
{
    TKMQ16_20* module = Add<TKMQ16_20>(0x20, 0x2501);
    module->FactoryDefaults();
    TRelay& relay = Relay(module->Relays(), 0);
    relay.Actions().Add(Initiator(0), 0)->SetParameters({0xFF, 0xFF, 0xFF, 0xFF});
    module->Serialize();
    // Makes the written image the state the module is known to have. Without this the snapshot
    // would differ from the start, and the check for no changes would prove nothing.
    for (int32_t a = 0; a < module->Memory().Size(); ++a)
        module->Memory().SetSnapshotData(a, module->Memory().Data(a));
    const TBytes image = Image(*module, 0, 2048);

    // A link renumbered to a number the catalogue does not know (Add refuses one) stops the writer
    // half-way.
    relay.SetCaption("Changed");
    relay.Actions().Add(Initiator(1), 0)->SetId(99);
    // The failure is not thrown but logged, and the image goes back to its earlier bytes, so
    // neither the new caption nor a half-written table could be sent to the module.
    module->Serialize();
    EXPECT_EQ(Image(*module, 0, 2048), image);
    EXPECT_FALSE(module->Memory().HasChanges());
    // Stops the test if the log is empty, since the next line reads its first entry.
    ASSERT_EQ(Installation().Log().size(), 1);
    EXPECT_TRUE(Installation().Log()[0].contains("Failed to serialize")) << Installation().Log()[0].toStdString();
}

// After C3 come the alarm number, the wake-up time and the bedtime, in hexadecimal: 07 00 16 00 is
// 07:00 and 22:00. With sunrise switched off, the last frame ends in 02. A module without programs
// has nothing to apply and gives an empty list.
TEST_F(Relays, ApplyPacketsOfTheModulesWithPrograms)
{
    TKMQ16_20* twenty = Add<TKMQ16_20>(0x20, 0x2501);
    twenty->FactoryDefaults();
    twenty->GetProgramCollection().GetAlarm(1).SetGlobal(true);
    twenty->GetProgramCollection().SolarCalendar().SetSunrise(false);
    const auto packets = twenty->GetApplyPackets();
    QStringList frames;
    for (int i = 0; i < packets->Count(); ++i)
        frames << TOnlineInstallation::Describe(*packets->Packet(i));
    // The two alarm clocks (the global one to address 0) and the sunrise and sunset switches.
    EXPECT_EQ(frames, (QStringList{"FB 20: C3 01 07 00 16 00 01", "FB 00: C3 02 08 00 17 00 01", "FB 20: AE FF 02"}));
    EXPECT_EQ(Add<TKMQ16>(0x21, 0x1409)->GetApplyPackets()->Count(), 0);
}
