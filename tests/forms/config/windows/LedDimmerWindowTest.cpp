// The four-channel LED dimmer window through its widgets: tabs and pictures by mode, the firmware
// gate of the colour modes, a mode change that resets the palette (asking when it was edited), a
// save that clears the actions of the channels the mode hides (asking first), the colour channel
// edits, and colours that reach the module.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/LedDimmerWindow.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "support/SimulatedLedPwm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Adds to the shared fixture a module of this type, clicks on the mode buttons and a record of
// message boxes. Tests check both the answers' effects and how many questions were asked.
class LedDimmerWindowTest : public ChannelWindowFixture
{
protected:
    // No box is expected unless a test says so; one that comes is answered No and kept.
    LedDimmerWindowTest() { AnswerBoxes(QMessageBox::No); }

    // The default build lies above 0x2527, from which the colour modes are offered, so tests that
    // do not care about the gate can use each mode.
    TKMQ06_20& Led(int build = 0x2614) { return Add<TKMQ06_20>(TModuleType::KMQ06_20, build); }
    // The "RGB" tab (its controls share names with the dimmer pages').
    static QWidget& Config(QWidget& window) { return Find<QTabWidget>(window, "pcRGB"); }
    // click() acts like the user's click: it emits clicked, which setChecked would not, and leaves
    // a button that is already checked as it is.
    static void ClickMode(QWidget& window, const char* radio) { Find<QRadioButton>(window, radio).click(); }
    // Message boxes answered with answer, their texts kept.
    void AnswerBoxes(QMessageBox::StandardButton answer)
    {
        // Starting from an empty list lets a test count the boxes since its last call. The answer
        // is captured by value because the lambda is used after this function has returned.
        Messages.clear();
        SetMessageBoxAnswerer([this, answer](QMessageBox& box) {
            Messages << box.text();
            return answer;
        });
    }
    QStringList Messages;
};

TEST_F(LedDimmerWindowTest, TabsAndPictureFollowTheMode)
{
    // RGB takes three outputs and leaves dimmer 4 its tab; RGBW takes the fourth as well. The
    // normal mode stands last because it is also the starting state, so the loop has a real change
    // to make at each step.
    const struct
    {
        const char* Radio;
        const char* Picture;
        QStringList Tabs;
    } modes[] = {
        {"rbRGBMode", "imgRGBMode", {"General", "RGB", "Dimmer 4"}},
        {"rbRGBWMode", "imgRGBWMode", {"General", "RGB"}},
        {"rbNormalMode", "imgNormalMode", {"General", "Dimmer 1", "Dimmer 2", "Dimmer 3", "Dimmer 4"}},
    };
    auto& led = Led();
    auto window = Open<TConfigFormQ06_20>(led);
    EXPECT_EQ(VisibleTabs(*window, "pcMain"), modes[2].Tabs);
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.Radio);
        ClickMode(*window, mode.Radio);
        EXPECT_EQ(VisibleTabs(*window, "pcMain"), mode.Tabs);
        // Each picture is checked in each mode, so one left visible from the mode before is caught
        // as well as a missing one.
        for (const char* picture : {"imgNormalMode", "imgRGBMode", "imgRGBWMode"})
            EXPECT_EQ(Find<QLabel>(*window, picture).isVisible(), QLatin1String(picture) == mode.Picture) << picture;
    }
    ClickMode(*window, "rbRGBWMode");
    Find<QTabWidget>(*window, "pcMain").setCurrentIndex(1);
    Find<QTabWidget>(*window, "pcRGB").setCurrentIndex(1);
    SaveScreenshot(*window, QStringLiteral("TConfigFormQ06_20_Scenes"));
    // Close saves, and the mode is then read from the model. No box may come here either: the
    // hidden channels have no actions that would have to be cleared.
    ASSERT_TRUE(Close(*window));
    EXPECT_TRUE(led.RGBWEnabled());
    EXPECT_TRUE(Messages.isEmpty()) << "a factory palette is reset without asking";

    // Opened again, the stored mode is checked.
    auto again = Open<TConfigFormQ06_20>(led);
    EXPECT_TRUE(Find<QRadioButton>(*again, "rbRGBWMode").isChecked());
    EXPECT_EQ(VisibleTabs(*again, "pcMain"), modes[1].Tabs);
}

