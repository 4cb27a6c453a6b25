/*
 * Tests the glass panels with motion sensors: TKMQ42, its revision TKMQ42_2 and the generation-20
 * TKMQ42_20, which has another memory map and one more output. Most tests set values on the model,
 * serialise it and compare bytes at fixed addresses, then let a second panel read the image.
 * Others feed status frames to TranslatePacket and look at the resulting state. The fill helpers
 * change the model only, so they come after FactoryDefaults, which would undo them, and before
 * Serialize.
 */
#include "GlassPanelTestSupport.h"

#include "Quorix/Core/Models/MotionGlassPanels.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/PanelBlocks.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TMotionPanelBytes = std::vector<uint8_t>;
// An action the program steps of these panels' buttons know.
constexpr int MotionButtonStepAction = 248;

// Adds values for the motion sensors to the glass panel fixture, chosen so that a byte lost or
// swapped on the way through the image shows up in the copy.
class MotionGlassPanels : public GlassPanelFixture
{
protected:
    // Sensors count from 0 in the order "Dark/Light", "Motion", "Motion (LD)", "Absence". The
    // result refers into the panel, so setting a value on it changes the model.
    static TPirParamArray& Array(TKMQ42& panel, int sensor, TPirParamsE which)
    {
        return panel.PirSensors().GetChannelBySubIdx(sensor)->PirParams().GetArrayE(which);
    }

    // Every motion byte the image keeps differs from its factory value.
    static void FillMotion(TKMQ42& panel)
    {
        // The arrays whose times and flags are filled for both maps. The light array of
        // "Dark/Light" is missing here because only FillMotion20 expects it to be kept.
        const struct
        {
            int Sensor;
            TPirParamsE Which;
        } stored[] = {{0, TPirParamsE::pirParamsDark}, {1, TPirParamsE::pirParamsLight},
                      {2, TPirParamsE::pirParamsLight}, {2, TPirParamsE::pirParamsDark}};
        // Gives each array its own numbers, reaction times 11 to 14 and timeouts 31 to 34, so that
        // two arrays exchanged in the image do not compare equal.
        int k = 0;
        for (const auto& s : stored) {
            TPirParamArray& a = Array(panel, s.Sensor, s.Which);
            ++k;
            a.SetReactionTime(10 + k);
            a.SetTimeout(30 + k);
            a.SetFlags(k % 2 ? 0x02 : 0x03);
        }
        Array(panel, 3, TPirParamsE::pirParamsLight).SetTimeout(99);
        // 700 and 500 do not fit in one byte, so both the low and the high byte of a threshold are
        // put to the test.
        Array(panel, 0, TPirParamsE::pirParamsDark).SetValue(700);
        Array(panel, 0, TPirParamsE::pirParamsLight).SetValue(90);
        Array(panel, 2, TPirParamsE::pirParamsDark).SetValue(500);
        Array(panel, 2, TPirParamsE::pirParamsLight).SetMode(0);
        Array(panel, 2, TPirParamsE::pirParamsDark).SetMode(255);
        Array(panel, 3, TPirParamsE::pirParamsLight).SetMode(255);
        // The factory values are pirMedium and pirDark, so a copy that merely kept its defaults
        // would differ.
        panel.SetSensitivity(TPirSensitivity::pirHigh);
        panel.SetOneButtonMode(true);
        panel.SetPirMode(TPirMode::pirLight);
        // Reaches the steps already in the panel; one added later would keep its own action. The
        // tests therefore call FillGlassPanel first.
        for (const auto& step : panel.GetProgramCollection().ProgramSteps())
            step->SetActionIndex(MotionButtonStepAction);
    }

