/*
 * Checks that the memory images of the sensor modules lose nothing on the way out and back in. For
 * each pair of type and build, the test fills a source model through its family's helper,
 * serializes it, copies the raw memory into a second model of the same type and build, and
 * deserializes that one. The two are compared by description text, image bytes and action count.
 * Both live in the fixture's shared installation, so addresses must not clash, and a variant's
 * modules are removed before the next one reuses the source address.
 */
#include "ModelFixture.h"
#include "SensorDescription.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t SourceAddress = 0x20;
constexpr uint8_t FirstSensorAddress = 0x50;

// One layout of each sensor family: a model filled with everything its layout keeps, written into
// its image and read back by a new model, comes back whole and writes the same image. Both start
// from factory defaults, so what a layout does not keep is equal on both sides.
class SensorRoundTrip : public ModelFixture
{
protected:
    // The installation's module list takes ownership; the returned raw pointer holds until the
    // module goes through RemoveAndFree.
    TModule* Create(TModuleType type, uint8_t address, int build)
    {
        // The revision type 70 has a class but no support: the factory itself makes none.
        auto created = TModuleFactory::ModelClass(type)();
        created->Addresses().SetMainAddress(address);
        TModule* module = Installation().Modules().Add(std::move(created));
        // The build goes in before the defaults and any filling because the layout depends on it:
        // KMQ12 allows 13 actions per number at 0x0947 but 10 at 0x0948.
        module->SetBuild(build);
        module->FactoryDefaults();
        return module;
    }

    // Chooses the helper by the model's class, not by its type code, so several types can share
    // one. A class that matches no branch keeps its factory defaults, and its round trip would
    // then prove very little.
    TModule* Fill(TModuleType type, int build)
    {
        TModule* module = Create(type, SourceAddress, build);
        if (auto* sensor = dynamic_cast<TKMQ12*>(module))
            FillTemperatureSensor(*sensor);
        else if (auto* controller = dynamic_cast<TKMQ14*>(module))
            FillController(*controller);
        else if (auto* first = dynamic_cast<TKMPIR*>(module))
            FillFirstGeneration(*first);
        else if (auto* twenty = dynamic_cast<TMotionSensor20*>(module))
            FillGeneration20(*twenty);
        else if (auto* interface = dynamic_cast<TKMQ47*>(module))
            FillInterface(*interface);
        return module;
    }

    void FillTemperatureSensor(TKMQ12& module)
    {
        TSensor& sensor = module.Sensor();
        sensor.SetCaption("Living room");
        TSensorSettings& s = sensor.Settings();
        // Temperatures here are multiples of half a degree, the step the image stores. A value
        // such as 19.25 would come back rounded and make the descriptions differ.
        s.LowTemperatureAlarm = -4.5;
        s.HighTemperatureAlarm = 33;
        s.MinSwitchingTime = 7;
        s.CalibrationFactor = 1.5;
        s.Zone = 3;
        s.Hysteresis = 1;
        // 1500 is 0x05DC, so both bytes must survive; with the high byte lost it would read back
        // as 220.
        s.SleepTime = 1500;
        s.CoolMin = 17.5;
        s.HeatMax = 28;
        s.BoostDifference = 2.5;
        s.ProgramMode = 0xF0;
        s.DifferentialSensor = 0x12;
        s.UnjamPump = true;
        s.HeatingSet.SetTemperature(TSensorMode::smDay, 19.5);
        s.CoolingSet.SetTemperature(TSensorMode::smNight, 27);
        sensor.SetTarget(21.5);
        sensor.SetAutoSendInterval(9);
        // Numbers 0 to 7 each get one action while the initiators repeat after four, so initiator
        // 0 serves numbers 0 and 4.
        for (int number = 0; number < 8; ++number)
            sensor.Actions().Add(Initiator(number % 4), number);
        // Number 0 gets a second initiator, which covers a group that holds more than one action.
        sensor.Actions().Add(Initiator(3), 0);
    }