TEST_F(LedDimmerWindowTest, TheColorModesNeedBuild2527)
{
    // The last build without the colour modes and the first one with them, so a comparison that is
    // off by one fails on one side.
    for (const int build : {0x2526, 0x2527}) {
        SCOPED_TRACE(build);
        auto window = Open<TConfigFormQ06_20>(Led(build));
        const bool colorModes = build >= 0x2527;
        EXPECT_EQ(Find<QRadioButton>(*window, "rbRGBMode").isEnabled(), colorModes);
        EXPECT_EQ(Find<QRadioButton>(*window, "rbRGBWMode").isEnabled(), colorModes);
        EXPECT_EQ(Find<QWidget>(*window, "pnlFirmwareWarning").isVisible(), !colorModes);
    }
}

// The remark of palette entry 3 is the marker throughout: a reset empties it, anything else leaves
// "Kept". It is set again after each reset, since it also makes the palette count as edited.
TEST_F(LedDimmerWindowTest, AModeChangeResetsThePaletteAndFillsConfigAskingWhenThePaletteWasEdited)
{
    auto& led = Led();
    led.RGBChannel().SetCaption("Strip");
    // Level 10 and rate 7 differ from each other, so a box filled from the wrong field would show.
    // The lists start at 0, which makes the index equal to the stored value.
    led.RGBChannel().SetMinimumLevel(10);
    led.RGBChannel().FadeTimeRate().SetFadeRate(7);
    TColorPalettes& palette = led.GetColorPalettes();
    palette.Item(3).SetRemark("Kept");
    auto window = Open<TConfigFormQ06_20>(led);

    // From four dimmers, whose module keeps no palette, without asking.
    ClickMode(*window, "rbRGBMode");
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(led.RGBEnabled());
    EXPECT_EQ(palette.Item(3).Remark(), "");
    QWidget& config = Config(*window);
    EXPECT_EQ(Find<QLineEdit>(config, "txtChannelName").text(), "Strip");
    EXPECT_EQ(Find<QComboBox>(config, "cbMinimumLevel").currentIndex(), 10);
    EXPECT_EQ(Find<QSlider>(config, "sliderMinimumLevel").value(), 10);
    EXPECT_EQ(Find<QComboBox>(config, "cbFadeRate").currentIndex(), 7);

    // The mode that is already checked changes nothing.
    palette.Item(3).SetRemark("Kept");
    ClickMode(*window, "rbRGBMode");
    EXPECT_EQ(palette.Item(3).Remark(), "Kept");
    EXPECT_TRUE(Messages.isEmpty());

    // RGB to RGBW keeps the palette and shows the RGBW channel on "Config".
    led.RGBWChannel().SetCaption("Wall");
    ClickMode(*window, "rbRGBWMode");
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(palette.Item(3).Remark(), "Kept");
    EXPECT_EQ(Find<QLineEdit>(config, "txtChannelName").text(), "Wall");
    // The box is answered No, so the window stays in RGBW. That is why the same click is repeated
    // below once the answer is Yes.
    ClickMode(*window, "rbRGBMode");
    EXPECT_EQ(Messages.size(), 1) << "RGBW to RGB resets the palette";
    AnswerBoxes(QMessageBox::Yes);
    ClickMode(*window, "rbRGBMode");
    EXPECT_TRUE(led.RGBEnabled());
    palette.Item(3).SetRemark("Kept");
    AnswerBoxes(QMessageBox::No);

    // Leaving a colour mode with an edited palette asks; No keeps mode and palette.
    ClickMode(*window, "rbNormalMode");
    EXPECT_EQ(Messages.size(), 1);
    // The click had already moved the check mark, so a No must put it back on the old mode as well
    // as leave the model alone.
    EXPECT_TRUE(Find<QRadioButton>(*window, "rbRGBMode").isChecked());
    EXPECT_TRUE(led.RGBEnabled());
    EXPECT_EQ(palette.Item(3).Remark(), "Kept");
    AnswerBoxes(QMessageBox::Yes);
    ClickMode(*window, "rbNormalMode");
    // One, not two: AnswerBoxes emptied the list, so this counts only the question that was
    // answered Yes.
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_FALSE(led.RGBEnabled());
    EXPECT_EQ(palette.Item(3).Remark(), "");
}

