/*
 * Checks the two providers that turn a module type and a touch sensitivity into a parameter
 * record, comparing results byte by byte with hex rows. TCapParameterProvider also depends on the
 * revision and PCB the module reports, and fills a record passed in by the caller, which stays
 * untouched when no row fits. TAdvancedCapParameterProvider returns its record instead and throws
 * for a type or sensitivity it does not know. BytesOf flattens either record for the comparison.
 */
#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/CapParameters.h"

#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A glass panel that reports its touch-print revision and PCB.
class TTouchPanel : public TTestModel, public ITouchPrintRevision, public IPcbRevision
{
public:
    TTouchPanel(TModuleType typeId, int revision, bool newPcb) : TTestModel(typeId), Revision(revision), NewPcb(newPcb)
    {
    }

    // Provide has no revision argument, so a test row's value reaches it through this override.
    int GetTouchPrintRevision() override { return Revision; }
    // Counts where one revision has a row per board: KMQ31_2 at revision 0 and low sensitivity
    // begins 64 78 on the old PCB and 46 46 on the new one.
    bool IsNewPcb() override { return NewPcb; }

    int Revision;
    bool NewPcb;
};

std::vector<uint8_t> BytesOf(const TCapParameters& p)
{
    // bit_cast compiles only if the record is trivially copyable and exactly 10 bytes, so a change
    // of its size stops the build here instead of shifting the expected rows.
    const auto raw = std::bit_cast<std::array<uint8_t, 10>>(p);
    return {raw.begin(), raw.end()};
}

std::vector<uint8_t> BytesOf(const TAdvancedCapParameters& p)
{
    const auto raw = std::bit_cast<std::array<uint8_t, 28>>(p);
    return {raw.begin(), raw.end()};
}

// A record none of the tables holds, to see whether Provide left it alone.
TCapParameters Marker()
{
    // The other fields keep their defaults, which must be the same on each construction because
    // the test compares the bytes of two separate markers.
    TCapParameters p;
    p.Threshold1 = 0xEE;
    p.Param3 = 0xDD;
    return p;
}

struct TCapCase
{
    TModuleType Type;
    int Revision;
    bool NewPcb;
    TTouchSensitivity Sensitivity;
    const char* Expected; // nullptr: the record stays as passed
};

class CapParameterProviderTest : public testing::TestWithParam<TCapCase>
{
};

TEST_P(CapParameterProviderTest, ProvidesTheRowOfTypeRevisionAndSensitivity)
{
    const TCapCase& c = GetParam();
    TTouchPanel panel(c.Type, c.Revision, c.NewPcb);
    // Starting from the marker shows both outcomes: a row that is found must replace EE and DD, a
    // missing one must leave them.
    TCapParameters result = Marker();
    TCapParameterProvider::Provide(panel, c.Type, c.Sensitivity, result);
    EXPECT_EQ(BytesOf(result), c.Expected ? Bytes(c.Expected) : BytesOf(Marker()));
}

using enum TTouchSensitivity;

