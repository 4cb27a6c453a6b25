#include "LinkFixture.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Exceptions.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using ByteList = std::vector<uint8_t>;

// A relay module at 0x50 whose first relay keeps its links in tables; button modules at 0x21 and
// 0x30 with three buttons each (ids 1, 2, 4).
class ActionTables : public LinkFixture
{
protected:
    void SetUp() override
    {
        Subject = AddModule(0x50, 1, 0, TModuleType::KMQ02, 0x1000, 64);
        Subject->SetCaption(QStringLiteral("Relays"));
        Low = AddModule(0x21, 0, 3);
        High = AddModule(0x30, 0, 3);
    }
    TChannelActions& Table() const { return Actions(Subject, 0); }
    void Clear(int32_t from, int32_t count) const { Subject->Memory().Fill(from, from + count - 1, 0xFF); }

    TTestModel* Subject = nullptr;
    TTestModel* Low = nullptr;
    TTestModel* High = nullptr;
};

} // namespace

TEST_F(ActionTables, BitMaskPairsGroupInitiatorsByAddressInAscendingOrder)
{
    Table().Add(Channel(High, 0), 2);
    Table().Add(Channel(Low, 0), 2);
    Table().Add(Channel(Low, 2), 2);
    Table().Add(Channel(High, 1), 0);
    Clear(0x100, 24);
    Subject->SaveActions(Table(), 0x100, 8, 3);
    EXPECT_EQ(Read(Subject, 0x100, 24), (ByteList{0x30, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,   // number 0
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,   // number 1
                                                 0x21, 0x05, 0x30, 0x01, 0xFF, 0xFF, 0xFF, 0xFF})); // number 2

    // Read back into an empty list and written again: the same bytes.
    const ByteList image = Read(Subject, 0x100, 24);
    Table().Clear();
    Subject->LoadActions(Table(), 0x100, 8, 3);
    EXPECT_EQ(Links(Table()), (QStringList{"30.2>50.1:0", "21.1>50.1:2", "21.4>50.1:2", "30.1>50.1:2"}));
    Clear(0x100, 24);
    Subject->SaveActions(Table(), 0x100, 8, 3);
    EXPECT_EQ(Read(Subject, 0x100, 24), image);
}

TEST_F(ActionTables, BitMaskPairsNamingNoChannelAreLoggedAndSkipped)
{
    Table().Add(Channel(High, 0), 1); // replaced by the table's links
    Put(Subject, 0x100, {0x40, 0x01, 0x21, 0x81, 0x30, 0x04, 0xFF, 0x30});
    Subject->LoadActions(Table(), 0x100, 8, 1);
    EXPECT_EQ(Links(Table()), (QStringList{"21.1>50.1:0", "30.4>50.1:0"}));
    EXPECT_EQ(Installation.Log(), (QStringList{"50. Relays - LoadActions - Invalid reference to module at address [40]",
                                               "50. Relays - LoadActions - Invalid reference to channel [80] at address [21]"}));
}

TEST_F(ActionTables, RecordsThatMakeNoLinkAreKeptInTheirPlace)
{
    // Records: a link, one from a module the installation does not have, another link.
    Table().SetLimit(TActionLimitType::altChannel, 4);
    ByteList records{0x21, 0x01, 0x00, 0x10, 0x20, 0x30, 0x40, 0x02, 0x05, 0x11, 0x21, 0x31,
                     0x21, 0x02, 0x01, 0x12, 0x22, 0x32};
    records.resize(24, 0xFF);
    Put(Subject, 0x100, records);
    Subject->LoadActions6(Table(), 0x100);
    EXPECT_EQ(Links(Table()), (QStringList{"21.1>50.1:0", "21.2>50.1:1"}));
    Clear(0x100, 24);
    Subject->SaveActions6(Table(), 0x100);
    EXPECT_EQ(Read(Subject, 0x100, 24), records);

    // The kept record takes a place of the limit.
    Table().Add(Channel(High, 0), 3);
    EXPECT_THROW(Table().Add(Channel(High, 1), 3), ActionLimitException);

    // Once its module is in the installation, the next read makes it a link.
    AddModule(0x40, 0, 2);
    Subject->LoadActions6(Table(), 0x100);
    EXPECT_EQ(Links(Table()), (QStringList{"21.1>50.1:0", "40.2>50.1:5", "21.2>50.1:1"}));
    EXPECT_TRUE(Table().Unresolved().empty());

    // Bit-mask pairs keep the bits that name no channel.
    Put(Subject, 0x180, {0x21, 0x09, 0x41, 0x03, 0xFF, 0xFF});
    Subject->LoadActions(Table(), 0x180, 6, 1);
    EXPECT_EQ(Links(Table()), (QStringList{"21.1>50.1:0"}));
    Clear(0x180, 6);
    Subject->SaveActions(Table(), 0x180, 6, 1);
    EXPECT_EQ(Read(Subject, 0x180, 6), (ByteList{0x21, 0x09, 0x41, 0x03, 0xFF, 0xFF}));

    // Clearing the channel's actions lets them go.
    Table().ClearOwnActions();
    Clear(0x180, 6);
    Subject->SaveActions(Table(), 0x180, 6, 1);
    EXPECT_EQ(Read(Subject, 0x180, 6), ByteList(6, 0xFF));
}

