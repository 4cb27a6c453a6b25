/*
 * Checks how the clock modules store their settings, which bytes they protect and what they read
 * from the module type frame. The build decides the layout: none below 0x1908, a short one from
 * there, and a longer one with the time zone from 0x1948. Tests set the build, change settings and
 * serialize to look at image bytes, or write bytes and deserialize to look at settings.
 */
#include "ModelFixture.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class ClockModules : public ModelFixture
{
protected:
    // Hands the frame straight to HandleModuleType. After the type id come the serial 0x0102, a
    // zero, the build with its high byte first, and the flags; the cast to uint8_t keeps the
    // build's low byte.
    static void ModuleType(TModule& module, uint16_t build, uint8_t flags)
    {
        module.HandleModuleType(Frame(TPriority::yqLow, module.MainAddress(),
                                      {0xFF, uint8_t(module.TypeId()), 0x01, 0x02, 0x00, uint8_t(build >> 8), uint8_t(build), flags}));
    }
};

} // namespace

TEST_F(ClockModules, ImageSizeByBuild)
{
    // The truncated size is the 64 caption bytes plus the settings behind them: 64 + 4 = 68, and
    // 64 + 8 = 72 from build 0x1948. The builds stand on both sides of each change.
    const struct
    {
        int Build;
        int Size;
        int Truncated;
        int CaptionSize;
    } cases[] = {{0x1907, 0, 0, 0}, {0x1908, 1024, 68, 64}, {0x1947, 1024, 68, 64}, {0x1948, 1024, 72, 64}};
    TKMQ54* module = Add<TKMQ54>(0x20, 0);
    for (const auto& c : cases) {
        // The same module goes through all builds, so each change has to replace the layout of the
        // one before.
        module->SetBuild(c.Build);
        EXPECT_EQ(module->Memory().Size(), c.Size) << c.Build;
        EXPECT_EQ(module->GetTruncatedMemorySize(), c.Truncated) << c.Build;
        EXPECT_EQ(module->CaptionSize(), c.CaptionSize) << c.Build;
    }
    EXPECT_FALSE(module->CanSetTerminator());
}

TEST_F(ClockModules, SettingsInBothLayouts)
{
    TKMQ55* older = Add<TKMQ55>(0x20, 0x1908);
    older->FactoryDefaults();
    EXPECT_EQ(older->Caption(), "KMQ55");
    EXPECT_TRUE(older->GetMasterClock().IsMasterClock());
    EXPECT_EQ(older->GetMasterClock().UpdateTime(), QTime(3, 0));
    older->GetMasterClock().SetUpdateTime(QTime(4, 15));
    older->Serialize();
    EXPECT_EQ(Image(*older, 0, 6), Bytes("4B 4D 51 35 35 FF"));
    // In the older layout 64 and 65 hold the update time and 67 the master-clock flag.
    EXPECT_EQ(Image(*older, 64, 4), (TBytes{4, 15, 0xFF, 0x01}));
    older->Memory().SetData(67, 0x00);
    older->Deserialize();
    EXPECT_FALSE(older->GetMasterClock().IsMasterClock());

    TKMQ54* newer = Add<TKMQ54>(0x21, 0x1948);
    newer->FactoryDefaults();
    newer->SetTimezoneHour(-5);
    newer->SetTimezoneMinute(30);
    newer->SetDSTOffsetHour(2);
    newer->SetDSTActive(false);
    newer->SetCaption("Clock");
    newer->Serialize();
    // The time-zone hour -5 is stored as a signed byte, 256 - 5 = 0xFB. The flag has moved from 67
    // to 71 to make room.
    EXPECT_EQ(Image(*newer, 64, 8), (TBytes{3, 0, 0xFB, 30, 2, 0, 0, 1}));
    TKMQ54* copy = ReadBack(*newer, 0x22);
    EXPECT_EQ(copy->TimezoneHour(), -5);
    EXPECT_EQ(copy->TimezoneMinute(), 30);
    EXPECT_EQ(copy->DSTOffsetHour(), 2);
    EXPECT_FALSE(copy->DSTActive());
    EXPECT_TRUE(copy->GetMasterClock().IsMasterClock());
    EXPECT_EQ(copy->Caption(), "Clock");
    // The master-clock flag from 71; 67 holds the time-zone minutes.
    copy->Memory().SetData(71, 0x00);
    copy->Memory().SetData(67, 0x01);
    copy->Deserialize();
    EXPECT_FALSE(copy->GetMasterClock().IsMasterClock());
    EXPECT_EQ(copy->TimezoneMinute(), 1);

    // An update time never written reads as 03:00; one beyond the day as midnight.
    copy->Memory().WriteArray(64, Bytes("FF FF"));
    copy->Deserialize();
    EXPECT_EQ(copy->GetMasterClock().UpdateTime(), QTime(3, 0));
    // 0x18 and 0x3C are 24 and 60, neither of them a valid hour or minute.
    copy->Memory().WriteArray(64, Bytes("18 3C"));
    copy->Deserialize();
    EXPECT_EQ(copy->GetMasterClock().UpdateTime(), QTime(0, 0));
}

