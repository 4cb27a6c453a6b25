/*
 * Feeds raw bus frames to push-button channels of a test module and checks the status, lock, LED
 * and settings that result. A channel is added under its bit, such as 0x04, and the data bytes of
 * a frame are masks in which that bit picks it out. Frames come in through Receive, and what the
 * channels send is read back from Online. State carries over from one frame to the next within a
 * test, so the order of the calls matters.
 */
#include "ChannelFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Exceptions.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class PushButtonChannels : public ChannelFixture
{
};

} // namespace

TEST_F(PushButtonChannels, ButtonStatusLeavesTheLastThatApplies)
{
    TPushButton* button = Add<TPushButton>(0x04);
    TStatusCounter notified(*button);
    const struct
    {
        std::vector<uint8_t> Data;
        TPushButtonStatus Status;
    } cases[] = {
        {Bytes("00 04 00 00"), TPushButtonStatus::bsPressed},
        {Bytes("00 00 00 04"), TPushButtonStatus::bsLongPressed},
        {Bytes("00 04 04 00"), TPushButtonStatus::bsReleased}, // pressed, then released
        {Bytes("00 04 00 04"), TPushButtonStatus::bsLongPressed},
        {Bytes("00 FB FB FB"), TPushButtonStatus::bsLongPressed}, // other buttons only
    };
    // The rows share one button, so each starts from the status the row before left. Row by row
    // the changes are 1, 1, 2, 2 and 0; in the fourth the button goes from released to pressed to
    // long pressed.
    for (const auto& c : cases) {
        Receive(c.Data);
        EXPECT_EQ(button->Status(), c.Status) << testing::PrintToString(c.Data);
    }
    // Each of the six changes, and once more for every frame.
    EXPECT_EQ(notified.Count, 6 + 5);
    EXPECT_TRUE(button->IsActive());
    // A frame one byte short, without the long-press mask, is refused with an exception.
    EXPECT_THROW(Receive(Bytes("00 04 00")), EBusError);
}

TEST_F(PushButtonChannels, TheTemperatureSensorsOutputsOnlyOnAModuleWithOneAddress)
{
    TPushButton* output = Add<TPushButton>(0x02);
    Receive(Bytes("EA 00 00 02"));
    EXPECT_EQ(output->Status(), TPushButtonStatus::bsReleased); // the test module has two addresses
    // With a single address the same frame counts. Its third mask decides: 02 there presses, while
    // 02 in the first two and 00 in the third releases.
    Module->Addresses().SetCount(1);
    Receive(Bytes("EA 00 00 02"));
    EXPECT_EQ(output->Status(), TPushButtonStatus::bsPressed);
    Receive(Bytes("EA 02 02 00"));
    EXPECT_EQ(output->Status(), TPushButtonStatus::bsReleased);
}

TEST_F(PushButtonChannels, InputStatusOfTheSecondGeneration)
{
    TPushButton_V2* input = Add<TPushButton_V2>(0x08);
    TPushButton_V2* local = Add<TPushButton_V2>(0x10);
    local->SetOptions({TChannelOption::coLocal});
    // 0x18 is 0x08 | 0x10, so the lock mask names both inputs. The last mask, 0x08, marks program
    // steps as off, hence the false result for them below.
    Receive(Bytes("ED 08 00 00 18 08"));
    EXPECT_EQ(input->Status(), TPushButtonStatus::bsPressed);
    EXPECT_TRUE(input->GetLockStatus());
    EXPECT_FALSE(input->GetProgramStepsStatus());
    // A local input keeps its lock.
    EXPECT_FALSE(local->GetLockStatus());
    Receive(Bytes("ED 00 00 00 00 00"));
    EXPECT_EQ(input->Status(), TPushButtonStatus::bsReleased);
    EXPECT_FALSE(input->GetLockStatus());
    EXPECT_TRUE(input->GetProgramStepsStatus());
    // Button status goes as for the first generation.
    Receive(Bytes("00 00 00 08"));
    EXPECT_EQ(input->Status(), TPushButtonStatus::bsLongPressed);
}

TEST_F(PushButtonChannels, FlashingTheLedStartsAndStops)
{
    TPushButton* button = Add<TPushButton>(0x04);
    button->FlashLed();
    EXPECT_TRUE(button->LedFlashing());
    // The same call toggles: the first sends F9 with the button's bit, the second F5.
    button->FlashLed();
    EXPECT_FALSE(button->LedFlashing());
    EXPECT_EQ(Online.Written(2), (QStringList{"FB 20: F9 04", "FB 20: F5 04"}));
}

TEST_F(PushButtonChannels, ModesAndFactoryDefaultsOfTheSecondGeneration)
{
    Add<TPushButton_V2>(0x01);
    TPushButton_V2* input = Add<TPushButton_V2>(0x02, 5);
    input->SetInternalId(3);
    EXPECT_EQ(input->GetMultiModeFrom(), 3);
    EXPECT_EQ(input->GetMultiModeTo(), 3);
    // The range had followed the internal id, 3; the reset puts back the 5 given to Add.
    input->ResetMode();
    EXPECT_EQ(input->GetMultiModeFrom(), 5);
    EXPECT_EQ(input->GetMode(), TPushButtonMode::pbmSingle);
    EXPECT_EQ(input->GetActionType(), (TActionTypes{TActionType::atSubject, TActionType::atInitiator}));
    EXPECT_FALSE(input->ProgramStepsEnabled());

    input->Actions().SetLimit(TActionLimitType::altChannel, 4);
    input->Actions().Add(Module->Channels().Item(0), 1);
    input->SetMode(TPushButtonMode::pbmMulti);
    input->SetInverted(true);
    // Choosing the disabled response time is what makes GetDisabled true, so the default of 65 ms
    // enables the input again.
    input->SetResponseTime(TResponseTime::rtDisabled);
    EXPECT_TRUE(input->GetDisabled());
    input->FactoryDefaults();
    const TPushButtonSettings& s = input->GetPushButtonSettings();
    EXPECT_TRUE(s.ProgramStepsEnabled);
    EXPECT_FALSE(s.Locked);
    EXPECT_FALSE(s.Inverted);
    EXPECT_TRUE(s.Backlight);
    EXPECT_EQ(s.FeedbackMode, TFeedbackMode::pfNormal);
    EXPECT_EQ(s.FeedbackTypes, (TFeedbackTypes{TFeedbackType::pftNormal, TFeedbackType::pftSlow, TFeedbackType::pftFast}));
    EXPECT_EQ(input->GetResponseTime(), TResponseTime::rt65ms);
    EXPECT_EQ(s.Mode, TPushButtonMode::pbmSingle);
    EXPECT_EQ(input->Actions().OwnCount(), 0);
    EXPECT_FALSE(input->GetDisabled());
}
