#include "ModelFixture.h"

#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/IO/Packet.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class FirstGenerationPushButtons : public ModelFixture
{
protected:
    // The image as the module would hold it, read into a new display module.
    TKMQ11* ReadImage(const TBytes& image)
    {
        TKMQ11* module = Add<TKMQ11>(0x21, 0x0100);
        module->FactoryDefaults();
        module->Memory().WriteArray(0, image);
        module->Deserialize();
        return module;
    }
};

} // namespace

TEST_F(FirstGenerationPushButtons, ChannelsAndRecordsOfEachMember)
{
    TKMQ05* inputs = Add<TKMQ05>(0x20, 0x0100);
    ASSERT_EQ(inputs->PushButtons().Count(), 6);
    EXPECT_EQ(inputs->GetMemorySize(), 96);
    EXPECT_EQ(inputs->PushButtons().GetChannelBySubIdx(5)->Id(), 32);
    EXPECT_EQ(inputs->PushButtons().GetChannelBySubIdx(5)->ChannelIdx(), 6);
    EXPECT_EQ(inputs->PushButtons().GetChannelBySubIdx(0)->Actions().LimitType(), TActionLimitType::altNoActions);
    inputs->FactoryDefaults();
    TPushButton& sixth = *inputs->PushButtons().GetChannelBySubIdx(5);
    EXPECT_EQ(sixth.GetCaption(), "Push button 6");
    // A caption of 20 characters keeps its first 15; the response time is the record's last byte.
    sixth.SetCaption("Twenty characters!!!");
    sixth.SetResponseTime(TResponseTime::rt3s);
    inputs->Serialize();
    EXPECT_EQ(Image(*inputs, 80, 16), JoinBytes({TBytes{'T', 'w', 'e', 'n', 't', 'y', ' ', 'c', 'h', 'a', 'r', 'a', 'c', 't', 'e'}, {224}}));

    TKMQ01* interface = Add<TKMQ01>(0x22, 0x0100);
    EXPECT_EQ(interface->PushButtons().Count(), 8);
    EXPECT_EQ(interface->GetMemorySize(), 128);
}

TEST_F(FirstGenerationPushButtons, ResponseTimeCodes)
{
    TKMQ01* module = Add<TKMQ01>(0x20, 0x0100);
    TPushButton& button = *module->PushButtons().GetChannelBySubIdx(0);
    const struct
    {
        uint8_t Code;
        TResponseTime Read;
    } cases[] = {
        {5, TResponseTime::rt65ms}, {38, TResponseTime::rt500ms}, {76, TResponseTime::rt1s}, {153, TResponseTime::rt2s},
        {224, TResponseTime::rt3s}, {255, TResponseTime::rt65ms}, {1, TResponseTime::rt65ms},
    };
    for (const auto& c : cases) {
        module->Memory().SetData(15, c.Code);
        module->Deserialize(module->Build(), true);
        EXPECT_EQ(button.GetResponseTime(), c.Read) << int(c.Code);
    }
    // "Disabled" has no code in these modules: the image stays as it was, and the log says why.
    module->Serialize();
    const TBytes before = Image(*module, 0, 128);
    button.SetResponseTime(TResponseTime::rtDisabled);
    module->Serialize();
    EXPECT_EQ(Image(*module, 0, 128), before);
    EXPECT_EQ(Installation().Log().filter("FormatResponseTime_Normal does not support Disabled!").size(), 1);
}

TEST_F(FirstGenerationPushButtons, TimerStepsAndTheirFlags)
{
    TKMQ11* module = Add<TKMQ11>(0x20, 0x0100);
    module->FactoryDefaults();
    TTimerStep& step = module->TimerStep(2);
    step.SetRecurrence(TTimerStepRecurrence::tsEveryday);
    step.SetTime(QTime(6, 30));
    step.SetButtons(0x05);
    module->SetTimer(2, true);
    module->SetTimer(5, true);
    module->SetShowLabels(true);
    module->Serialize();
    // Step 3: recurrence 10 in bits 5-7 of the hour byte and bit 7 of the minute byte; the minute
    // byte also carries the timer flag of button 3.
    EXPECT_EQ(Image(*module, 198, 3), (TBytes{0x46, 0x9E | 0x40, 0x05}));
    EXPECT_EQ(Image(*module, 193 + 15, 1)[0] & 0x40, 0x40);               // button 6
    EXPECT_EQ(Image(*module, 244, 1)[0] & 0x40, 0x00);                    // labels shown
    EXPECT_EQ(Image(*module, 247, 1)[0] & 0x40, 0x40);                    // some timer
    EXPECT_EQ(Image(*module, 250, 1)[0] & 0x40, 0x40);                    // always
    EXPECT_EQ(Image(*module, 251, 1)[0], 0x00);                           // step 20: never at 00:00, no buttons

    TKMQ11* copy = ReadBack(*module, 0x21);
    EXPECT_EQ(copy->TimerStep(2).Recurrence(), TTimerStepRecurrence::tsEveryday);
    EXPECT_EQ(copy->TimerStep(2).Time(), QTime(6, 30));
    EXPECT_EQ(copy->TimerStep(2).Buttons(), 0x05);
    EXPECT_TRUE(copy->Timer(2));
    EXPECT_TRUE(copy->Timer(5));
    EXPECT_FALSE(copy->Timer(4));
    EXPECT_TRUE(copy->ShowLabels());

    // The flag of byte 250 clear: the timers of buttons 5 to 8 read as off.
    TBytes image = Image(*module, 0, 256);
    image[250] &= ~0x40;
    EXPECT_FALSE(ReadImage(image)->Timer(5));
}

