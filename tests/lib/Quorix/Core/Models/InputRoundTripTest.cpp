/*
 * Fills input modules of many types and firmware builds with chosen values and checks that a
 * second module, fed the first one's memory bytes, describes itself the same way. A table of
 * variants drives one loop: Create makes the module, Fill sets what that variant's layout can
 * hold, Serialize writes the image, and a fresh module takes the bytes and deserializes them. Fill
 * works by asking channels and modules for their interfaces, so one routine serves every type in
 * the table. The fixture's push button and counter modules stay in the installation throughout,
 * because some of the filled modules refer to their channels.
 */
#include "ModelFixture.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/KeypadInputs.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramCollection.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// One layout of each input family: the model filled with what its layout keeps, written into its
// image and read back by a new model of its type, comes back whole and writes the same image.
class InputModulesRoundTrip : public ModelFixture
{
protected:
    // A push button for the infrared keys and a counter for the LCD panel.
    TKMQ01* Buttons = Add<TKMQ01>(0x31, 0x0500);
    TKMQ34* Meters = Add<TKMQ34>(0x32, 0x1400);

    // One row of the table. A false flag makes Fill leave that property at its factory value: the
    // row's layout does not keep it, so a changed value would be missing from the copy and the two
    // descriptions would differ.
    struct TVariant
    {
        TModuleType Type;
        // Firmware build, written in hex; it selects the memory layout within a type.
        int Build;
        // What of the module the layout keeps.
        bool Caption;
        bool Layer;
        bool Terminator;
    };

    // Makes a module of the row's type and build at the given address. The installation takes
    // ownership, so the returned pointer is valid until the test passes it to RemoveAndFree.
    TModule* Create(const TVariant& v, uint8_t address)
    {
        auto created = TModuleFactory::CreateModule(v.Type);
        // The address goes in while the module is still held by the unique_ptr, before it joins
        // the installation.
        created->Addresses().SetMainAddress(address);
        TModule* module = Installation().Modules().Add(std::move(created));
        module->SetBuild(v.Build);
        // Comes after SetBuild, so that the defaults are applied to a module that already knows
        // its build. Source and copy both start from this state.
        module->FactoryDefaults();
        return module;
    }

    // Sets the flagged module properties first, then the channels, links, programs and finally the
    // fields particular to a type. The steps after the flags decide for themselves, by cast or
    // option, whether they apply to the module at hand.
    void Fill(TModule& module, const TVariant& v)
    {
        if (v.Caption)
            module.SetCaption("Living room, wall by the door");
        if (v.Layer)
            module.SetLayer(0x0104);
        if (v.Terminator)
            module.SetTerminatorStatus(true);
        // Counts every channel, including those whose name cannot be edited, so a channel's number
        // depends on its place in the module alone. The number picks the caption and the settings
        // in FillChannel.
        int k = 0;
        for (TChannel* channel : module.Channels()) {
            if (channel->Options().Contains(TChannelOption::coCanEditName))
                channel->SetCaption(QStringLiteral("Place %1").arg(k));
            FillChannel(*channel, k++);
        }
        AddLinks(module);
        // Daylight saving is one of the program-status bits.
        if (auto* programs = dynamic_cast<IPrograms*>(&module)) {
            FillPrograms(programs->GetProgramCollection());
            // The reference cast throws std::bad_cast for a module that has programs but no ITime,
            // so a type added to the table needs both interfaces or neither.
            dynamic_cast<ITime&>(module).GetTimeCollection().SetDaylightSavigns(false);
        }
        FillModule(module);
    }