    // What the generation-20 map keeps besides: the light array of "Dark/Light", the light
    // threshold of "Motion (LD)" as 98 % of its dark one, and reaction times of the motion
    // outputs that it writes as 0. Backlight intensity and the thermostat's panel flags it does
    // not keep.
    void FillMotion20(TKMQ42_20& panel)
    {
        FillGlassPanel(panel);
        FillMotion(panel);
        TPirParamArray& light = Array(panel, 0, TPirParamsE::pirParamsLight);
        light.SetReactionTime(44);
        light.SetTimeout(45);
        light.SetFlags(0x03);
        Array(panel, 0, TPirParamsE::pirParamsDark).SetMode(255);
        Array(panel, 1, TPirParamsE::pirParamsLight).SetMode(0);
        // FillMotion has just given these arrays reaction times of 12 to 14. This map stores 0 for
        // them, so the model must hold 0 as well or the copy would differ; the loop has to stay
        // after FillMotion.
        for (int sensor : {1, 2})
            for (TPirParamsE which : {TPirParamsE::pirParamsLight, TPirParamsE::pirParamsDark})
                Array(panel, sensor, which).SetReactionTime(0);
        // The lower threshold is written as 98 % of the dark one, 490 for 500, so another value
        // here would not come back.
        Array(panel, 2, TPirParamsE::pirParamsLight).SetValue(PirLowerThreshold(500));
        // Not part of the image, so a copy can agree on it only if the panel has the value that a
        // copy holds without reading one.
        panel.SetBacklightIntensity(5);
        panel.GetFeedbackIntensity().SetValue(12);
        panel.PanelThermostat().CycleButton = false;
        panel.Output().SetCaption(QStringLiteral("Gate"));
        // Two fields far apart in the block: the last test finds the 7 at address 0 and the 9 at
        // address 27.
        TAdvancedCapParameters touch;
        touch.MainControl = 7;
        touch.NotUsed = 9;
        panel.SetCapParameters(touch);
    }
};

} // namespace

TEST_F(MotionGlassPanels, ChannelsAndFactoryDefaults)
{
    for (const TModuleType type : {TModuleType::KMQ42, TModuleType::KMQ42_2}) {
        SCOPED_TRACE(int(type));
        std::unique_ptr<TModule> created = TModuleFactory::CreateModule(type);
        // Works for both types because the revision derives from TKMQ42; for any other class the
        // cast to a reference would throw.
        auto& panel = dynamic_cast<TKMQ42&>(*created);
        panel.FactoryDefaults();
        ASSERT_EQ(panel.Channels().Count(), 1 + 4 + 4 + 1 + 8);
        EXPECT_EQ(panel.Addresses().AddressType(1), TAddressType::atSensor);
        EXPECT_EQ(panel.Thermostat().Id(), 1);
        // Id 1 is also the Id of the first push button, but the internal number 128 lies clear of
        // the 1 to 8 that buttons and motion outputs use.
        EXPECT_EQ(panel.Thermostat().InternalId(), 128);
        EXPECT_EQ(panel.Thermostat().AddressIdx(), 1);
        const int limit = type == TModuleType::KMQ42_2 ? 46 : 48;
        for (TChannel* channel : panel.Channels())
            EXPECT_EQ(channel->Actions().Limit(), limit) << channel->GetCaption().toStdString();
        for (int i = 0; i < 4; ++i) {
            TPushButton_V2& button = *panel.PushButtons().GetChannelBySubIdx(i);
            // One bit per channel: the buttons take 1, 2, 4 and 8, and the motion outputs below go
            // on with 16, 32, 64 and 128.
            EXPECT_EQ(button.Id(), 1 << i);
            EXPECT_EQ(button.InternalId(), i + 1);
            EXPECT_TRUE(button.GetHasFeedback());
            EXPECT_EQ(button.GetCaption(), QStringLiteral("Push button %1").arg(i + 1));
            EXPECT_EQ(button.GetResponseTime(), TResponseTime::rt65ms);
            EXPECT_TRUE(button.GetPushButtonSettings().Backlight);
        }
        const char* captions[] = {"Dark/Light", "Motion", "Motion (LD)", "Absence"};
        for (int i = 0; i < 4; ++i) {
            TPirChannel& pir = *panel.PirSensors().GetChannelBySubIdx(i);
            EXPECT_EQ(pir.Id(), 16 << i);
            EXPECT_EQ(pir.InternalId(), 5 + i);
            EXPECT_EQ(pir.GetCaption(), QString::fromLatin1(captions[i]));
        }
        EXPECT_EQ(panel.Sensitivity(), TPirSensitivity::pirMedium);
        EXPECT_EQ(panel.PirMode(), TPirMode::pirDark);
        EXPECT_TRUE(panel.KeyBeep());
        panel.SetBuild(0x1415);
        // Values of two bytes are stored low byte first: 0x80 0x01 at 84 is 384, and 0x78 0x01 at
        // 108 is 376, which is 384 x 0.98 = 376.32 rounded.
        panel.Serialize();
        // 84 to 112 after factory defaults: thresholds 384/128, the arrays, medium, 376 x 0.98 ...
        EXPECT_EQ(Image(panel, 84, 29),
                  (TMotionPanelBytes{0x80, 0x01, 0x80, 0x00, 60, 0, 0, 0, 0, 255, 120, 0, 0, 255, 120, 1, 5, 0, 0, 0, 1,
                                     0, 0x80, 0x01, 0x78, 0x01, 152, 0, 0}));
    }
}