// Type, revision, PCB and sensitivity pick a row together. KMQ30_2 at normal has 46 in its first
// seven bytes for revisions 0 and 1, but 69 against A1 in the eighth. KMQ38_2 has a row even at
// revision 5.
INSTANTIATE_TEST_SUITE_P(
    Tables, CapParameterProviderTest,
    testing::Values(
        TCapCase{TModuleType::KMQ30_2, 0, false, tsLow, "64 64 64 64 64 64 64 69 7A 39"},
        TCapCase{TModuleType::KMQ30_2, 0, false, tsNormal, "46 46 46 46 46 46 46 69 7A 39"},
        TCapCase{TModuleType::KMQ30_2, 0, false, tsExtra, "28 28 28 28 28 28 28 69 7A 39"},
        TCapCase{TModuleType::KMQ30_2, 1, false, tsLow, "46 46 46 46 46 46 46 A9 7A 39"},
        TCapCase{TModuleType::KMQ30_2, 1, false, tsNormal, "46 46 46 46 46 46 46 A1 7A 39"},
        TCapCase{TModuleType::KMQ30_2, 1, false, tsExtra, "46 46 46 46 46 46 46 99 7A 39"},
        TCapCase{TModuleType::KMQ32_2, 0, false, tsLow, "6E 6E 6E 6E 6E 6E 6E 29 7A 39"},
        TCapCase{TModuleType::KMQ42_2, 0, false, tsNormal, "50 50 50 50 50 50 50 29 7A 39"},
        TCapCase{TModuleType::KMQ42_2, 0, false, tsExtra, "32 32 32 32 32 32 32 29 7A 39"},
        TCapCase{TModuleType::KMQ32_2, 1, false, tsNormal, "46 46 46 46 46 46 46 A1 7A 39"},
        TCapCase{TModuleType::KMQ31_2, 0, false, tsLow, "64 78 5A 5A 5A 5A 5A 29 7A 39"},
        TCapCase{TModuleType::KMQ31_2, 0, false, tsNormal, "50 5A 5A 5A 5A 5A 5A 29 7A 39"},
        TCapCase{TModuleType::KMQ31_2, 0, false, tsExtra, "3C 3C 5A 5A 5A 5A 5A 29 7A 39"},
        TCapCase{TModuleType::KMQ31_2, 0, true, tsLow, "46 46 46 46 46 46 46 29 7A 39"},
        TCapCase{TModuleType::KMQ31_2, 0, true, tsNormal, "32 32 32 32 32 32 32 29 7A 39"},
        TCapCase{TModuleType::KMQ31_2, 0, true, tsExtra, "1E 1E 1E 1E 1E 1E 1E 29 7A 39"},
        TCapCase{TModuleType::KMQ31_2, 1, true, tsExtra, "46 46 46 46 46 46 46 99 7A 39"},
        TCapCase{TModuleType::KMQ38_2, 0, false, tsLow, "3C 3C 64 64 3C 1E 1E 29 7A 39"},
        TCapCase{TModuleType::KMQ38_2, 5, true, tsNormal, "28 28 64 64 3C 28 28 69 7A 39"},
        TCapCase{TModuleType::KMQ38_2, 1, false, tsExtra, "14 14 50 50 32 1E 1E 69 7A 39"},
        // Revisions without a column, types outside the glass panels and out-of-range sensitivities.
        TCapCase{TModuleType::KMQ30_2, 2, false, tsNormal, nullptr},
        TCapCase{TModuleType::KMQ31_2, 7, true, tsNormal, nullptr},
        TCapCase{TModuleType::KMQ30, 0, false, tsNormal, nullptr},
        TCapCase{TModuleType::KMQ48, 0, false, tsNormal, nullptr},
        TCapCase{TModuleType::KMQ30_2, 0, false, TTouchSensitivity(3), nullptr}));

TEST(CapParameterProvider, ModuleWithoutRevisionsKeepsTheRecordExceptForTheRevisionFreeType)
{
    // A module without the two revision interfaces gives nothing to choose a KMQ31_2 row by, so
    // the first call changes nothing.
    TTestModel plain(TModuleType::KMQ31_2);
    TCapParameters result = Marker();
    TCapParameterProvider::Provide(plain, TModuleType::KMQ31_2, tsNormal, result);
    EXPECT_EQ(BytesOf(result), BytesOf(Marker()));
    // The module was built as KMQ31_2, yet the KMQ38_2 row arrives: the type argument picks the
    // table, not the module's own type.
    TCapParameterProvider::Provide(plain, TModuleType::KMQ38_2, tsNormal, result);
    EXPECT_EQ(BytesOf(result), Bytes("28 28 64 64 3C 28 28 69 7A 39"));
}

TEST(CapParameterProvider, AreEqualComparesAllBytes)
{
    TCapParameters a;
    TCapParameters b;
    // Holds only while default construction gives the fields fixed values.
    EXPECT_TRUE(TCapParameterProvider::AreEqual(a, b));
    b.Param3 = 1;
    EXPECT_FALSE(TCapParameterProvider::AreEqual(a, b));
}

struct TAdvancedCase
{
    TModuleType Type;
    TTouchSensitivity Sensitivity;
    const char* Expected;
};

class AdvancedCapParameterProviderTest : public testing::TestWithParam<TAdvancedCase>
{
};

TEST_P(AdvancedCapParameterProviderTest, ProvidesTheRowOfTypeAndSensitivity)
{
    const TAdvancedCase& c = GetParam();
    EXPECT_EQ(BytesOf(TAdvancedCapParameterProvider::Provide(c.Type, c.Sensitivity)), Bytes(c.Expected));
    // The overload that takes a module must give the same bytes as the one that takes the type
    // alone.
    TTestModel module(c.Type);
    EXPECT_EQ(BytesOf(TAdvancedCapParameterProvider::Provide(module, c.Type, c.Sensitivity)), Bytes(c.Expected));
}

