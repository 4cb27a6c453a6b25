/*
 * Tests the helpers that models share: decoding module type frames, the fixed layouts of common
 * runs, limits on links, and texts split over several places in memory. The frame and layout tests
 * go through tables, with the layouts checked by arithmetic on their addresses alone. The limit
 * test needs real channels and initiators and so uses ModelFixture, while the text test writes to
 * a bare TModuleMemory and looks at the bytes.
 */
#include "ModelFixture.h"

#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/Relays.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

// Wraps the bytes in a low-priority frame at address 0x20 and decodes it. The relay count matters
// to the mtlRelays rows; the others leave it at 0.
TModuleTypeFrame ReadFrame(TBytes data, TModuleTypeLayout layout, int relays = 0)
{
    return ReadModuleTypeFrame(Frame(TPriority::yqLow, 0x20, std::move(data)), layout, relays);
}

} // namespace

TEST(ModelPattern, ModuleTypeFramesByFamily)
{
    using L = TModuleTypeLayout;
    const struct
    {
        TBytes Data;
        // Decides where the build is found. mtlBuildLast takes the last two bytes at either
        // length: 12 34 comes out of the eight-byte row and the four-byte row alike.
        L Layout;
        // Shifts the build in a relay frame to byte 2 + Relays: with four relays 10 19 is read
        // from byte 6, with one relay 08 14 from byte 3.
        int Relays;
        // Empty means that the layout carries no serial number, which is not the same as a serial
        // number of 0.
        std::optional<int> Serial;
        int Build;
        std::optional<uint8_t> Flags;
    } cases[] = {
        {Bytes("FF 01 00 00 00 07 36"), L::mtlPushButtons, 0, {}, 0x0736, {}},
        {Bytes("FF 01 00 00 00 07"), L::mtlPushButtons, 0, {}, 0, {}}, // one byte short
        {Bytes("FF 08 00 00 00 00 10 19"), L::mtlRelays, 4, {}, 0x1019, {}},
        {Bytes("FF 08 00 00 00 00 10"), L::mtlRelays, 4, {}, 0, {}},
        {Bytes("FF 02 01 08 14"), L::mtlRelays, 1, {}, 0x0814, {}},
        {Bytes("FF 03 00 12 34"), L::mtlBlinds, 0, {}, 0x1234, {}},
        {Bytes("FF 03 00 12"), L::mtlBlinds, 0, {}, 0, {}},
        {Bytes("FF 07 00 00 00 12 34"), L::mtlBuildOnly, 0, {}, 0x1234, {}},
        {Bytes("FF 0F 00 00 00 00 12 34"), L::mtlBuildLast, 0, {}, 0x1234, {}},
        {Bytes("FF 0F 12 34"), L::mtlBuildLast, 0, {}, 0x1234, {}},
        {Bytes("FF 10 01 02 00 14 09"), L::mtlSerialBuild, 0, 0x0102, 0x1409, {}},
        {Bytes("FF 10 01 02"), L::mtlSerialBuild, 0, 0x0102, 0, {}}, // missing bytes read as 0
        {Bytes("FF 26 01 02 00 25 01 01"), L::mtlGeneration20, 0, 0x0102, 0x2501, 0x01},
        {Bytes("FF 26 01 02 00 25 01"), L::mtlGeneration20, 0, 0x0102, 0x2501, {}},
    };
    for (const auto& c : cases) {
        const TModuleTypeFrame frame = ReadFrame(c.Data, c.Layout, c.Relays);
        SCOPED_TRACE(testing::PrintToString(c.Data));
        EXPECT_EQ(frame.Serial, c.Serial);
        EXPECT_EQ(frame.Build, c.Build);
        EXPECT_EQ(frame.Flags, c.Flags);
    }
}