TEST_F(MotionGlassPanels, StepsStopBeforeLayerAndCaptionAtEveryBuild)
{
    // With 85 steps the layer and caption, written after them, would overwrite the last eleven.
    TKMQ42* panel = Add<TKMQ42>(0x20, 0x1414);
    EXPECT_EQ(panel->GetProgramCollection().ProgramSteps().Limit(), 74);
    panel->SetBuild(0x1415);
    EXPECT_EQ(panel->GetProgramCollection().ProgramSteps().Limit(), 74);
    panel->SetBuild(0x1400);
    panel->FactoryDefaults();
    panel->SetCaption("Hall");
    panel->SetLayer(0x0102);
    TProgramCollection& programs = panel->GetProgramCollection();
    // Supplies a channel that the first step type accepts: FromIdx is the index of the first one
    // in its range.
    const TProgramStepType& kind = programs.ProgramStepGroup().GetProgramStepType(0);
    // Fills the table up to its limit, so that the last step lies as close to the layer and
    // caption as it can.
    for (int s = 0; s < 74; ++s) {
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(kind.SubChannels().Channels().Item(kind.SubChannels().FromIdx()));
        step->SetActionIndex(MotionButtonStepAction);
        // Minutes must stay below 60 for a valid QTime, so steps 60 to 73 use minutes 0 to 13
        // again.
        step->SetTime(QTime(6, s % 60));
        programs.ProgramSteps().Add(std::move(step));
    }
    panel->Serialize();
    // The layer 0x0102 lies at 958 with its low byte first and the caption starts at 960; both are
    // intact behind a full step table.
    EXPECT_EQ(Image(*panel, 956, 8), (TMotionPanelBytes{0, 0, 0x02, 0x01, 'H', 'a', 'l', 'l'}));
    TKMQ42* copy = ReadBack(*panel, 0x22);
    EXPECT_EQ(copy->GetProgramCollection().ProgramSteps().Count(), 74);
    EXPECT_EQ(copy->Caption(), QStringLiteral("Hall"));
}

TEST_F(MotionGlassPanels, MotionBytesAndWhatReadingKeeps)
{
    TKMQ42* panel = Add<TKMQ42>(0x20, 0x1415);
    panel->FactoryDefaults();
    Array(*panel, 2, TPirParamsE::pirParamsDark).SetValue(500);
    panel->Serialize();
    // 500 is 0x01F4 and 98 % of it is 490, 0x01EA, each with the low byte first.
    EXPECT_EQ(Image(*panel, 106, 4), (TMotionPanelBytes{0xF4, 0x01, 0xEA, 0x01}));

    // The modes at 89 and 93 are not read; 108 and 109 are written only.
    for (const int address : {89, 93, 108, 109})
        panel->Memory().SetData(address, 0x33);
    // Had one of these bytes been read, 0x33 would show up as a mode of 51 or disturb the
    // threshold. The modes keep their factory values 0 and 255 instead, and the threshold at 106
    // stays 500.
    panel->Deserialize();
    EXPECT_EQ(Array(*panel, 0, TPirParamsE::pirParamsDark).Mode(), 0);
    EXPECT_EQ(Array(*panel, 1, TPirParamsE::pirParamsLight).Mode(), 255);
    EXPECT_EQ(Array(*panel, 2, TPirParamsE::pirParamsDark).Value(), 500u);
}

TEST_F(MotionGlassPanels, ModuleStatusAndSendInterval)
{
    TKMQ42* panel = Add<TKMQ42>(0x20, 0x1415);
    // The interval is unknown until a status frame has brought one.
    EXPECT_FALSE(panel->HasAutoSendIntervalValue());
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {0xED, 0x00, 0xB0, 0x10, 0x00, 0x00, 0x00, 0x1E}));
    // The light value is made of two bytes: the bits 0x30 of 0xB0 give the 3 in front of 0x10,
    // hence 0x310. The top bit, 0x80, reports the test mode, and the last byte is the send
    // interval.
    EXPECT_EQ(panel->LightValue(), 0x310);
    EXPECT_TRUE(FindTestMode(panel->TestModes(), TTestModeType::tmPIR)->Enabled);
    EXPECT_TRUE(panel->HasAutoSendIntervalValue());
    EXPECT_EQ(panel->GetAutoSendInterval(), 0x1E);
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {0xED, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x1E}));
    EXPECT_EQ(panel->LightValue(), 0x2C);
    EXPECT_FALSE(FindTestMode(panel->TestModes(), TTestModeType::tmPIR)->Enabled);

    EXPECT_EQ(panel->GetAutoIntervalOptions(), (TAutoIntervalOptions{TAutoIntervalOption::aitPacketAA, TAutoIntervalOption::aitReportType}));
    EXPECT_EQ(panel->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitReportType), 1);
    // This option is offered but has no value to go with it, so asking for one throws.
    EXPECT_THROW(panel->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitPacketAA), Exception);
}

