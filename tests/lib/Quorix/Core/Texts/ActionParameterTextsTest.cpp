/*
 * Checks the texts shown for the parameters of an action: durations, percentages, colours, pages
 * and fade settings. Most cases pass a raw byte with its parameter type to FormatActionParameter
 * and compare the resulting text. Without a subject channel only the byte is available; later
 * tests supply a channel or module to show which texts draw on its fade settings, palettes or
 * pages. The last test covers the text of a whole link between two modules.
 */
#include "lib/Quorix/Core/ActionLinks/LinkFixture.h"
#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Texts/ActionParameterTexts.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/FadeTimeRate.h"
#include "Quorix/ScreenPageHelper.h"
#include "support/TestLanguage.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using P = TQuorixActionParameterType;

class ActionParameterTexts : public ::testing::Test
{
protected:
    // Saved is initialised before this body runs, so it holds the previous default locale, which
    // the destructor restores. The C locale keeps the expected decimal points independent of the
    // machine.
    ActionParameterTexts() { QLocale::setDefault(QLocale::c()); }
    ~ActionParameterTexts() override { QLocale::setDefault(Saved); }

    const QLocale Saved;
};

TEST_F(ActionParameterTexts, Durations)
{
    // The step grows with the code. Up to 119 a code is a number of seconds; from 120 a step is 15
    // s, so 131 is 120 + 11 * 15 = 285 s, or 4min45s. From 132 it is 30 s, so 181 is 5 min + 49 *
    // 30 s = 29min30s. From 182 it is a minute.
    const std::pair<uint8_t, const char*> delays[] = {
        {0, "0s (none)"}, {45, "45s"},    {119, "1min59s"}, {120, "2min"},   {131, "4min45s"}, {132, "5min"},
        {181, "29min30s"}, {182, "30min"}, {211, "59min"},   {214, "1h30min"}, {218, "2h30min"}, {228, "5h"},
        {251, "23h"},     {252, "1d"},    {254, "3d"},      {255, "Continuous"},
    };
    for (const auto& [code, text] : delays)
        EXPECT_EQ(FormatDelayTime(code), text) << int(code);
    // Blind delays share the codes but stop at 14 minutes: 150 is 5 min + 18 * 30 s, and 255 gives
    // the same text instead of "Continuous".
    const std::pair<uint8_t, const char*> blindDelays[] = {
        {0, "0s (none)"}, {90, "1min30s"}, {131, "4min45s"}, {149, "13min30s"}, {150, "14min"}, {255, "14min"},
    };
    for (const auto& [code, text] : blindDelays)
        EXPECT_EQ(FormatDelayTimeBlind(code), text) << int(code);
    // Each count is worth 10 ms here and in the V2 pulse text, but 13.107 ms in the older pulse
    // text: 10 * 13.107 = 131.07.
    EXPECT_EQ(FormatDelayTimeMS(25), "250 ms");
    EXPECT_EQ(FormatPulseTimeBlind(0), "No pulse");
    EXPECT_EQ(FormatPulseTimeBlind(10), "131.07 ms");
    EXPECT_EQ(FormatPulseTimeBlindV2(3), "30.00 ms");
}

// A translation writes a duration as its language writes units, each part apart: "1 h 30 min".
TEST_F(ActionParameterTexts, DurationsInDutch)
{
    QTranslator dutch;
    // A failed load ends the test before the translator is installed.
    ASSERT_TRUE(dutch.load(TranslationFile(QStringLiteral("nl"))));
    QCoreApplication::installTranslator(&dutch);
    // The texts are collected while the translator is installed and compared after it is removed,
    // so no other test runs in Dutch.
    const QStringList texts{FormatDelayTime(214), FormatDelayTime(119), FormatDelayTime(45), FormatDelayTime(252)};
    QCoreApplication::removeTranslator(&dutch);
    EXPECT_EQ(texts, QStringList({"1 h 30 min", "1 min 59 s", "45 s", "1 d"}));
}