TEST_F(FirstGenerationPushButtons, TimerStepsThatCannotBeReadAreNever)
{
    TKMQ11* module = Add<TKMQ11>(0x20, 0x0100);
    module->FactoryDefaults();
    module->Serialize();
    TBytes image = Image(*module, 0, 256);
    // Step 1: recurrence 15 (bits 5-7 all set, bit 7 of the next byte set) reads as never.
    image[192] = 0xE8;
    image[193] = 0x80 | 10;
    image[194] = 0x0F;
    // Step 2: Monday at 24:10, step 3: Monday at 07:60; neither can be a time of day.
    const TBytes bad{0x00 | 24, 10, 0x01, 0x00 | 7, 60, 0x02};
    std::copy(bad.begin(), bad.end(), image.begin() + 195);
    // Step 4: Tuesday at 23:59, and after the bad steps the display settings.
    image[201] = 0x20 | 23;
    image[202] = 59;
    image[203] = 0x80;
    image[252] = 0xC0 | 24; // a day timer at 24:00 reads as midnight
    image[254] = 0xD7;
    TKMQ11* read = ReadImage(image);
    for (int k : {0, 1, 2})
        EXPECT_EQ(read->TimerStep(k).Recurrence(), TTimerStepRecurrence::tsNever) << k;
    EXPECT_EQ(read->TimerStep(3).Recurrence(), TTimerStepRecurrence::tsTuesday);
    EXPECT_EQ(read->TimerStep(3).Time(), QTime(23, 59));
    EXPECT_EQ(read->TimerStep(3).Buttons(), 0x80);
    EXPECT_EQ(read->LcdBacklight(), TBacklight::blMaximum);
    EXPECT_EQ(read->Backlight(), 1);
    EXPECT_EQ(read->LcdContrast(), 7);
    EXPECT_EQ(read->DayTimer().Time(), QTime(0, 0));
    EXPECT_EQ(read->DayTimer().Value(), TBacklight::blMaximum);
    EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
    // The normalised image holds the steps as "never", which a write sends.
    EXPECT_EQ(Image(*read, 195, 6), (TBytes{0x60, 0x80, 0x00, 0x60, 0x80, 0x00}));
}

TEST_F(FirstGenerationPushButtons, DisplaySettingsAndFactoryDefaults)
{
    TKMQ11* module = Add<TKMQ11>(0x2A, 0x0100);
    module->FactoryDefaults();
    EXPECT_TRUE(module->GetMasterClock().IsMasterClock());
    EXPECT_EQ(module->LcdLine(0), "Button1  Button2");
    EXPECT_EQ(module->LcdLine(3), "Button7  Button8");
    EXPECT_EQ(module->DayTimer().Time(), QTime(8, 0));
    EXPECT_EQ(module->DayTimer().Value(), TBacklight::blMaximum);
    EXPECT_EQ(module->NightTimer().Time(), QTime(20, 0));
    // Day timer 08:00 at level 3, night timer 20:00 off with the master-clock bit, levels: LCD
    // backlight 3, buttons 1, contrast 0; then the main address.
    EXPECT_EQ(Image(*module, 252, 4), (TBytes{0xC8, 0x34, 0xD0, 0x2A}));
    EXPECT_EQ(Image(*module, 128, 16), Bytes("42 75 74 74 6F 6E 31 20 20 42 75 74 74 6F 6E 32"));

    module->SetLcdBacklightTimersEnabled(true);
    module->GetMasterClock().SetIsMasterClock(false);
    module->DayTimer().SetTo(7, 0, TBacklight::blLow);
    module->Serialize();
    EXPECT_EQ(Image(*module, 252, 2), (TBytes{0x67, 0x14}));
    TKMQ11* copy = ReadBack(*module, 0x2B);
    EXPECT_TRUE(copy->LcdBacklightTimersEnabled());
    EXPECT_FALSE(copy->GetMasterClock().IsMasterClock());
    EXPECT_EQ(copy->DayTimer().Time(), QTime(7, 0));
    EXPECT_EQ(copy->DayTimer().Value(), TBacklight::blLow);

    // Apply: the configuration's packets, then the LCD and button backlight levels.
    const std::unique_ptr<TPacketArray> packets = module->GetApplyPackets();
    ASSERT_GE(packets->Count(), 2);
    EXPECT_EQ(TOnlineInstallation::Describe(*packets->Packet(packets->Count() - 2)), "FB 2A: F3 03");
    EXPECT_EQ(TOnlineInstallation::Describe(*packets->Packet(packets->Count() - 1)), "FB 2A: D4 01");
}

TEST_F(FirstGenerationPushButtons, ModuleTypeFrameCarriesTheBuildOnly)
{
    TKMQ11* module = Add<TKMQ11>(0x20, 0);
    module->HandleModuleType(Frame(TPriority::yqLow, 0x20, {0xFF, 11, 0x12, 0x34, 0x00, 0x10, 0x05}));
    EXPECT_EQ(module->Build(), 0x1005);
    EXPECT_EQ(module->Serial(), 0);
    module->HandleModuleType(Frame(TPriority::yqLow, 0x20, {0xFF, 11, 0x12, 0x34, 0x00, 0x10}));
    EXPECT_EQ(module->Build(), 0);
}