TEST_F(MotionGlassPanels, EveryModelComesBackWhole)
{
    TKMQ42* panel = Add<TKMQ42>(0x20, 0x1415);
    panel->FactoryDefaults();
    FillGlassPanel(*panel);
    FillMotion(*panel);
    panel->SetTerminatorStatus(true);
    ExpectPanelComesBackWhole(*panel, 0x21);

    // Uses another address because the first panel and its copy at 0x21 are still in the
    // installation.
    TKMQ42_2* revision = Add<TKMQ42_2>(0x40, 0x1415);
    revision->FactoryDefaults();
    FillGlassPanel(*revision);
    FillMotion(*revision);
    // Ten different values in falling order, so a field that is shifted or exchanged within 502 to
    // 511 is noticed.
    revision->SetCapParameters({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    revision->Serialize();
    EXPECT_EQ(Image(*revision, 502, 10), (TMotionPanelBytes{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    ExpectPanelComesBackWhole(*revision, 0x41);
}

TEST_F(MotionGlassPanels, Generation20ChannelsAndFactoryDefaults)
{
    TKMQ42_20* panel = Add<TKMQ42_20>(0x20, 0x1601);
    panel->FactoryDefaults();
    // One channel more than the older panels: the output, which comes last in the list.
    ASSERT_EQ(panel->Channels().Count(), 1 + 4 + 4 + 1 + 8 + 1);
    TOpenCollector& output = panel->Output();
    EXPECT_EQ(panel->Channels().Item(panel->Channels().Count() - 1), &output);
    EXPECT_EQ(output.Id(), 18);
    EXPECT_EQ(output.InternalId(), 18);
    EXPECT_EQ(output.GetCaption(), QStringLiteral("Output"));
    for (TChannel* channel : panel->Channels())
        EXPECT_EQ(channel->Actions().Limit(), 68) << channel->GetCaption().toStdString();
    EXPECT_EQ(panel->GetProgramCollection().ProgramSteps().Limit(), 68);
    EXPECT_EQ(panel->GetMemorySize(), 1772);
    EXPECT_FALSE(panel->CanSetTerminator());
    EXPECT_EQ(panel->GetFeedbackIntensity().Value(), 3);
    EXPECT_EQ(panel->GetCapParameters(), TAdvancedCapParameterProvider::Provide(TModuleType::KMQ42_20, TTouchSensitivity::tsNormal));

    // The feedback value 3 sits in the upper half of byte 111, hence 0x30. 0x34 0x03 is 820 and
    // 0x24 0x03 is 804, from 820 x 0.98 = 803.6 rounded.
    panel->Serialize();
    // Feedback, the "Dark/Light" thresholds 820/384 and arrays, "Motion", "Motion (LD)" 820 and
    // 98 % of it, the arrays, "Absence", the mode and the fixed bytes.
    EXPECT_EQ(Image(*panel, 111, 37),
              (TMotionPanelBytes{0x30, 0x34, 0x03, 0x80, 0x01, 60, 0, 0, 0, 60, 0, 0, 0, 0, 255, 120, 0, 0x34, 0x03,
                                 0x24, 0x03, 0, 0, 0, 0, 0, 255, 120, 0, 152, 0, 0, 0, 60, 0, 0, 0}));
    // The first two expected bytes are taken from the image itself, so this check pins down the 23
    // bytes after them.
    EXPECT_EQ(Image(*panel, 786, 25),
              (TMotionPanelBytes{Image(*panel, 786, 2)[0], Image(*panel, 786, 2)[1], 31, 31, 31, 31, 0, 0, 0, 0, 31, 31, 31,
                                 31, 31, 31, 31, 31, 31, 31, 31, 31, 0, 0, 0}));
    EXPECT_EQ(Image(*panel, 1700, 2), (TMotionPanelBytes{0, 0}));
    TKMQ42_20* copy = ReadBack(*panel, 0x22);
    EXPECT_EQ(Array(*copy, 2, TPirParamsE::pirParamsLight).Value(), 804u);
}

TEST_F(MotionGlassPanels, Generation20FramesAndFeedbackNibble)
{
    TKMQ42_20* panel = Add<TKMQ42_20>(0x20, 0x1601);
    // Here the light value comes in a frame of its own with the high byte first: 0x012C is 300.
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {0xA9, 0x01, 0x2C}));
    EXPECT_EQ(panel->LightValue(), 300);
    const struct
    {
        uint8_t Data2;
        // Four flags in the upper half. 0x90 stops the thermostat's steps and shows the output as
        // on; the two bits that 0xF0 adds stop the output's steps and lock it.
        uint8_t Data3;
        bool TestMode;
        // Inverse to its bit, like OutputSteps: a set bit means that the steps are stopped, so
        // 0x00 expects both to run.
        bool ThermostatSteps;
        bool OutputSteps;
        bool Locked;
        bool On;
    } cases[] = {{0x80, 0xF0, true, false, false, true, true}, {0x00, 0x00, false, true, true, false, false},
                 {0x00, 0x90, false, false, true, false, true}};
    // The frames go to the same panel in turn, so the second case also proves that a lock and a
    // test mode are taken back.
    for (const auto& c : cases) {
        panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {0xED, 0x00, c.Data2, c.Data3, 0x00, 0x00, 0x00, 0x0A}));
        EXPECT_EQ(FindTestMode(panel->TestModes(), TTestModeType::tmPIR)->Enabled, c.TestMode);
        EXPECT_EQ(panel->Thermostat().ProgramStepsActive(), c.ThermostatSteps);
        EXPECT_EQ(panel->Output().ProgramStepsEnabled(), c.OutputSteps);
        EXPECT_EQ(panel->Output().Locked(), c.Locked);
        EXPECT_EQ(panel->Output().IsActive(), c.On);
    }
    // Still the value from the 0xA9 frame: on this panel the status frames leave the light value
    // alone.
    EXPECT_EQ(panel->LightValue(), 300);
    EXPECT_EQ(panel->GetAutoSendInterval(), 0x0A);

    // The intensity has four bits: a larger value is written as the largest, not wrapped.
    panel->FactoryDefaults();
    // 20 is 0x14; keeping just its low four bits would store 4, or 0x40. Limited to 15 it becomes
    // 0xF0.
    panel->GetFeedbackIntensity().SetValue(20);
    panel->Serialize();
    EXPECT_EQ(panel->Memory().Data(111), 0xF0);
}

TEST_F(MotionGlassPanels, Generation20ActionsBlockAndWholeModel)
{
    TKMQ42_20* panel = Add<TKMQ42_20>(0x20, 0x1601);
    panel->FactoryDefaults();
    FillMotion20(*panel);
    const std::unique_ptr<TQuorixActionsList> actions = GetChannelActions(ActionsLoader, panel->Hub());
    // The loop below picks actions by k / 4, which runs from 0 to 2, so the catalogue must offer
    // at least three.
    ASSERT_TRUE(actions && actions->Count() >= 3);
    for (int k = 0; k < 10; ++k)
        panel->Hub().Actions().Add(Initiator(k % 4), actions->Items(k / 4)->Number())->SetParameters({0xFF, 0xFF, 0, 0});
    // Each pair of initiator and action occurs once, so ten links must exist; fewer would move the
    // addresses checked below.
    ASSERT_EQ(panel->Hub().Actions().Count(), 10);
    ExpectPanelComesBackWhole(*panel, 0x21);
    EXPECT_EQ(Image(*panel, 944, 4), (TMotionPanelBytes{10, 0, 0, 0}));
    // The count takes 944 to 947 and each link five bytes after it. Ten links end at 997, so the
    // unused places from 998 up to 1287, the end of the 68th, need not be read.
    EXPECT_FALSE(panel->CanSkipRead(997));
    EXPECT_TRUE(panel->CanSkipRead(998));
    EXPECT_TRUE(panel->CanSkipRead(1287));
    EXPECT_FALSE(panel->CanSkipRead(1288));
    EXPECT_EQ(Image(*panel, 928, 5), (TMotionPanelBytes{'G', 'a', 't', 'e', 0xFF}));
    EXPECT_EQ(Image(*panel, 0, 2), (TMotionPanelBytes{7, Image(*panel, 1, 1)[0]}));
    EXPECT_EQ(panel->Memory().Data(27), 9);
}