    // Derives the settings from the channel's number so that neighbours differ and a mix-up
    // between them shows. Channel 1, for instance, gets a 2 s response time, inversion, monitoring
    // with slow feedback and multi mode 1 to 3; channel 2 gets 500 ms, auto reset, backlight and
    // normal plus fast feedback.
    static void FillChannel(TChannel& channel, int k)
    {
        if (auto* responseTime = dynamic_cast<IResponseTime*>(&channel)) {
            // A disabled response time is left alone, since it marks an input that is switched off
            // rather than one with a delay to vary.
            if (responseTime->GetResponseTime() != TResponseTime::rtDisabled)
                responseTime->SetResponseTime(k % 2 ? TResponseTime::rt2s : TResponseTime::rt500ms);
        }
        if (auto* settings = dynamic_cast<IPushButtonSettings*>(&channel)) {
            TPushButtonSettings& s = settings->GetPushButtonSettings();
            s.Inverted = k % 3 == 1;
            s.AutoReset = k == 2;
            s.Backlight = k % 2 == 0;
            s.FeedbackMode = k % 2 ? TFeedbackMode::pfMonitoring : TFeedbackMode::pfNormal;
            s.FeedbackTypes = k % 2 ? TFeedbackTypes{TFeedbackType::pftSlow} : TFeedbackTypes{TFeedbackType::pftNormal, TFeedbackType::pftFast};
            // The 7-input module keeps no LED settings for its inputs: they read as off.
            if (channel.Parent().TypeId() == TModuleType::KMQ34) {
                // Must follow the general assignments above, which would otherwise leave
                // even-numbered channels with backlight on and normal mode, values the copy cannot
                // read back.
                s.Backlight = false;
                s.FeedbackMode = TFeedbackMode::pfMonitoring;
            }
            if (k == 1) {
                s.Mode = TPushButtonMode::pbmMulti;
                s.MultiModeFrom = 1;
                s.MultiModeTo = 3;
            }
        }
        if (auto* receiver = dynamic_cast<TRFReceiver*>(&channel)) {
            receiver->SetLocked(k == 2);
            receiver->SetFeedbackTypes({TFeedbackType::pftFast});
        }
        if (auto* sensor = dynamic_cast<TIrSensor*>(&channel))
            sensor->SetFeedback({TFeedbackType::pftSlow});
    }

    // A module-level link on the hub and a link on the first channel after it, each with the
    // first action the catalogue gives its channel.
    void AddLinks(TModule& module)
    {
        // Counts the links made, not the channels visited. It serves both as the stop condition
        // and as the number of the initiator, so the two links come from different initiators.
        int initiator = 0;
        for (TChannel* channel : module.Channels()) {
            if (initiator == 2)
                return;
            // Passes over channels that cannot be the subject of a link and those whose limit type
            // is not the module-wide one.
            if (!channel->IsType(TActionType::atSubject) || channel->Actions().LimitType() != TActionLimitType::altModule)
                continue;
            const std::unique_ptr<TQuorixActionsList> actions = GetChannelActions(ActionsLoader, *channel);
            if (!actions || actions->Count() == 0)
                continue;
            channel->Actions().Add(Initiator(initiator++), actions->Items(0)->Number())->SetParameters({0xFF, 0xFF, 0, 0});
        }
    }

    // Touches the alarms, the solar calendar and the step list, so that several parts of the
    // program area hold chosen values.
    static void FillPrograms(TProgramCollection& programs)
    {
        programs.GetAlarm(0).SetEnabled(false);
        programs.GetAlarm(0).WakeUpTime().SetTo(6, 15);
        programs.GetAlarm(1).SetGlobal(true);
        programs.SolarCalendar().SetSunrise(false);
        programs.SolarCalendar().GetCycle(3).SetSunset(QTime(18, 20));
        const TProgramStepType& kind = programs.ProgramStepGroup().GetProgramStepType(0);
        auto step = std::make_unique<TProgramStep_V2>();
        // Takes the channel from the group's first step type, at the start of its range, so the
        // step names a channel that this module accepts in a program.
        step->SetChannel(kind.SubChannels().Channels().Item(kind.SubChannels().FromIdx()));
        step->SetActionIndex(250);
        step->SetTime(QTime(6, 45));
        step->SetProgrm(TProgram::prgWinter);
        step->SetWeeklyRecurrence(TWeeklyRecurrence::wrWorkingDay);
        programs.ProgramSteps().Add(std::move(step));
    }