// In the KMQ48 to KMQ52 rows sensitivity shows in the eight bytes after 0A: KMQ51 goes from 50 5A
// 50 5A 50 46 32 5A at normal to 28 3C 28 3C 28 32 23 3C at extra. In the _20 rows the third byte
// follows it too: 2F low, 1F normal, 0F extra.
INSTANTIATE_TEST_SUITE_P(
    Tables, AdvancedCapParameterProviderTest,
    testing::Values(
        TAdvancedCase{TModuleType::KMQ48, tsLow,
                      "C0 3F 28 FF F0 00 38 FF FF 00 00 00 0A 5A 3C 5A 3C 5A 3C 5A 3C 01 00 39 02 40 40 FF"},
        TAdvancedCase{TModuleType::KMQ52, tsExtra,
                      "C0 3F 28 FF F0 00 38 FF FF 00 00 00 0A 1E 14 1E 14 1E 14 1E 14 01 00 39 02 40 40 FF"},
        TAdvancedCase{TModuleType::KMQ49, tsNormal,
                      "C0 3F 28 FF F0 00 38 FF FF 00 00 00 0A 50 28 50 3C 50 28 50 3C 01 00 39 02 40 40 FF"},
        TAdvancedCase{TModuleType::KMQ50, tsLow,
                      "80 3F 28 FF F0 00 38 FF FF 00 00 00 0A 78 3C 78 3C 78 3C 78 3C 01 00 39 02 40 40 FF"},
        TAdvancedCase{TModuleType::KMQ51, tsNormal,
                      "80 2F 28 FF F0 00 38 FF FF 00 00 00 0A 50 5A 50 5A 50 46 32 5A 01 00 39 02 40 40 FF"},
        TAdvancedCase{TModuleType::KMQ51, tsExtra,
                      "80 2F 28 FF F0 00 38 FF FF 00 00 00 0A 28 3C 28 3C 28 32 23 3C 01 00 39 02 40 40 FF"},
        TAdvancedCase{TModuleType::KMQ30_20, tsLow,
                      "00 03 2F 2F FF F0 00 F0 FF FF 00 0E 13 50 50 3C 50 50 50 50 50 AA AA 03 7F 00 01 00"},
        TAdvancedCase{TModuleType::KMQ33_20, tsNormal,
                      "00 03 1F 2F FF F0 00 F0 FF FF 00 0E 13 50 50 50 50 50 50 50 50 AA AA 03 7F 00 01 00"},
        TAdvancedCase{TModuleType::KMQ31_20, tsExtra,
                      "00 03 0F 2F FF F0 00 F0 FF FF 00 0E 13 46 46 3C 46 46 46 46 46 AA AA 03 7F 00 01 00"},
        TAdvancedCase{TModuleType::KMQ42_20, tsNormal,
                      "00 03 1F 2F FF F0 00 F0 FF FF 00 0E 13 46 46 46 46 46 46 46 46 AA AA 03 7F 00 01 00"}));

TEST(AdvancedCapParameterProvider, RefusesUnknownTypesAndSensitivities)
{
    using testing::StrEq;
    using testing::ThrowsMessage;
    // The sensitivity is valid, so only the type can cause the error; below it is the other way
    // round. StrEq pins the whole text.
    EXPECT_THAT([] { TAdvancedCapParameterProvider::Provide(TModuleType::KMQ53, tsNormal); },
                ThrowsMessage<Exception>(StrEq("ModuleType invalid for AdvancedCapParameters")));
    EXPECT_THAT([] { TAdvancedCapParameterProvider::Provide(TModuleType::KMQ48, TTouchSensitivity(3)); },
                ThrowsMessage<Exception>(StrEq("Invalid TouchSensitivity")));
}

TEST(AdvancedCapParameterProvider, AreEqualSeesTheUnusedByte)
{
    TAdvancedCapParameters a = TAdvancedCapParameterProvider::Provide(TModuleType::KMQ48, tsNormal);
    TAdvancedCapParameters b = a;
    EXPECT_TRUE(TAdvancedCapParameterProvider::AreEqual(a, b));
    // The KMQ48 row holds a non-zero value here, so clearing it makes a real difference, and a
    // comparison that skipped the field would miss it.
    b.NotUsed = 0;
    EXPECT_FALSE(TAdvancedCapParameterProvider::AreEqual(a, b));
}

} // namespace