    void FillController(TKMQ14& module)
    {
        module.SetPinCode("0193");
        module.SetLanguage(2);
        module.SetSyncClock(true);
        module.SetTemperatureUnit(TTemperatureUnit::tuFahrenheit);
        module.SetSyncAlarms(true);
        module.SetWakeupTime(QTime(6, 45));
        module.SetBedTime(QTime(22, 30));
        module.SetContrast(60);
        module.DayTimer().SetTo(6, 0, 50);
        module.NightTimer().SetTo(21, 15, 10);
        for (int n = 0; n < module.ZonePrograms().Count(); ++n) {
            TZoneProgram& zone = module.ZonePrograms().GetProgram(n);
            zone.SetLocation(SourceAddress);
            // Zone 0 keeps the caption from the factory defaults, so both a default and a
            // full-length name make the trip.
            if (n > 0)
                zone.SetCaption(QStringLiteral("Zone name of %1ch").arg(n)); // 16 characters
            AddSteps(zone.ProgramSteps(), n);
        }
        // Sensor programs are looked up by sensor module, so three real sensors at 0x50 to 0x52
        // must exist first. They stay in the installation until the end of the variant.
        for (int i = 0; i < 3; ++i) {
            auto* sensor = static_cast<TKMQ12*>(Create(TModuleType::KMQ12, uint8_t(FirstSensorAddress + i), 0x1205));
            sensor->Sensor().Settings().Zone = i + 1;
            TSensorProgram& program = module.SensorPrograms().GetBySensor(*sensor);
            // The third program gets a location that is neither the source's address 0x20 nor the
            // copy's, which is 0x43 for the fourth variant. Adding a variant before KMQ14 would
            // shift the copy to 0x44 and lose that difference.
            program.SetLocation(i == 2 ? 0x44 : SourceAddress);
            AddSteps(program.ProgramSteps(), i + 3);
        }
    }

    // Adds seed % 3 + 1 steps, with the remainders keeping the enum casts in a small range. Seed 5
    // gives three steps; the last (k = 2) has recurrence 7, target mode 3, time mode 2, time 7:30
    // and relative time -30.
    static void AddSteps(TProgramSteps& steps, int seed)
    {
        for (int k = 0; k <= seed % 3; ++k) {
            auto step = std::make_unique<TProgramStep>(&steps);
            step->SetRecurrence(TWeeklyRecurrence((seed + k) % 11));
            step->SetTargetMode(TSensorMode((seed + k) % 4));
            step->SetTimeMode(TProgramStepTimeMode(k % 3));
            step->SetTime(QTime(5 + k, 15 * k));
            step->SetRelativeTime(-15 * k);
            steps.Add(std::move(step));
        }
    }

    // withStatus: the layout keeps the program-status byte.
    void FillPrograms(TModule& module, int actionIndex, bool withStatus)
    {
        TProgramCollection& programs = GetProgramsFromInterface(&module).GetProgramCollection();
        programs.GetAlarm(0).WakeUpTime().SetTo(6, 10);
        // Values a layout does not keep must stay at their defaults: set on the source alone, they
        // would be missing from the copy and fail the comparison.
        if (withStatus) {
            programs.GetAlarm(1).SetGlobal(true);
            programs.SolarCalendar().SetSunset(false);
        }
        programs.SolarCalendar().GetCycle(3).SetSunrise(QTime(7, 40));
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(module.Channels().Item(3));
        step->SetActionIndex(actionIndex);
        step->SetTime(QTime(18, 30));
        step->SetProgrm(TProgram::prgWinter);
        step->SetWeeklyRecurrence(TWeeklyRecurrence::wrWeekend);
        programs.ProgramSteps().Add(std::move(step));
        // Caption and layer are not programs, but the three families that call this helper need
        // them filled as well.
        module.SetCaption("Hall ceiling");
        module.SetLayer(5);
    }