TEST_F(LedDimmerWindowTest, SavingInRgbModeClearsTheActionsOfTheHiddenChannelsOnceConfirmed)
{
    auto& led = Led();
    // Serves only as the source of the actions; each of the dimmer's six channels gets one from
    // its first channel, so the counts start at 1.
    auto& buttons = Add<TModule>(TModuleType::KMQ05);
    // Channel order: RGB, RGBW, outputs 1 to 4.
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(led.Channels().Item(i)->Actions().Add(buttons.Channels().Item(0), 1), nullptr) << i;
    const auto counts = [&] {
        std::vector<int> c;
        for (int i = 0; i < 6; ++i)
            c.push_back(led.Channels().Item(i)->Actions().Count());
        return c;
    };
    auto window = Open<TConfigFormQ06_20>(led);
    ClickMode(*window, "rbRGBMode");

    AnswerBoxes(QMessageBox::No);
    // A No must stop the save altogether: the window stays open and not even a part of the actions
    // is gone. The same window is then closed again with Yes.
    EXPECT_FALSE(Close(*window));
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1, 1}));

    AnswerBoxes(QMessageBox::Yes);
    ASSERT_TRUE(Close(*window));
    // In RGB mode the RGB channel, index 0, and output 4, index 5, stay in use. RGBW and outputs 1
    // to 3 are hidden and lose their actions.
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(led.RGBChannel().Visible());
    EXPECT_FALSE(led.DimChannels().GetChannelBySubIdx(0)->Visible());
}

TEST_F(LedDimmerWindowTest, ConfigEditsTheColourChannelOfTheModeAtOnce)
{
    auto& led = Led();
    auto window = Open<TConfigFormQ06_20>(led);
    QWidget& config = Config(*window);
    auto& maximum = Find<QComboBox>(config, "cbMaximumLevel");
    // With 255 entries the indexes run from 0 to 254, which the last row of the table below relies
    // on.
    ASSERT_EQ(maximum.count(), 255);
    // The texts are compared exactly, with decimal comma and uneven number of decimals. The
    // neighbours 123 to 126 would reveal a list shifted by one entry.
    const std::pair<int, const char*> levels[] = {{0, "0,00"}, {1, "0,10"}, {2, "0,103"}, {123, "2,80"}, {124, "2,87"},
                                                  {125, "2,95"}, {126, "3,04"}, {254, "100,00"}};
    for (const auto& [level, text] : levels)
        EXPECT_EQ(maximum.itemText(level), text) << level;

    // Remembered so that the edits in RGBW mode can be shown to leave the RGB channel alone,
    // although both are edited through the same controls.
    const uint8_t rgbMaximum = led.RGBChannel().MaximumLevel();
    ClickMode(*window, "rbRGBWMode");
    // Slider and list mirror each other and both write to the model: here the slider leads, and
    // for the fade time below the list does.
    Find<QSlider>(config, "sliderMaximumLevel").setValue(200);
    EXPECT_EQ(maximum.currentIndex(), 200);
    EXPECT_EQ(led.RGBWChannel().MaximumLevel(), 200);
    EXPECT_EQ(led.RGBChannel().MaximumLevel(), rgbMaximum);
    auto& fadeTime = Find<QComboBox>(config, "cbFadeTime");
    fadeTime.setCurrentIndex(5);
    Q_EMIT fadeTime.activated(5);
    EXPECT_EQ(Find<QSlider>(config, "sliderFadeTime").value(), 5);
    EXPECT_EQ(led.RGBWChannel().FadeTimeRate().FadeTime(), 5);
    Find<QLineEdit>(config, "txtChannelName").setText("Ceiling");
    // setText does not emit textEdited, so the signal of a user's typing is sent by hand. The
    // caption is checked without closing the window, since these edits are stored at once.
    Q_EMIT Find<QLineEdit>(config, "txtChannelName").textEdited("Ceiling");
    EXPECT_EQ(led.RGBWChannel().GetCaption(), "Ceiling");
}

