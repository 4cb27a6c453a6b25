#include "LinkFixture.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory/Block.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using ByteList = std::vector<uint8_t>;

// Push buttons at 0x20 (ids 1, 2, 4) that initiate the links of the module under test.
class ModuleActionTable : public LinkFixture
{
protected:
    void SetUp() override { Initiators = AddModule(0x20, 0, 3); }

    TChannel* Initiator(int i) const { return Channel(Initiators, i); }

    // Every channel counts its actions in the module's one table.
    static void ModuleLimit(TModule* module, int limit)
    {
        for (TChannel* channel : module->Channels())
            channel->Actions().SetLimit(TActionLimitType::altModule, limit);
    }
    // A push-button module with four buttons that take actions (internal ids 1, 2, 4, 8) and its
    // hub last.
    TTestModel* PushButtonModule(uint8_t address, int limit = 4, TModuleType type = TModuleType::KMQ22)
    {
        TTestModel* module = AddModule(address, 0, 0, type);
        module->AddChannels(4, TChannelType::chPushButton, {TActionType::atSubject, TActionType::atInitiator});
        module->Channels().AddNew(std::make_unique<THub>(module->Channels(), 0), -1);
        ModuleLimit(module, limit);
        return module;
    }
    // A module of type with channels of channelType numbered 1, 2, ...
    TTestModel* OutputModule(uint8_t address, TModuleType type, int build, TChannelType channelType, int channels)
    {
        TTestModel* module = AddModule(address, 0, 0, type, build);
        module->AddChannels(channels, channelType);
        ModuleLimit(module, 8);
        return module;
    }
    static void ClearImage(TModule* module) { module->Memory().Fill(0, module->Memory().Size() - 1, 0xFF); }

    TTestModel* Initiators = nullptr;
};

} // namespace

TEST_F(ModuleActionTable, PushButtonModuleRoundTrip)
{
    TTestModel* module = PushButtonModule(0x40);
    const ByteList image{0x20, 0x01, 0x03, 0x1E, 0x02,  // "Lock channel" of button 2 for 30 units
                      0x20, 0x02, 0x0C, 0xFF, 0xFF,  // "Select program 1" on the hub
                      0xFF};
    Put(module, 0x80, image);
    ReadModuleActions(*module, 0x80);
    EXPECT_EQ(Links(Actions(module, 1)), QStringList{"20.1>40.2:3"});
    EXPECT_EQ(Actions(module, 1).GetAction(0)->Parameters(), (TActionParameterBytes{0x1E, 0xFF, 0, 0}));
    EXPECT_EQ(Links(Actions(module, 4)), QStringList{"20.2>40.0:12"});
    EXPECT_EQ(CountModuleActions(*module), 2);

    ClearImage(module);
    WriteModuleActions(*module, 0x80);
    EXPECT_EQ(Read(module, 0x80, 21), [&] {
        ByteList expected = image;
        expected.resize(21, 0xFF);
        return expected;
    }());

    // A table that starts with the end mark holds no links.
    ReadModuleActions(*module, 0x100);
    EXPECT_EQ(CountModuleActions(*module), 0);
    EXPECT_EQ(Initiator(0)->Actions().Count(), 0);
}

TEST_F(ModuleActionTable, SixByteEntriesSelectTheDimmerByItsNumber)
{
    TTestModel* module = OutputModule(0x40, TModuleType::KMQ06_20, 0x2600, TChannelType::chDimmer, 2);
    Actions(module, 1).Add(Initiator(0), 2)->SetP1(0x0A); // "Forced off" for 10 units
    ClearImage(module);
    EXPECT_EQ(WriteModuleActionTable(*module, 0x80, 12), 1);
    EXPECT_EQ(Read(module, 0x80, 7), (ByteList{0x20, 0x01, 0x02, 0x0A, 0xFF, 0x01, 0xFF}));

    ReadModuleActionTable(*module, 0x80, 12);
    EXPECT_EQ(Links(Actions(module, 1)), QStringList{"20.1>40.2:2"});
    EXPECT_EQ(Actions(module, 1).GetAction(0)->Parameters(), (TActionParameterBytes{0x0A, 0xFF, 0xFF, 0}));
    EXPECT_EQ(Actions(module, 0).Count(), 0);
}