    void FillFirstGeneration(TKMPIR& module)
    {
        module.SetSensitivity(TPirSensitivity::pirHigh);
        module.SetTerminatorStatus(true);
        module.GetPirSensor(TPirOutput::pirDarkOutput).GetParameter().SetValue(1000);
        module.GetPirSensor(TPirOutput::pirLightOutput).GetParameter().SetValue(25);
        // Reaction times 10 to 15 and timeouts 20 to 25 differ per output, so blocks swapped
        // between outputs would show up; the flags run 0, 1, 2, 3, 0, 1.
        for (int output = 0; output < 6; ++output) {
            TPirParamArray& a = module.GetPirSensor(TPirOutput(output)).GetParameter();
            a.SetReactionTime(10 + output);
            a.SetTimeout(20 + output);
            a.SetFlags(uint8_t(output % 4));
        }
        for (TPirOutput output : {TPirOutput::pirLightMotionOutput1, TPirOutput::pirLightMotionOutput2}) {
            TPirParamArray& dark = module.GetPirSensor(output).GetArrayE(TPirParamsE::pirParamsDark);
            dark.SetValue(700 + int(output));
            dark.SetMode(TPirParamArray::RestartableTimer);
            dark.SetTimeout(44);
        }
        TTemperatureSensor& sensor = module.TemperatureSensor();
        sensor.SetZone(6);
        // The zone above is set on both kinds of module. The rest depends on the hardware: a
        // module with the outdoor sensor gets its caption and alarms, one without it gets the
        // absence output.
        if (module.HasSensor()) {
            sensor.SetCaption("Garden");
            sensor.SetCalibrationOffset(-1);
            sensor.SetLowTemperatureAlarm(-10);
            sensor.SetHighTemperatureAlarm(40.5);
        } else {
            TPirParamArray& absence = module.GetPirSensor(TPirOutput::pirAbsence).GetParameter();
            absence.SetTimeout(200);
            absence.SetMode(TPirParamArray::RestartableTimer);
        }
        FillPrograms(module, 1, true);
        // Numbers from 73 lock the outputs; from 11 the module's actions select programs.
        module.PirChannels().GetChannelBySubIdx(2)->Actions().Add(Initiator(1), 75)->SetParameters({0xFF, 0xFF, 0, 0});
        module.GetHub().Actions().Add(Initiator(0), 12)->SetParameters({0xFF, 0xFF, 0, 0});
    }

    void FillGeneration20(TMotionSensor20& module)
    {
        module.GetPirParameter(TPirOutput::pirDarkOutput).SetValue(900);
        module.GetPirParameter(TPirOutput::pirLightOutput).SetReactionTime(30);
        module.GetPirParameter(TPirOutput::pirMotionOutput2).SetTimeout(90);
        module.GetPirParameter(TPirOutput::pirLightMotionOutput1).SetValue(333);
        module.GetPirParameter(TPirOutput::pirLightMotionOutput2).SetFlags(3);
        if (auto* pir = dynamic_cast<TKMPIR_20*>(&module)) {
            pir->GetPirParameter(TPirOutput::pirAbsence).SetTimeout(75);
        } else {
            // The reference cast throws std::bad_cast if a class other than these two ever reaches
            // this branch.
            TTemperatureSensor& sensor = dynamic_cast<TKMQ35_20&>(module).TemperatureSensor();
            sensor.SetCaption("Terrace");
            sensor.SetZone(2);
            sensor.SetCalibrationOffset(1.5);
            sensor.SetCalibrationGain(120);
            sensor.SetLowTemperatureAlarm(-2);
            sensor.SetHighTemperatureAlarm(38);
        }
        FillPrograms(module, 250, true);
        // Numbers from 0 lock the outputs (128 more on release); from 8 the module's actions.
        module.PirChannels().GetChannelBySubIdx(1)->Actions().Add(Initiator(2), 1)->SetParameters({0xFF, 0xFF, 0, 0});
        TChannelAction* program = module.Channels().Item(0)->Actions().Add(Initiator(3), 9);
        program->SetParameters({0xFF, 0xFF, 0, 0});
        program->SetExecuteOnRelease(true);
    }