TEST(ModelPattern, CommonRunsFitTheirModels)
{
    // The parts of each run follow one another without overlap, up to the 64-character caption.
    const struct
    {
        const char* Name;
        TCommonRunLayout Run;
        int MemorySize;
    } runs[] = {
        {"KMRY_V3", CommonRuns::KMRY_V3, 2048},   {"KMQ36_20", CommonRuns::KMQ36_20, 2048},
        {"KMQ58_20", CommonRuns::KMQ58_20, 2048}, {"KMQ06_20", CommonRuns::KMQ06_20, 2048},
        {"KMQ04_20", CommonRuns::KMQ04_20, 2048}, {"KMQ29_20", CommonRuns::KMQ29_20, 2048},
        {"KMQ59_20", CommonRuns::KMQ59_20, 1024}, {"KMQ60_20", CommonRuns::KMQ60_20, 2048},
        {"KMPIR_20", CommonRuns::KMPIR_20, 1024}, {"KMQ35_20", CommonRuns::KMQ35_20, 1024},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.Name);
        const TCommonRunLayout& run = r.Run;
        // Both ends belong to the zeroed range, so a ZeroTo below ZeroFrom means that the run has
        // none.
        if (run.ZeroTo >= run.ZeroFrom) {
            EXPECT_EQ(run.ZeroTo + 1, run.StatusByte);
        }
        EXPECT_EQ(run.Alarm1, run.StatusByte + 1);
        EXPECT_EQ(run.Alarm2, run.Alarm1 + 4);
        EXPECT_EQ(run.SolarCalendar, run.Alarm2 + 4);
        EXPECT_LE(run.SolarCalendar + 54, run.ActionsBlock);
        // A block is four bytes followed by its records. Gaps between blocks are allowed, overlaps
        // are not, hence "less or equal" here and equality for the parts that must touch.
        EXPECT_LE(run.ActionsBlock + 4 + run.ActionsLimit * run.ActionRecordSize, run.ProgramsBlock);
        EXPECT_LE(run.ProgramsBlock + 4 + run.ProgramSteps * 6, run.Tail);
        EXPECT_EQ(run.Caption, run.Tail + 4);
        EXPECT_LE(run.Caption + NewerCaptionSize, r.MemorySize);
    }
}

namespace {

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests with a fixture need a suite
// name other than ModelPattern.
class ModelPatternLimits : public ModelFixture
{
};

} // namespace

TEST_F(ModelPatternLimits, ASmallerLimitRemovesTheLinksBeyondIt)
{
    TKMQ02* module = Add<TKMQ02>(0x20, 0x0736);
    TChannel& relay = *module->Relays().GetChannelBySubIdx(0);
    // Per action number: three of number 1, two of number 2.
    relay.Actions().Add(Initiator(0), 1);
    relay.Actions().Add(Initiator(1), 1);
    relay.Actions().Add(Initiator(2), 2);
    relay.Actions().Add(Initiator(2), 1);
    relay.Actions().Add(Initiator(3), 2);
    // The limit counts per action number and keeps the links added first: number 1 loses its third
    // link, from Initiator(2), and number 2 keeps both, which leaves four of five.
    SetActionLimit(relay, TActionLimitType::altAction, 2);
    EXPECT_EQ(relay.Actions().OwnCount(), 4);
    EXPECT_EQ(relay.Actions().Find(Initiator(2), 1), nullptr);
    // Now the links of the channel count together, whatever their number, and the first one added
    // stays.
    SetActionLimit(relay, TActionLimitType::altChannel, 1);
    ASSERT_EQ(relay.Actions().OwnCount(), 1);
    EXPECT_EQ(relay.Actions().GetAction(0)->Initiator(), Initiator(0));
    // A module-wide limit is the module's to keep.
    SetActionLimit(relay, TActionLimitType::altModule, 0);
    // A limit of 0 applied to the channel would have removed this last link too.
    EXPECT_EQ(relay.Actions().OwnCount(), 1);
}

TEST(ModelPattern, TextPartsTakeTheCharactersInTurn)
{
    TModuleMemory memory(32);
    const TTextPart parts[] = {{0, 3}, {10, 3}, {20, 2}};
    WriteTextParts(memory, "abcdefg", parts);
    // Reads one byte more than the part holds: the FF after "abc" shows that the text went on at
    // address 10 and did not run past its part.
    EXPECT_EQ(memory.ReadArray(0, 4), Bytes("61 62 63 FF"));
    EXPECT_EQ(memory.ReadArray(10, 3), Bytes("64 65 66"));
    EXPECT_EQ(memory.ReadArray(20, 2), Bytes("67 FF"));
    EXPECT_EQ(ReadTextParts(memory, parts), "abcdefg");
    WriteTextParts(memory, "abcdefghijk", parts); // cut to the parts
    // Eleven characters meet 3 + 3 + 2 = 8 places. The last part is now full and has no FF, so
    // reading has to stop at the end of the parts.
    EXPECT_EQ(ReadTextParts(memory, parts), "abcdefgh");
}