TEST_F(ModuleActionTable, OnReleaseSharesTheNumberByte)
{
    TTestModel* module = OutputModule(0x40, TModuleType::KMQ06_20, 0x2600, TChannelType::chDimmer, 1);
    Actions(module, 0).Add(Initiator(0), 2)->SetExecuteOnRelease(true); // supports on release
    Actions(module, 0).Add(Initiator(1), 1)->SetExecuteOnRelease(true); // does not
    ClearImage(module);
    WriteModuleActionTable(*module, 0x80, 12);
    EXPECT_EQ(Read(module, 0x80, 3), (ByteList{0x20, 0x01, 0x82}));
    EXPECT_EQ(Read(module, 0x86, 3), (ByteList{0x20, 0x02, 0x01}));

    Put(module, 0x8C, {0x20, 0x04, 0x81, 0xFF, 0xFF, 0x00}); // 129: "Forced off while initiator is open"
    ReadModuleActionTable(*module, 0x80, 18);
    ASSERT_EQ(Links(Actions(module, 0)), (QStringList{"20.1>40.1:2", "20.2>40.1:1", "20.4>40.1:129"}));
    EXPECT_TRUE(Actions(module, 0).GetAction(0)->ExecuteOnRelease());
    EXPECT_FALSE(Actions(module, 0).GetAction(1)->ExecuteOnRelease());
    EXPECT_FALSE(Actions(module, 0).GetAction(2)->ExecuteOnRelease());
}

TEST_F(ModuleActionTable, OnReleaseOfTypesWithoutDualSupportReadsBack)
{
    // KMQ16-20 relays support on release without the dual-support flag; a link stored with bit 7
    // used to come back as an unknown number and was dropped.
    TTestModel* module = OutputModule(0x40, TModuleType::KMQ16_20, 0x2500, TChannelType::chRelay, 2);
    Actions(module, 1).Add(Initiator(0), 2)->SetExecuteOnRelease(true);
    ClearImage(module);
    WriteModuleActionTable(*module, 0x80, 14);
    EXPECT_EQ(Read(module, 0x80, 8), (ByteList{0x20, 0x01, 0x82, 0xFF, 0xFF, 0xFF, 0x02, 0xFF}));
    ReadModuleActionTable(*module, 0x80, 14);
    ASSERT_EQ(Links(Actions(module, 1)), QStringList{"20.1>40.2:2"});
    EXPECT_TRUE(Actions(module, 1).GetAction(0)->ExecuteOnRelease());
}

TEST_F(ModuleActionTable, FullAndOverfullTables)
{
    TTestModel* module = PushButtonModule(0x40, 3);
    for (int i = 0; i < 3; ++i)
        Actions(module, 4).Add(Initiator(i), 12 + i);
    ClearImage(module);
    Put(module, 0x8A, {0x55});
    // Room for two of three: the third is not written, and nothing after the budget.
    EXPECT_EQ(WriteModuleActionTable(*module, 0x80, 10), 2);
    EXPECT_EQ(Read(module, 0x80, 11),
              (ByteList{0x20, 0x01, 0x0C, 0xFF, 0xFF, 0x20, 0x02, 0x0D, 0xFF, 0xFF, 0x55}));
    // Part of an entry is no entry.
    EXPECT_EQ(WriteModuleActionTable(*module, 0x90, 14), 2);
    EXPECT_EQ(module->Memory().Data(0x9A), 0xFF);

    // A full table has no end mark: reading stops at the budget.
    Put(module, 0x8A, {0x20, 0x04, 0x0E, 0xFF, 0xFF});
    ReadModuleActionTable(*module, 0x80, 10);
    EXPECT_EQ(Links(Actions(module, 4)), (QStringList{"20.1>40.0:12", "20.2>40.0:13"}));
    // Never beyond the memory image.
    const int32_t last = module->Memory().Size() - 10;
    Put(module, last, {0x20, 0x01, 0x0C, 0xFF, 0xFF, 0x20, 0x02, 0x0D, 0xFF, 0xFF});
    ReadModuleActionTable(*module, last, 100);
    EXPECT_EQ(CountModuleActions(*module), 2);
}