TEST_F(ActionParameterTexts, BitFieldsAndTables)
{
    // One row gives a parameter type, the raw byte and the expected text. Rows often set bits that
    // the type must ignore: 0xF0 for an edge is "Disabled" because only the low four bits name
    // edges, and 0x0F for a page is "Page 1" because the page sits in bits 4 to 6.
    struct Case
    {
        P type;
        uint8_t value;
        const char* text;
    };
    // Numbers shown to the user start at 1: colour byte 0x24 holds 4 in its low five bits and
    // reads "Color 5", and page byte 0x70 holds 7 and reads "Page 8". In a dim time the top bit
    // selects minutes, so 0x85 is 5min and 0x05 is 5s. The logarithmic levels are written with a
    // comma even in the C locale, while the linear ones use a point: 127 of 254 is "50.00%".
    // Values without a meaning, and types without a text, give an empty string.
    const Case cases[] = {
        {P::vtPercentage, 40, "40%"},
        {P::vtShutterPercentage, 0, "0% (compl. up)"},
        {P::vtShutterPercentage, 100, "100% (compl. down)"},
        {P::vtShutterPercentage, 30, "30%"},
        {P::vtAtmosphericDimTime, 0x85, "5min"},
        {P::vtAtmosphericDimTime, 0x05, "5s"},
        {P::vtAtmosphericDimTime, 0x80, "Fastest dimtime"},
        {P::vtAtmosphericDimTime, 127, "Fastest dimtime"},
        {P::vtAlarmSunriseSunset, 3, "Sunset"},
        {P::vtAlarmSunriseSunset, 4, ""},
        {P::vtSleepTime, 0, "No Action"},
        {P::vtSleepTime, 18, "4 hours"},
        {P::vtSleepTime, 34, "12 hours"},
        {P::vtSleepTime, 46, "1 day"},
        {P::vtSleepTime, 59, "8 days"},
        {P::vtSleepTime, 96, "45 days"},
        {P::vtSleepTime, 97, "Ignore all program steps"},
        {P::vtSleepTime, 98, ""},
        {P::vtEdge, 0x09, "Left/Bottom"},
        {P::vtEdge, 0xF0, "Disabled"},
        {P::vtBPCColorNumber, 0x40, "Off"},
        {P::vtBPCColorNumberFeedback, 0x1F, "No feedback"},
        {P::vtBPCColorNumber, 0x24, "Color 5"},
        {P::vtBPCPriority, 0x40, "Medium priority"},
        {P::vtBPCPriority, 0x1F, ""},
        {P::vtBPCBlink, 0x80, "Enabled"},
        {P::vtBPCBlink, 0x7F, "Disabled"},
        {P::vtPage, 0x80, "All"},
        {P::vtPage, 0x0F, "Page 1"},
        {P::vtPage, 0x70, "Page 8"},
        {P::vtUnlockKeyPressPage_Page, 0xE2, "Page 3"},
        {P::vtUnlockKeyPressPage_KeyPress, 0x80, "Yes"},
        {P::vtUnlockKeyPressPage_KeyPress, 0x7F, "No"},
        {P::vtTargetLevel, 0x80, "Max level"},
        {P::vtTargetLevel, 0x00, "Last active level"},
        {P::vtMinDimLevel, 0x80, "Dim to minimum level"},
        {P::vtMinDimLevel, 0x00, "Dim to 0%"},
        {P::vtDaliLevel, 0, "0,000%"},
        {P::vtDaliLevel, 1, "0,100%"},
        // Below 1 % the curve is rounded once, to three decimals.
        {P::vtDaliLevel, 4, "0,109%"},
        {P::vtDaliLevel, 19, "0,163%"},
        {P::vtDaliLevel, 45, "0,332%"},
        {P::vtDaliLevel, 52, "0,402%"},
        {P::vtDaliLevel, 64, "0,559%"},
        {P::vtDaliLevel, 80, "0,864%"},
        {P::vtDaliLevel, 85, "0,991%"},
        {P::vtDaliLevel, 86, "1,018%"},
        {P::vtDaliLevel, 169, "9,820%"},
        {P::vtDaliLevel, 170, "10,090%"},
        {P::vtDaliLevel, 249, "87,240%"},
        {P::vtDaliLevel, 254, "100,00%"},
        {P::vtDaliLevel, 255, "N/A"},
        {P::vtDimTargetLin, 127, "50.00%"},
        {P::vtDimTargetLin, 0, "Last active level"},
        {P::vtDimTargetLin, 254, "Max level"},
        {P::vtDimTargetExp, 255, "No change"},
        {P::vtDimTargetExp, 1, "0,100%"},
        {P::vtFadeModeOnShortPress, 0x00, "Direct"},
        {P::vtFadeModeOnShortPress, 0x08, "Fade rate (0.00 steps/s)"},
        {P::vtFadeModeOnTimeout, 0x40, "Fade time (0.00 s)"},
        {P::vtFadeModeOnTimeout, 0x60, "Fade time (0.00 s)"},
        {P::vtDelayTime, 214, "1h30min"},
        {P::vtChannelId, 1, ""},
        {P(200), 1, ""},
    };
    // With a null subject the fade texts fall back to 0.00 and colours to their number. The type
    // and value are printed on failure, as the table's rows have no other label.
    for (const Case& c : cases)
        EXPECT_EQ(FormatActionParameter(nullptr, c.type, c.value), c.text)
            << ParameterTypeName(c.type).toStdString() << " " << int(c.value);
}

// A generation-20 dimming channel with fade settings.
class TFadeChannel : public TTestChannel, public IFadeTimeRate
{
public:
    TFadeChannel(TChannels& owner, TChannelType type) : TTestChannel(owner, 1, type) {}
    TFadeTimeRate& GetFadeTimeRate() override { return Fade; }
    // Public so that a test can set the fade values directly.
    TFadeTimeRate Fade;
};