    void FillInterface(TKMQ47& module)
    {
        for (int i = 0; i < 2; ++i) {
            TQ47GenericChannel& button = *module.VirtualChannels().GetChannelBySubIdx(i);
            // Read back, the caption is also the default one.
            button.InitCaption(QStringLiteral("Gate %1").arg(i + 1));
            // One button gets an ordinary time and the other the value that marks it as disabled,
            // so both forms are stored.
            button.SetReactionTime(uint8_t(i == 0 ? 3 : TQ47GenericChannel::DisabledReactionTime));
            TPirParamArray& motion = module.PirChannels().GetChannelBySubIdx(i)->PirParams().GetParameter();
            motion.SetReactionTime(12 + i);
            motion.SetTimeout(100 + i);
            motion.SetFlags(uint8_t(i + 1));
        }
        module.SetTerminatorStatus(true);
        FillPrograms(module, 1, false);
        // Numbers from 108 lock the bells and doors; from 11 the module's actions.
        module.BellChannels().GetChannelBySubIdx(0)->Actions().Add(Initiator(0), 111)->SetParameters({0xFF, 0xFF, 0, 0});
        module.Channels().Item(0)->Actions().Add(Initiator(2), 13)->SetParameters({0xFF, 0xFF, 0, 0});
    }
};

} // namespace

TEST_F(SensorRoundTrip, EveryLayoutComesBackWhole)
{
    const struct
    {
        TModuleType Type;
        int Build;
    } variants[] = {
        {TModuleType::KMQ12, 0x0947},    // 8 groups of 13 pairs
        {TModuleType::KMQ12, 0x0948},    // 8 groups, 10 actions per number
        {TModuleType::KMQ12, 0x1205},    // 10 groups of 10 pairs
        {TModuleType::KMQ14, 0x1002},    // zone and sensor programs
        {TModuleType::KMQ40, 0x0815},    // first generation with the absence output
        {TModuleType::KMQ41, 0x0815},    //
        {TModuleType::KMQ41_2, 0x0815},  // the revision
        {TModuleType::KMQ35, 0x0815},    // first generation with the outdoor temperature sensor
        {TModuleType::KMQ35_10, 0x0815}, //
        {TModuleType::KMPIR_20, 0x2300}, // blocks with end markers
        {TModuleType::KMPIR_20, 0x2501}, // blocks without end markers
        {TModuleType::KMQ35_20, 0x2501}, //
        {TModuleType::KMQ47, 0x1000},    // door-bell and motion interface
    };
    // Thirteen variants take the copies from 0x40 to 0x4C, below the sensors at 0x50. Three more
    // would fit before the ranges meet.
    uint8_t copyAddress = 0x40;
    for (const auto& v : variants) {
        // The build is printed in hex and padded with blanks to four places, so 0x0947 appears as
        // " 947".
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(v.Type)).arg(v.Build, 4, 16).toStdString());
        TModule* source = Fill(v.Type, v.Build);
        // Serializing comes before describing because it can change the model itself: the unjam
        // flags are merged into ProgramMode at this point.
        source->Serialize();
        TModule* copy = Create(v.Type, copyAddress++, v.Build);
        // The whole raw image is the one thing handed over, so whatever the copy shows beyond its
        // defaults was read from these bytes.
        copy->Memory().WriteArray(0, source->Memory().ReadArray(0, source->Memory().Size()));
        copy->Deserialize();
        EXPECT_EQ(DescribeSensorModelText(*copy), DescribeSensorModelText(*source));
        auto sourceImage = source->Memory().ReadArray(0, source->Memory().Size());
        auto copyImage = copy->Memory().ReadArray(0, copy->Memory().Size());
        if (v.Type == TModuleType::KMQ14) {
            // The controller keeps its own address.
            EXPECT_EQ(copyImage[239], copy->MainAddress());
            // Once checked, the byte is made equal (0x43 becomes 0x20) so that the comparison
            // below still covers the rest of the image.
            copyImage[239] = sourceImage[239];
            // The leading zero matters: a code read back as the number 193 would fail here.
            EXPECT_EQ(dynamic_cast<TKMQ14*>(copy)->PinCode(), "0193");
        }
        EXPECT_EQ(copyImage, sourceImage);
        EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
        // Every action, step and program came along.
        EXPECT_EQ(CountModuleActions(*copy), CountModuleActions(*source));
        for (TModule* module : {source, copy})
            Installation().Modules().RemoveAndFree(module);
        // Clears what else the variant added, such as the controller's three sensors, and keeps
        // the first module in the list for the next variant.
        while (Installation().Modules().Count() > 1)
            Installation().Modules().RemoveAndFree(Installation().Modules().Item(1));
    }
}