TEST_F(ModuleActionTable, EntriesThatMakeNoLinkAreSkipped)
{
    TTestModel* module = PushButtonModule(0x40, 8);
    Put(module, 0x80, {0x20, 0x01, 0x63, 0xFF, 0xFF,   // number unknown to the catalogue
                       0x21, 0x01, 0x0C, 0xFF, 0xFF,   // no module at 0x21
                       0x20, 0x80, 0x0C, 0xFF, 0xFF,   // no channel 0x80 at 0x20
                       0x40, 0x01, 0x00, 0xFF, 0x01,   // button 1 of the module initiating itself
                       0x40, 0x01, 0x00, 0xFF, 0x10,   // no channel with internal id 0x10
                       0x40, 0x02, 0x00, 0xFF, 0x01,   // button 2 monitoring button 1
                       0x20, 0x04, 0x0D, 0xFF, 0xFF, 0xFF});
    const ByteList image = Read(module, 0x80, 36);
    ReadModuleActions(*module, 0x80);
    EXPECT_EQ(Links(Actions(module, 0)), QStringList{"40.2>40.1:0"});
    EXPECT_EQ(Links(Actions(module, 4)), QStringList{"20.4>40.0:13"});
    EXPECT_EQ(CountModuleActions(*module), 2);

    // The module keeps those entries: written back, each is where it was, and they count against
    // the module's limit.
    ClearImage(module);
    WriteModuleActions(*module, 0x80);
    EXPECT_EQ(Read(module, 0x80, 36), image);
    Actions(module, 1).Add(Initiator(1), 0);
    EXPECT_FALSE(Actions(module, 1).CanAdd(Initiator(0), 0)); // 3 links and 5 kept entries of 8
    Actions(module, 1).ClearOwnActions();

    // A link that the catalogue does not know for its channel could never be written: it is not
    // made, and the table stays writable.
    EXPECT_EQ(Actions(module, 4).Add(Initiator(0), 99), nullptr);
    EXPECT_EQ(Actions(module, 4).Add(Initiator(0), 0), nullptr); // a push-button action on the hub
    const QString refused = QStringLiteral("40.  - Actions - The catalogue has no action %1 for channel %2: the link was "
                                           "not made");
    const int hub = Channel(module, 4)->ChannelIdx();
    EXPECT_EQ(Installation.Log().mid(Installation.Log().size() - 2),
              (QStringList{refused.arg(99).arg(hub), refused.arg(0).arg(hub)}));
    ClearImage(module);
    WriteModuleActions(*module, 0x80);
    EXPECT_EQ(Read(module, 0x80, 36), image);
}

TEST_F(ModuleActionTable, AnEntryWithoutDeterminableSubjectEndsTheRead)
{
    TTestModel* module = AddModule(0x40, 0, 0, TModuleType::KMQ22);
    module->AddChannels(2, TChannelType::chPushButton, {TActionType::atSubject});
    ModuleLimit(module, 4);
    Put(module, 0x80, {0x20, 0x01, 0x00, 0xFF, 0x02, 0x20, 0x02, 0x0C, 0xFF, 0xFF, 0x20, 0x04, 0x00, 0xFF, 0x01});
    try {
        ReadModuleActions(*module, 0x80);
        FAIL() << "no error for a module without hub";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("[KMQ22] Could not get subject for action 12 (numchannels: 0)"));
    }
    EXPECT_EQ(Links(Actions(module, 1)), QStringList{"20.1>40.2:0"});
    EXPECT_EQ(Actions(module, 0).Count(), 0);
}