// A pair from a module the installation lacks, read after the links, is written before them (pairs
// go in address order): its bits must not keep the links from being read the next time.
TEST_F(ActionTables, BitsNamingNoChannelNeverStopALinkFromBeingRead)
{
    Table().SetLimit(TActionLimitType::altAction, 4);
    Put(Subject, 0x100, {0x30, 0x07, 0x10, 0x07, 0xFF, 0xFF, 0xFF, 0xFF});
    for (int cycle = 0; cycle < 2; ++cycle) {
        Subject->LoadActions(Table(), 0x100, 8, 1);
        EXPECT_EQ(Links(Table()), (QStringList{"30.1>50.1:0", "30.2>50.1:0", "30.4>50.1:0"})) << cycle;
        Clear(0x100, 8);
        Subject->SaveActions(Table(), 0x100, 8, 1);
        EXPECT_EQ(Read(Subject, 0x100, 8), (ByteList{0x10, 0x07, 0x30, 0x07, 0xFF, 0xFF, 0xFF, 0xFF})) << cycle;
    }
}

TEST_F(ActionTables, AFullGroupHoldsAsManyPairsAsItHasRoomFor)
{
    TTestModel* third = AddModule(0x40, 0, 1);
    Table().Add(Channel(third, 0), 0);
    Table().Add(Channel(High, 0), 0);
    Table().Add(Channel(Low, 0), 0);
    Table().Add(Channel(Low, 0), 1);
    Clear(0x100, 12);
    Subject->SaveActions(Table(), 0x100, 4, 2);
    EXPECT_EQ(Read(Subject, 0x100, 12), (ByteList{0x21, 0x01, 0x30, 0x01, 0x21, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    // A full group has no end mark: reading stops at its size, not in the next group.
    Subject->LoadActions(Table(), 0x100, 4, 2);
    EXPECT_EQ(Links(Table()), (QStringList{"21.1>50.1:0", "30.1>50.1:0", "21.1>50.1:1"}));
}

TEST_F(ActionTables, RecordTableHoldsLimitRecords)
{
    Table().SetLimit(TActionLimitType::altChannel, 8);
    for (int i = 0; i < 3; ++i)
        Table().Add(Channel(Low, i), i)->SetParameters({0x10 + i, 0x20 + i, 0x30 + i, 0x40});
    Subject->SaveActions6(Table(), 0x100);
    ByteList expected{0x21, 0x01, 0x00, 0x10, 0x20, 0x30, 0x21, 0x02, 0x01, 0x11, 0x21, 0x31,
                   0x21, 0x04, 0x02, 0x12, 0x22, 0x32};
    expected.resize(48, 0xFF);
    EXPECT_EQ(Read(Subject, 0x100, 48), expected);

    Subject->LoadActions6(Table(), 0x100);
    ASSERT_EQ(Links(Table()), (QStringList{"21.1>50.1:0", "21.2>50.1:1", "21.4>50.1:2"}));
    EXPECT_EQ(Table().GetAction(2)->Parameters(), (TActionParameterBytes{0x12, 0x22, 0x32, 0}));
    Subject->SaveActions6(Table(), 0x100);
    EXPECT_EQ(Read(Subject, 0x100, 48), expected);
}

TEST_F(ActionTables, FullAndOverfullRecordTables)
{
    // Two records fill a table of limit 2; the record after it is not part of the table.
    Table().SetLimit(TActionLimitType::altChannel, 2);
    const ByteList image{0x30, 0x01, 0x05, 0x01, 0x02, 0x03, 0x21, 0x04, 0x63, 0x04, 0x05, 0x06, 0x30, 0x02, 0x01, 0, 0, 0};
    Put(Subject, 0x100, image);
    Subject->LoadActions6(Table(), 0x100);
    // Number 0x63 is unknown to the catalogue; the link keeps it.
    EXPECT_EQ(Links(Table()), (QStringList{"30.1>50.1:5", "21.4>50.1:99"}));

    // More links than records: the writer stops at the limit.
    Table().SetLimit(TActionLimitType::altChannel, 3);
    Table().Add(Channel(High, 1), 1);
    Table().SetLimit(TActionLimitType::altChannel, 2);
    Subject->SaveActions6(Table(), 0x100);
    EXPECT_EQ(Read(Subject, 0x100, 18), image);
}

TEST_F(ActionTables, AtmosphereEntriesKeepTheirParametersApart)
{
    Put(Subject, 0x100, {0x21, 0x01, 0x40, 0x01, 0x30, 0x02, 0xFF, 0xFF});
    Put(Subject, 0x110, {0x11, 0x12, 0x13, 0x14});
    Put(Subject, 0x120, {0x21, 0x22, 0x23, 0x24});
    Subject->LoadAtmospheres(Table(), 0x100, 8, 7, 0x110, 0x120, true);
    ASSERT_EQ(Links(Table()), (QStringList{"21.1>50.1:7", "30.2>50.1:7"}));
    EXPECT_EQ(Table().GetAction(1)->P1(), 0x13);
    EXPECT_EQ(Table().GetAction(1)->P2(), 0x23);
    EXPECT_EQ(Installation.Log(),
              QStringList{"50. Relays - LoadAtmospheres - Invalid reference to channel [01] at address [40]"});

    // Written back, the entry that named no channel keeps its place and its parameters.
    Clear(0x100, 0x30);
    Subject->SaveAtmospheres(Table(), 0x100, 8, 7, 0x110, 0x120, true);
    EXPECT_EQ(Read(Subject, 0x100, 8), (ByteList{0x21, 0x01, 0x40, 0x01, 0x30, 0x02, 0xFF, 0xFF}));
    EXPECT_EQ(Read(Subject, 0x110, 4), (ByteList{0x11, 0x12, 0x13, 0xFF}));
    EXPECT_EQ(Read(Subject, 0x120, 4), (ByteList{0x21, 0x22, 0x23, 0xFF}));

    // Room for two entries: the third is not written.
    Table().Add(Channel(Low, 1), 7)->SetP1(0x15);
    Table().Add(Channel(High, 0), 3);
    Clear(0x100, 0x30);
    Subject->SaveAtmospheres(Table(), 0x100, 4, 7, 0x110, 0x120, false);
    EXPECT_EQ(Read(Subject, 0x100, 6), (ByteList{0x21, 0x01, 0x40, 0x01, 0xFF, 0xFF}));
    EXPECT_EQ(Read(Subject, 0x110, 3), (ByteList{0x11, 0x12, 0xFF}));
    EXPECT_EQ(Read(Subject, 0x120, 2), (ByteList{0xFF, 0xFF}));
}

TEST_F(ActionTables, FullLedDimmerLayoutRoundTrips)
{
    // Seven numbers of twelve pairs at 0 .. 167, twelve atmosphere entries of number 7 at
    // 168 .. 191 with P1 at 192 .. 203 and P2 at 204 .. 215; every place used.
    std::vector<TTestModel*> buttons;
    for (int i = 0; i < 12; ++i)
        buttons.push_back(AddModule(uint8_t(0x60 + i), 0, 8));
    ByteList image;
    for (int k = 0; k < 7; ++k)
        for (int i = 0; i < 12; ++i)
            image.insert(image.end(), {uint8_t(0x60 + i), uint8_t((1 << ((i + k) % 8)) | 0x01)});
    for (int i = 0; i < 12; ++i)
        image.insert(image.end(), {uint8_t(0x60 + i), uint8_t(1 << (i % 8))});
    for (int i = 0; i < 12; ++i)
        image.push_back(uint8_t(i));
    for (int i = 0; i < 12; ++i)
        image.push_back(uint8_t(0x80 + i));
    ASSERT_EQ(image.size(), 216u);
    Put(Subject, 0, image);

    Table().SetLimit(TActionLimitType::altChannel, 200);
    Subject->LoadActions(Table(), 0, 24, 7);
    Subject->LoadAtmospheres(Table(), 168, 24, 7, 192, 204, true);
    // Masks name two channels, or one where i + k is a multiple of 8 (ten pairs); and twelve
    // atmosphere links.
    EXPECT_EQ(Table().Count(), 7 * 12 * 2 - 10 + 12);
    EXPECT_TRUE(Installation.Log().isEmpty());

    Clear(0, 216);
    Subject->SaveActions(Table(), 0, 24, 7);
    Subject->SaveAtmospheres(Table(), 168, 24, 7, 192, 204, true);
    EXPECT_EQ(Read(Subject, 0, 216), image);
}
