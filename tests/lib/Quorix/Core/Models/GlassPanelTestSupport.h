/*
 * Supports write-and-read-back tests of glass panels. FillGlassPanel moves a panel away from its
 * factory values, and ExpectPanelComesBackWhole then passes its image to a second model and
 * compares the two as text and as bytes. The filling should come first: a panel left at its
 * defaults would equal the copy even if the read did nothing. What is filled depends on the build,
 * since a field that the layout does not store would differ in the copy.
 */
#pragma once

#include "ModelFixture.h"
#include "SensorDescription.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Programs/ProgramCollection.h"

#include <gtest/gtest.h>

#include <memory>

// Glass panels in the model fixture: filled with what their layouts keep, and described with the
// panel's own fields for whole-model comparisons.
class GlassPanelFixture : public ModelFixture
{
protected:
    // Captions, button settings, a module-level link, alarms, a program step and the panel's flags.
    void FillGlassPanel(Quorix::TGlassPanel& panel)
    {
        using namespace Quorix;
        // The first layout keeps neither caption nor layer, the second no high-alarm flags.
        const bool tail = panel.Build() > Quorix::TGlassPanel::LastFirstLayoutBuild;
        // The build must be set before the filling, because it decides here which fields are given
        // values.
        if (tail) {
            panel.SetCaption(QStringLiteral("Hall panel"));
            panel.SetLayer(0x0102);
        }
        // Counts only the buttons with a response time, so the two values alternate among those:
        // the first gets 2 s, the second 500 ms.
        int k = 0;
        for (int i = 0; i < panel.PushButtons().Count(); ++i) {
            TPushButton_V2& button = *panel.PushButtons().GetChannelBySubIdx(i);
            button.SetCaption(QStringLiteral("Key %1").arg(i));
            // A disabled button stays disabled, and k does not advance for it.
            if (button.GetResponseTime() != TResponseTime::rtDisabled)
                button.SetResponseTime(++k % 2 ? TResponseTime::rt2s : TResponseTime::rt500ms);
            TPushButtonSettings& s = button.GetPushButtonSettings();
            // Even indexes on, odd ones off, so a read that mixes up neighbouring buttons shows.
            s.Backlight = i % 2 == 0;
            s.FeedbackTypes = {TFeedbackType::pftSlow};
        }
        panel.Thermostat().SetCaption(QStringLiteral("Room"));
        const std::unique_ptr<TQuorixActionsList> actions = GetChannelActions(ActionsLoader, panel.Hub());
        // With no list or an empty one the panel gets no link, and the rest of the filling goes
        // on.
        if (actions && actions->Count() > 0)
            panel.Hub().Actions().Add(Initiator(0), actions->Items(0)->Number())->SetParameters({0xFF, 0xFF, 0, 0});
        TProgramCollection& programs = panel.GetProgramCollection();
        programs.GetAlarm(0).WakeUpTime().SetTo(6, 15);
        programs.SolarCalendar().GetCycle(3).SetSunset(QTime(18, 20));
        const TProgramStepType& kind = programs.ProgramStepGroup().GetProgramStepType(0);
        auto step = std::make_unique<TProgramStep_V2>();
        // FromIdx() is the position in the channel list at which the channels of this kind of step
        // begin, so the step gets a channel that suits its kind.
        step->SetChannel(kind.SubChannels().Channels().Item(kind.SubChannels().FromIdx()));
        step->SetActionIndex(250);
        step->SetTime(QTime(6, 45));
        step->SetProgrm(TProgram::prgWinter);
        step->SetWeeklyRecurrence(TWeeklyRecurrence::wrWorkingDay);
        // The collection takes the step over; the local pointer is empty from here on.
        programs.ProgramSteps().Add(std::move(step));
        panel.GetTimeCollection().SetDaylightSavigns(false);
        panel.SetLongPressedDelay(TLongPressedDelay::lpd2s);
        panel.SetDualModeLongPressedTime(TLongPressedTime::lpr3s);
        panel.SetBacklightIntensity(9);
        panel.GetFeedbackIntensity().SetValue(20);
        panel.SetKeyBeep(false);
        panel.PanelThermostat().CycleButton = true;
        // Not stored, they keep their factory value.
        panel.PanelThermostat().HighAlarm1 = tail;
        // In the first layout tail is false, so both flags are cleared and have to come back from
        // the image. In the later one they are on, matching a copy that has only its defaults to
        // show.
        panel.PanelThermostat().HighAlarm2 = tail;
    }

    static std::string DescribeGlassPanel(Quorix::TGlassPanel& panel)
    {
        // Starts with the lines common to the sensor models and adds one for the fields of the
        // panel.
        QStringList lines = QuorixTest::DescribeSensorModel(panel);
        const Quorix::TGlassPanelThermostat& t = panel.PanelThermostat();
        // Each arg() fills the lowest marker still open, so the calls must keep the order of the
        // numbers. The four thermostat flags print without gaps, for example 1110.
        lines << QStringLiteral("beep=%1 delay=%2 dual=%3 backlight=%4 feedback=%5 thermostat=%6%7%8%9 terminator=%10")
                     .arg(panel.KeyBeep())
                     .arg(int(panel.GetLongPressedDelay()))
                     .arg(int(panel.GetDualModeLongPressedTime()))
                     .arg(panel.GetBacklightIntensity())
                     .arg(panel.GetFeedbackIntensity().Value())
                     .arg(t.HighAlarm1)
                     .arg(t.HighAlarm2)
                     .arg(t.CycleButton)
                     .arg(t.ModeFeedback)
                     .arg(panel.Terminator());
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // The image read by a new model of the panel's class, with its factory defaults: both
    // describe alike and write the same image.
    template <typename T>
    void ExpectPanelComesBackWhole(T& panel, uint8_t address)
    {
        // Brings the image up to date with the fields before it is copied below.
        panel.Serialize();
        // Made as T, so the copy has the panel's own class, and with its build, so it reads the
        // same layout. The panel is still in use, hence the separate address.
        T* copy = Add<T>(address, panel.Build());
        // Must come before Deserialize, or the defaults would replace the values just read. Fields
        // that are not stored keep them.
        copy->FactoryDefaults();
        copy->Memory().WriteArray(0, panel.Memory().ReadArray(0, panel.Memory().Size()));
        copy->Deserialize();
        EXPECT_EQ(DescribeGlassPanel(*copy), DescribeGlassPanel(panel));
        // The copy writes its image anew from its fields, so the comparison covers both directions
        // and finds a value that is read but not written back the same.
        copy->Serialize();
        EXPECT_EQ(Image(*copy, 0, copy->Memory().Size()), Image(panel, 0, panel.Memory().Size()));
    }
};