TEST_F(ModuleActionTable, OnlyModulesThatCountPerModuleHaveTheTable)
{
    TTestModel* module = AddModule(0x40, 2, 0);
    for (const auto& operation : {std::function<void()>([&] { WriteModuleActions(*module, 0x80); }),
                                  std::function<void()>([&] { ReadModuleActions(*module, 0x80); })}) {
        try {
            operation();
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The module does not support module-level actions"));
        }
    }
    EXPECT_THROW(WriteModuleActions(*AddModule(0x41, 0, 0), 0x80), Exception);
}

TEST_F(ModuleActionTable, BlocksCountTheirEntriesAndMarkTheEndBelowBuild8997)
{
    struct Row { int build; bool endMark; };
    for (const Row row : {Row{0x2324, true}, Row{0x2325, false}}) {
        TTestModel* module = PushButtonModule(0x40, 20);
        module->SetBuild(row.build);
        for (int i = 0; i < 3; ++i)
            Actions(module, 4).Add(Initiator(i), 12 + i);
        const auto block = TMemoryBlockFactory::ConstructActionsBlock(module->Memory(), 0x100, 20);
        const int32_t data = 0x104;
        ClearImage(module);
        module->Memory().SetData(data + 15, 0x00);
        WriteModuleActionsBlock(*module, *block);

        EXPECT_EQ(Read(module, 0x100, 4), (ByteList{3, 0, 0, 0})) << row.build;
        EXPECT_EQ(Read(module, data + 10, 5), (ByteList{0x20, 0x04, 0x0E, 0xFF, 0xFF}));
        EXPECT_EQ(module->Memory().Data(data + 15), row.endMark ? 0xFF : 0x00);
        EXPECT_EQ(module->Memory().WriteProtected(data + 15), !row.endMark);
        EXPECT_FALSE(module->Memory().WriteProtected(data + 14));
        EXPECT_TRUE(module->Memory().WriteProtected(data + 16));
        EXPECT_TRUE(module->Memory().WriteProtected(data + 99));
        EXPECT_FALSE(module->Memory().WriteProtected(data + 100));

        Actions(module, 4).ClearOwnActions();
        ReadModuleActionsBlock(*module, *block);
        EXPECT_EQ(Links(Actions(module, 4)), (QStringList{"20.1>40.0:12", "20.2>40.0:13", "20.4>40.0:14"}));
        Installation.Modules().RemoveAndFree(module);
    }
}

TEST_F(ModuleActionTable, ADamagedCountReadsNoFurtherThanTheBlock)
{
    TTestModel* module = PushButtonModule(0x40, 20);
    const int32_t size = module->Memory().Size();
    const auto block = TMemoryBlockFactory::ConstructActionsBlock(module->Memory(), size - 104, 20);
    Put(module, size - 104, {0xFF, 0xFF, 0xFF, 0x7F});
    for (int32_t entry = size - 100; entry < size; entry += 5)
        Put(module, entry, {0x20, 0x01, 0x63, 0xFF, 0xFF});
    EXPECT_NO_THROW(ReadModuleActionsBlock(*module, *block));
    EXPECT_EQ(CountModuleActions(*module), 0);
}

TEST_F(ModuleActionTable, DuplicatesShareInitiatorSubjectAndMapOutsideTheColourCategories)
{
    TTestModel* module = PushButtonModule(0x40, 8, TModuleType::KMQ48);
    TChannelActions& hub = Actions(module, 4);
    TChannelAction* program = hub.Add(Initiator(0), 12);
    TChannelAction* other = hub.Add(Initiator(0), 13);
    EXPECT_FALSE(IsDuplicateAction(program, other));
    other->SetId(12);
    EXPECT_TRUE(IsDuplicateAction(program, other));
    EXPECT_FALSE(IsDuplicateAction(program, hub.Add(Initiator(1), 12)));

    // Map 1701 of category 17 allows the same link twice.
    TChannelAction* colour = hub.Add(Initiator(0), 183);
    EXPECT_FALSE(IsDuplicateAction(colour, hub.Add(Initiator(0), 183)));
    EXPECT_FALSE(IsDuplicateAction(program, nullptr));
}