    // What only the model's own fields keep; the images compare them.
    void FillModule(TModule& module)
    {
        // A chain of independent casts: a module passes through the blocks that match its type and
        // skips the rest, so supporting another type means adding a block here.
        if (auto* display = dynamic_cast<TKMQ11*>(&module)) {
            display->TimerStep(4).SetRecurrence(TTimerStepRecurrence::tsWeekday);
            display->TimerStep(4).SetTime(QTime(7, 5));
            display->TimerStep(4).SetButtons(0x81);
            display->SetTimer(6, true);
            display->LcdLine(2) = "Third line";
            display->SetLcdContrast(9);
        }
        if (auto* meters = dynamic_cast<TKMQ34*>(&module)) {
            meters->CounterChannels().GetChannelBySubIdx(0)->GetEnergyCounterSettings().SetUnitType(TEnergyCounterUnit::cuCubicMeter);
            TEnergyCounterSettings& settings = meters->CounterChannels().GetChannelBySubIdx(1)->GetEnergyCounterSettings();
            settings.SetPulses(40);
            settings.SetFactor(TEnergyCounterFactor::ef2_50);
            TEnergyCounterAlarm& alarm = meters->CounterChannels().GetChannelBySubIdx(1)->GetEnergyCounterAlarm();
            // Enabled from build 0x1324 on. Of the three rows of this type, 0x1323 therefore
            // leaves the alarm off while 0x1324 and 0x1424 switch it on.
            alarm.SetEnabled(module.Build() >= 0x1324);
            // The limits are rounded by the settings object itself, so its pulses and factor have
            // to be set first.
            alarm.SetOnValue(settings.RoundPower(3000));
            alarm.SetOffValue(settings.RoundPower(1200));
        }
        if (auto* receiver = dynamic_cast<TKMQ26*>(&module)) {
            auto transmitter = std::make_unique<TRFTransmitter>();
            transmitter->SetInfo(7);
            transmitter->Code().SetData(2, 0x99);
            receiver->Transmitters().Add(std::move(transmitter));
        }
        // Refers to the third button of the fixture's own module, which has to be in the
        // installation when the copy resolves the stored reference.
        if (auto* infrared = dynamic_cast<TKMQ10*>(&module))
            infrared->IrButtons().AddPreset(Buttons->PushButtons().GetChannelBySubIdx(2));
        if (auto* panel = dynamic_cast<TKMQ19*>(&module)) {
            panel->LcdPages()[5].Line1 = "Garden";
            panel->LcdPages()[5].Visible = true;
            panel->LcdPages().ShowClock = true;
            panel->SetBatteryWarning(true);
            panel->SetLanguage(1);
            panel->NightTimer().SetTo(22, 10, 3);
            // The fourth counter of the fixture's counter module, for the same reason as the
            // infrared preset above.
            panel->AddEnergyCounter(Meters->CounterChannels().GetChannelBySubIdx(3));
        }
        if (auto* counters = dynamic_cast<TKMQ60_20*>(&module)) {
            TPushButtonWithExtendedCounter& input = *counters->CounterChannels().GetChannelBySubIdx(2);
            input.GetEnergyCounterSettings().SetPulses(600);
            input.GetEnergyCounterAlarm().SetEnabled(true);
            input.GetEnergyCounterAlarm().SetConditionFlag(2);
            // 70000 is larger than 65535, so this limit needs more than two bytes in the image.
            input.GetEnergyCounterAlarm().SetOnValue(70000);
            // The input is coupled to itself, while the alarm channel below is coupled to another
            // channel, the first counter.
            input.SetCoupledChannel(&input);
            input.SetAlarmCaption("Water alarm");
            TCounterAlarm& alarm = *counters->AlarmChannels().GetChannelBySubIdx(5);
            alarm.GetEnergyCounterAlarm().SetEnabled(true);
            alarm.GetEnergyCounterAlarm().SetOffValue(12);
            alarm.SetCoupledChannel(counters->CounterChannels().GetChannelBySubIdx(0));
        }
        if (auto* leds = dynamic_cast<ILedConnectionType*>(&module))
            leds->GetLedConnection().SetValue(TLedConnectionType::lctCommonCathode);
        if (auto* clock = dynamic_cast<TKMQ54Base*>(&module)) {
            clock->GetMasterClock().SetUpdateTime(QTime(2, 30));
            clock->SetTimezoneHour(-3);
            clock->SetDSTActive(false);
        }
    }
};

} // namespace