// Against the simulated LED dimmer: the preview lights the colour channel and gives it back its
// colour when the dialog closes; a palette colour set in the window reaches the module after a
// Quick Write.
TEST_F(LedDimmerWindowTest, APreviewEndsOnTheChannelsOwnColourAndAPaletteColourReachesTheModule)
{
    constexpr uint8_t address = 0x36;
    TSimulatedInstallation bus(TSimulatedTransport::stLoop);
    // A throwaway model that only makes the image. RGB mode is set before Serialize so that the
    // simulated module already holds it when it is read.
    TKMQ06_20 made;
    made.SetBuild(0x2614);
    made.FactoryDefaults();
    made.SetRGBEnabled(true);
    made.Serialize();
    auto& simulated = bus.Simulated.Add(std::make_unique<TSimulatedLedPwmModule>(
        address, 0x0136, 0x2614, made.Memory().ReadArray(0, made.Memory().Size())));
    simulated.Levels = {1, 2, 3, 0};
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    auto& led = dynamic_cast<TKMQ06_20&>(*bus.Installation.Modules().GetByAddress(address));
    ASSERT_TRUE(RunTransfer(led, false));
    ASSERT_TRUE(led.RGBEnabled());
    // The model learns the colour from status frames, which arrive later, hence the wait. Levels
    // 1, 2, 3 become "#010203", the colour that has to return after the preview.
    bus.Simulated.Send(simulated.StatusFrames());
    ASSERT_TRUE(WaitUntil([&] { return led.RGBChannel().Color() == "#010203"; }, 10000));

    auto window = Open<TConfigFormQ06_20>(led);
    auto& list = Find<QTreeWidget>(*window, "lvPalette");
    list.topLevelItem(4)->setSelected(true);
    std::vector<uint8_t> previewed;
    // Runs while the dialog is open. The levels are copied before accept, because closing gives
    // the channel its old colour back and the previewed one would be lost.
    SetDialogAnswerer([&](QDialog& dialog) {
        auto& hex = Find<QLineEdit>(dialog, "edtHex");
        hex.selectAll();
        QTest::keyClicks(&hex, QStringLiteral("102030"));
        Find<QPushButton>(dialog, "btnSet").click();
        EXPECT_TRUE(WaitUntil([&] { return simulated.Levels[0] == 0x10; }, 10000));
        previewed = simulated.Levels;
        dialog.accept();
    });
    Find<QAction>(*window, "actEditColor").trigger();
    EXPECT_EQ(previewed, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0}));
    EXPECT_TRUE(WaitUntil([&] { return simulated.Levels == std::vector<uint8_t>{1, 2, 3, 0}; }, 10000))
        << "the channel is given back the colour it showed";
    // The palette keeps red in the lowest byte: 102030 typed as red, green, blue is 0x10 + 0x20 *
    // 0x100 + 0x30 * 0x10000 = 0x302010.
    EXPECT_EQ(led.GetColorPalettes().Item(4).GetColor(), 0x302010u);
    ASSERT_TRUE(Close(*window));
    // Makes the write a Quick Write, which sends only what changed, so the edit in the window must
    // have marked the palette colour as changed.
    led.SetOnlyWriteChanges(true);
    ASSERT_TRUE(RunTransfer(led, true));

    // Wipes the colour from the model first; finding it again after the read proves that it came
    // from the module.
    led.GetColorPalettes().FactoryDefaults();
    ASSERT_TRUE(RunTransfer(led, false));
    EXPECT_EQ(led.GetColorPalettes().Item(4).GetColor(), 0x302010u);
}

} // namespace