TEST_F(ClockModules, TheOldestClockModuleNeverSendsItsTimeZone)
{
    TKMQ53* module = Add<TKMQ53>(0x20, 0x1948);
    module->FactoryDefaults();
    module->SetTimezoneHour(3);
    module->Serialize();
    // The update time at 64 and 65 and the flag at 71 stay writable; 66 to 69, with the time-zone
    // bytes, are protected.
    for (int a = 64; a < 72; ++a)
        EXPECT_EQ(module->Memory().WriteProtected(a), a >= 66 && a <= 69) << a;
    // The same build on the other class leaves 66 writable, so the protection belongs to the model
    // and not to the build.
    TKMQ54* other = Add<TKMQ54>(0x21, 0x1948);
    other->Serialize();
    EXPECT_FALSE(other->Memory().WriteProtected(66));
    // Beyond the first 72 bytes nothing is read or written.
    EXPECT_TRUE(module->CanSkipRead(72));
    EXPECT_TRUE(module->Memory().WriteProtected(500));
}

TEST_F(ClockModules, ModuleTypeFrameFlags)
{
    TKMQ54* module = Add<TKMQ54>(0x20, 0);
    // The clock type as it comes, also where it names none: (0x0D and 0x0D) shr 1 = 6.
    ModuleType(*module, 0x1948, 0x0D);
    EXPECT_EQ(module->RTCType(), 6);
    EXPECT_FALSE(module->IsConnectedThroughModulePort());
    // 0x11 sets bit 0, the terminator, and bit 4, the module port. The clock type is (0x11 and
    // 0x0D) shr 1 = 0.
    ModuleType(*module, 0x1948, 0x11);
    EXPECT_TRUE(module->Terminator());
    EXPECT_TRUE(module->IsConnectedThroughModulePort());
    EXPECT_EQ(module->RTCType(), 0);
    EXPECT_EQ(module->Serial(), 0x0102);
    // Below build 0x1908 only the terminator is read.
    ModuleType(*module, 0x1907, 0x00);
    EXPECT_TRUE(module->IsConnectedThroughModulePort());
    EXPECT_FALSE(module->Terminator());

    // These interface modules read both flags even at build 0x0100, and they have no memory. They
    // are never added to an installation, so the unique pointer frees them after each pass.
    for (TModuleType type : {TModuleType::KMQ53_20, TModuleType::KMQ53_21}) {
        auto created = TModuleFactory::CreateModule(type);
        ASSERT_NE(created, nullptr);
        auto* interface = dynamic_cast<TInterfaceModule*>(created.get());
        ASSERT_NE(interface, nullptr);
        ModuleType(*interface, 0x0100, 0x11);
        EXPECT_TRUE(interface->IsConnectedThroughModulePort());
        EXPECT_TRUE(interface->Terminator());
        EXPECT_EQ(interface->Memory().Size(), 0);
        EXPECT_TRUE(interface->DynamicAddress());
    }
}
