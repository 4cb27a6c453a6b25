// The colour frame: the picker's fields agree, and the colour goes out as the channels take it.
#include "forms/operate/ColorFrame.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "support/Catalogues.h"
#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedLedPwm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

TEST(OperateColorText, HexReadsRedGreenBlue)
{
    // Digits may be in either case, and the H at the end does no harm. "12 34" counts for no more
    // than its first two digits, which come out as blue. Text that cannot be read gives 0, the
    // same as black, and not an error.
    const struct
    {
        const char* Text;
        uint32_t Color;
    } cases[] = {
        {"FF8000", ColorWord(255, 128, 0)}, {"ff8000", ColorWord(255, 128, 0)}, {"0000FFH", ColorWord(0, 0, 255)},
        {"12 34", ColorWord(0, 0, 0x12)},   {"FG0000", 0},                       {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexColor(QString::fromLatin1(c.Text)), c.Color) << c.Text;
    EXPECT_EQ(HexColorText(ColorWord(255, 128, 0)), QStringLiteral("FF8000"));
}

TEST(OperateColorText, BarsAndWhite)
{
    // A position on a bar of length 185 is scaled to 0 to 255, and positions outside the bar are
    // held at its ends.
    EXPECT_EQ(BarComponent(-20, 185), 0);
    EXPECT_EQ(BarComponent(185, 185), 255);
    EXPECT_EQ(BarComponent(400, 185), 255);
    // Per cent becomes 0 to 127, rounded: 50 gives 63.5 and so 64, where cutting off would give
    // 63.
    EXPECT_EQ(WhiteByte(50), 64);
    EXPECT_EQ(WhiteByte(100), 127);
    EXPECT_EQ(WhiteByte(0), 0);
}

TEST(OperateColorFrame, HexAndNumberFieldsAgree)
{
    TRGBOperationDialog frame(nullptr, false);
    // Needed for the check at the end: in a window that was never shown, isVisible is false for
    // every child.
    frame.show();
    auto* hex = frame.findChild<QLineEdit*>(QStringLiteral("sEditHex"));
    auto* red = frame.findChild<QSpinBox*>(QStringLiteral("sREdit"));
    auto* green = frame.findChild<QSpinBox*>(QStringLiteral("sGEdit"));
    auto* blue = frame.findChild<QSpinBox*>(QStringLiteral("sBEdit"));
    hex->setFocus();
    // With the old text selected the first key replaces it. The keys arrive one at a time, so the
    // number fields must also cope with the unfinished texts in between.
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("ff8000"));
    EXPECT_EQ(red->value(), 255);
    EXPECT_EQ(green->value(), 128);
    EXPECT_EQ(blue->value(), 0);
    // 18 is 0x12. The hex field is written anew from the colour, so the letters typed in lower
    // case come back as capitals.
    blue->setValue(18);
    EXPECT_EQ(hex->text(), QStringLiteral("FF8012"));
    EXPECT_EQ(frame.Color(), ColorWord(255, 128, 18));
    // Without white the white controls are hidden.
    EXPECT_FALSE(frame.findChild<QSlider*>(QStringLiteral("tbWhite"))->isVisible());
}

TEST(OperateColorFrame, SendsTheColourWith255AsTheTopLevelAndWhiteIn127Steps)
{
    CreateCatalogues();
    RegisterModelClasses();
    TSimulatedInstallation bus(TSimulatedTransport::stLoop);
    bus.Simulated.Add(std::make_unique<TSimulatedLedPwmModule>(0x40, 0x0140, 0x2614, std::vector<uint8_t>(2048, 0xFF)));
    // Each step needs the one before it, and the channel is dereferenced below, so a failure here
    // ends the test.
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(0x40, 0x40, 1, 10000));
    TChannel* rgbw = bus.Installation.Modules().GetByAddress(0x40)->Channels().GetChannelByType(TChannelType::chRGBWDimmer);
    ASSERT_NE(rgbw, nullptr);

    const struct
    {
        bool White;
        int Red, Green, Blue, WhitePercent;
        // In the first case red 255 goes out as 254, while 128 stays as it is, and 50 per cent
        // white becomes 64. In the second the slider is at 100, but a frame made without white
        // sends 0.
        std::vector<uint8_t> Sent; // after the command and the channel
    } cases[] = {
        {true, 255, 0, 128, 50, {0xFF, 254, 0, 128, 64}},
        {false, 1, 2, 3, 100, {0xFF, 1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        TRGBOperationDialog frame(nullptr, c.White);
        EXPECT_TRUE(frame.ChannelSupported(*rgbw));
        frame.findChild<QSpinBox*>(QStringLiteral("sREdit"))->setValue(c.Red);
        frame.findChild<QSpinBox*>(QStringLiteral("sGEdit"))->setValue(c.Green);
        frame.findChild<QSpinBox*>(QStringLiteral("sBEdit"))->setValue(c.Blue);
        frame.findChild<QSlider*>(QStringLiteral("tbWhite"))->setValue(c.WhitePercent);
        // Forgets the requests of the detection and of the previous case, so the count below can
        // be exactly one.
        bus.Simulated.ClearRequests();
        // The frame does not know the channels: it reports to this handler, which tells it to
        // operate the one given.
        frame.OnOperate = [&](TBaseOperationDialog* sender) { sender->ExecuteOperation({rgbw}); };
        frame.findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
        // The request is not expected at once after the click. qWaitFor keeps the event loop
        // running while it waits, for at most five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.Simulated.RequestCount(Cmd::SetColor) == 1; }, 5000));
        for (const TPacket& p : bus.Simulated.Requests()) {
            if (!p.HasCommand() || p.Command() != Cmd::SetColor)
                continue;
            std::vector<uint8_t> data;
            // Bytes 0 and 1 are the command and the channel, so the comparison starts at byte 2.
            for (int i = 2; i < p.DataSize(); ++i)
                data.push_back(p.Data(i));
            EXPECT_EQ(data, c.Sent) << "white " << c.White;
        }
        if (c.White) {
            frame.DoExpand(true);
            frame.resize(frame.sizeHint());
            SaveScreenshot(frame, QStringLiteral("OperateColorFrame"));
        }
    }
}

} // namespace