TEST_F(InputModulesRoundTrip, EveryLayoutComesBackWhole)
{
    using M = TModuleType;
    // Columns follow TVariant: type, build, caption, layer, terminator. Neighbouring builds of one
    // type mark where a layout gains something: for KMQ34, 0x1324 adds the terminator and 0x1424
    // the caption and layer.
    const TVariant variants[] = {
        {M::KMQ01, 0x0500, false, false, false},
        {M::KMQ05, 0x0500, false, false, false},
        {M::KMQ11, 0x0500, false, false, false},
        {M::KMQ22, 0x1203, false, false, false}, // no feedback intensity
        {M::KMQ22, 0x1408, false, false, false},
        {M::KMQ22, 0x1409, true, true, true},
        {M::KMQ23, 0x1409, true, true, true},
        {M::KMQ24, 0x141E, false, false, false},
        {M::KMQ24, 0x1439, true, true, true},
        {M::KMQ34, 0x1323, false, false, false}, // no counter settings
        {M::KMQ34, 0x1324, false, false, true},
        {M::KMQ34, 0x1424, true, true, true},
        {M::KMQ26, 0x1408, false, false, false},
        {M::KMQ26, 0x1409, true, true, true},
        {M::kmQ45, 0x1500, true, true, true},
        {M::KMQ10, 0x1400, false, false, false},
        {M::KMQ19, 0x1300, false, false, false},
        {M::KMQ59_20, 0x2300, true, true, false}, // blocks with end markers
        {M::KMQ59_20, 0x2501, true, true, false},
        {M::KMQ60_20, 0x2602, true, true, false}, // two condition bits
        {M::KMQ60_20, 0x2603, true, true, false},
        {M::KMKP, 0x2000, true, true, false},
        {M::KMIN, 0x2000, true, true, false},
        {M::KMQ56, 0x2000, true, true, false},
        {M::KMQ53, 0x1948, true, false, false},
        {M::KMQ54, 0x1908, true, false, false},
        {M::KMQ55, 0x1907, false, false, false}, // no memory
    };
    for (const TVariant& v : variants) {
        // The build is printed in hex, padded to four places with spaces, so 0x0500 appears as "
        // 500".
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(v.Type)).arg(v.Build, 4, 16).toStdString());
        TModule* source = Create(v, 0x20);
        Fill(*source, v);
        source->Serialize();
        // At the same address: the images keep the main address.
        TModule* copy = Create(v, 0x20);
        // Copies the raw bytes over the copy's own image, which makes Deserialize the step that
        // brings the values into its model.
        copy->Memory().WriteArray(0, source->Memory().ReadArray(0, source->Memory().Size()));
        copy->Deserialize();
        EXPECT_EQ(DescribeModelText(*copy), DescribeModelText(*source));
        EXPECT_EQ(copy->Memory().ReadArray(0, copy->Memory().Size()), source->Memory().ReadArray(0, source->Memory().Size()));
        EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
        // Both modules go before the next row, which uses address 0x20 again. The checks above are
        // EXPECTs, so this is reached after a mismatch too.
        Installation().Modules().RemoveAndFree(source);
        Installation().Modules().RemoveAndFree(copy);
    }
}