// A module with a palette of 16 colours.
class TPaletteModel : public TTestModel, public IColorPalettes
{
public:
    TPaletteModel() : TTestModel(TModuleType::KMQ06_20) {}
    TColorPalettes& GetColorPalettes() override { return Palettes; }
    // Sixteen palettes, with indexes 0 to 15, while a colour number has five bits and reaches 31.
    // Numbers 16 to 30 therefore have no palette to take a name from.
    TColorPalettes Palettes{16};
};

TEST_F(ActionParameterTexts, FadeTextsReadTheFadeSettingsOfDimmingChannelsOnly)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ16_20);
    auto* dimmer = module->Channels().AddNew(std::make_unique<TFadeChannel>(module->Channels(), TChannelType::chDimmer));
    // The relay has the same interface and the same fade value as the dimmer, so only the channel
    // type can explain the different texts.
    auto* relay = module->Channels().AddNew(std::make_unique<TFadeChannel>(module->Channels(), TChannelType::chRelay));
    // The high four bits hold the time and the low four the rate: 0xF5 is 15 and 5.
    dimmer->Fade.SetValue(0xF5); // time 15, rate 5
    relay->Fade.SetValue(0xF5);
    EXPECT_EQ(FormatActionParameter(dimmer, P::vtFadeModeOnShortPress, 0x08), "Fade rate (89.40 steps/s)");
    // A long press gives the fade rate for byte 0, where a short press with 0 reads "Direct".
    EXPECT_EQ(FormatActionParameter(dimmer, P::vtFadeModeOnLongPress, 0), "Fade rate (89.40 steps/s)");
    EXPECT_EQ(FormatActionParameter(dimmer, P::vtFadeModeOnTimeout, 0x40), "Fade time (90.50 s)");
    // The byte matters as well as the channel: 0x60 shows 0.00 s even though the dimmer has a fade
    // time set.
    EXPECT_EQ(FormatActionParameter(dimmer, P::vtFadeModeOnTimeout, 0x60), "Fade time (0.00 s)");
    EXPECT_EQ(FormatActionParameter(relay, P::vtFadeModeOnTimeout, 0x40), "Fade time (0.00 s)");
}

TEST_F(ActionParameterTexts, ColoursAndPagesOfTheSubjectsModule)
{
    auto module = TModule::CreateNew<TPaletteModel>();
    auto* channel = module->Channels().AddNew(
        std::make_unique<TTestChannel>(module->Channels(), 1, TChannelType::chRGBWDimmer));
    // Palette items count from 0, so item 4 is the one otherwise shown as "Color 5".
    module->Palettes.Item(4).SetName("Sunset red");
    EXPECT_EQ(FormatActionParameter(channel, P::vtBPCColorNumber, 0x04), "Sunset red");
    // The flag 0x40 has to be tested before any palette is looked up, since its low bits are 0 and
    // would select item 0.
    EXPECT_EQ(FormatActionParameter(channel, P::vtBPCColorNumber, 0x40), "Off");
    // Past the end of the palette list, and on a module without palettes: the colour number.
    EXPECT_EQ(FormatPaletteColor(*module, 20), "Color 21");
    // 31 is reserved for "No feedback" and must not turn into "Color 32".
    EXPECT_EQ(FormatPaletteColor(*module, 31), "No feedback");
    auto plain = TModule::CreateNew<TTestModel>(TModuleType::KMQ08);
    EXPECT_EQ(FormatPaletteColor(*plain, 3), "Color 4");

    auto panel = TModule::CreateNew<TTestModel>(TModuleType::KMQ51_20);
    // The page codes depend on the module's type and build, so the clock's code is looked up
    // instead of written here.
    const auto& codes = TScreenPageHelper::GetPages(panel->TypeId(), uint16_t(panel->Build()));
    const uint8_t clock = codes.Code(TScreenPage::spClock);
    EXPECT_EQ(FormatUnlockPage(panel.get(), clock), "Clock");
    // Without a module the code cannot be tied to a named page and is shown as a number counted
    // from 1.
    EXPECT_EQ(FormatUnlockPage(nullptr, clock), QStringLiteral("Page %1").arg(clock + 1));
}

using ChannelActionTexts = LinkFixture;

TEST_F(ChannelActionTexts, NumberAndNameOfTheLinksMeaning)
{
    TTestModel* relays = AddModule(0x21, 2, 0);
    TTestModel* buttons = AddModule(0x30, 0, 2);
    TChannelAction* link = Actions(relays, 1).Add(Channel(buttons, 0), 3);
    // The number in the text comes from the link's meaning; it is not the 3 given to Add.
    EXPECT_EQ(FormatChannelAction(*link), "105. Execute action set by hardware");
    link->SetId(9);
    // An id for which no meaning is found raises instead of giving an empty text.
    EXPECT_THROW(FormatChannelAction(*link), Exception);
}

} // namespace
