/*
 * Builds a relay module model in memory, fills it, serializes it and hands the image bytes to a
 * second, empty model of the same type and build. Fill sets the captions, inversion and module
 * settings, and leaves the links to AddLinks and the program data to FillGeneration20. The test
 * then compares both models as text and as bytes. Source and copy live in the same installation,
 * so they need different addresses, and both are removed before the next variant starts.
 */
#include "ModelFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramCollection.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// One layout of each relay family: the model filled with everything its layout keeps, written
// into its image and read back by a new model, must come back whole, and write the same image.
class RelayRoundTrip : public ModelFixture
{
protected:
    // The address is set before the module joins the installation, and the factory defaults come
    // before the values, since they reset captions and would wipe what was filled in. The returned
    // pointer belongs to the installation, so the caller removes the module there.
    TModule* Fill(TModuleType type, int build)
    {
        auto created = TModuleFactory::CreateModule(type);
        created->Addresses().SetMainAddress(0x20);
        TModule* module = Installation().Modules().Add(std::move(created));
        module->SetBuild(build);
        module->FactoryDefaults();
        const bool first = type == TModuleType::KMQ02 || type == TModuleType::KMQ08;
        const bool twenty = type == TModuleType::KMQ16_20 || type == TModuleType::KMQ17_20;
        int k = 0;
        for (TChannel* channel : module->Channels()) {
            auto* relay = dynamic_cast<TRelay*>(channel);
            if (!relay)
                continue;
            relay->SetCaption(QStringLiteral("Relay %1 of %2").arg(k).arg(int(type)));
            if (!first)
                relay->SetInverted(k % 2 == 1);
            AddLinks(*relay, k, type, build);
            ++k;
        }
        if (twenty)
            FillGeneration20(*module);
        else if (type != TModuleType::KMQ02 && type != TModuleType::KMQ08 && build >= 0x1409) {
            // The text has 61 characters. At 13 to a page the first four pages are full and the
            // fifth takes the last 9, so all five parts are exercised.
            module->SetCaption("A caption of more than thirteen characters, up to sixty-five.");
            // The two bytes differ, so a swapped byte order would not come back as the same layer.
            module->SetLayer(0x0102);
            module->SetTerminatorStatus(true);
        }
        return module;
    }

    // The initiators and numbers depend on k, so links that end up on the wrong relay show in the
    // comparison. The three links of the older families come from three different initiators, and
    // the last two share action number 7.
    void AddLinks(TRelay& relay, int k, TModuleType type, int build)
    {
        TChannelActions& actions = relay.Actions();
        if (type == TModuleType::KMQ16_20 || type == TModuleType::KMQ17_20) {
            if (build < 0x2450)
                return; // the catalogue knows relay actions from build 2450 on
            TChannelAction* on = actions.Add(Initiator(k % 4), 0);
            on->SetParameters({0xFF, 0xFF, 0xFF, 0xFF}); // "On" has no values; the relay is named by its number
            on->SetExecuteOnRelease(k == 2);
            actions.Add(Initiator((k + 1) % 4), 15)->SetParameters({0x3C, 0xFF, 0xFF, 0xFF});
            return;
        }
        const bool first = type == TModuleType::KMQ02 || type == TModuleType::KMQ08;
        // False for the two first-generation types below build 0x1019, whose links then get empty
        // parameters. Otherwise relay k = 3 gets 3, 6, 9, and the fourth value stays 0.
        const bool records = !first || build >= 0x1019;
        actions.Add(Initiator(k % 4), k % 8)->SetParameters(records ? TActionParameterBytes{k, 2 * k, 3 * k, 0} : TActionParameterBytes{});
        actions.Add(Initiator((k + 2) % 4), 7)->SetParameters(records ? TActionParameterBytes{0xFE, 0x00, 0x7F, 0} : TActionParameterBytes{});
        actions.Add(Initiator((k + 3) % 4), 7);
    }

    void FillGeneration20(TModule& module)
    {
        auto& relays = dynamic_cast<TKMRY_V3&>(module);
        module.SetCaption("Kitchen relays");
        module.SetLayer(7);
        TProgramCollection& programs = relays.GetProgramCollection();
        programs.GetAlarm(0).SetEnabled(false);
        programs.GetAlarm(0).WakeUpTime().SetTo(6, 15);
        programs.GetAlarm(1).SetGlobal(true);
        programs.GetAlarm(1).BedTime().SetTo(23, 45);
        programs.SolarCalendar().SetSunset(false);
        programs.SolarCalendar().GetCycle(11).SetSunrise(QTime(5, 20));
        relays.GetTimeCollection().SetDaylightSavigns(false);
        // Steps 0 to 2 use the relays with sub-index 2 to 4, action numbers 248 to 250, the times
        // 06:45, 07:45 and 08:45 and programs 1 to 3.
        for (int i = 0; i < 3; ++i) {
            auto step = std::make_unique<TProgramStep_V2>();
            step->SetChannel(relays.Relays().GetChannelBySubIdx(i + 2));
            step->SetActionIndex(248 + i);
            step->SetTime(QTime(6 + i, 45));
            step->SetProgrm(TProgram(i + 1));
            if (i == 1) {
                step->SetTimeBase(TTimeBase::tbSunset);
                // Relative time counts in quarters of an hour, so -3 is 45 minutes before sunset.
                step->SetRelativeTime(-3);
                step->SetRecurrence(TRecurrence::rcMonthly);
                step->SetMonthlyRecurrence(TMonthlyRecurrence::mrMarch);
                step->SetDayOfMonth(14);
            } else {
                step->SetWeeklyRecurrence(TWeeklyRecurrence::wrWorkingDay);
            }
            programs.ProgramSteps().Add(std::move(step));
        }
        // Module-level actions (numbers from 60): select program 1, and a toggle of alarm 1's steps.
        TChannelActions& hub = module.Channels().Item(0)->Actions();
        // These links are added for build 0x2300 too, where AddLinks gives the relays none, so
        // there they are the module's only links.
        hub.Add(Initiator(3), 61)->SetParameters({0xFF, 0xFF, 0xFF, 0xFF});
        hub.Add(Initiator(2), 73)->SetParameters({0x05, 0xFF, 0xFF, 0xFF});
    }
};

} // namespace

TEST_F(RelayRoundTrip, EveryLayoutComesBackWhole)
{
    const struct
    {
        TModuleType Type;
        int Build;
    } variants[] = {
        {TModuleType::KMQ02, 0x0736},    // groups of 14 bytes
        {TModuleType::KMQ02, 0x0814},    // groups of 12 bytes
        {TModuleType::KMQ08, 0x0812},    // groups of 30 bytes
        {TModuleType::KMQ08, 0x0818},    // groups of 28 bytes
        {TModuleType::KMQ08, 0x1019},    // records
        {TModuleType::KMQ16, 0x1408},    // long pages
        {TModuleType::KMQ17, 0x1409},    // short pages with the module caption, terminator and layer
        {TModuleType::KMQ39, 0x1409},    // one real relay
        {TModuleType::KMQ17_10, 0x1409}, // the revision
        {TModuleType::KMQ16_20, 0x2300}, // blocks with end markers, module-level actions only
        {TModuleType::KMQ17_20, 0x2501}, // blocks without end markers, relay actions
    };
    // Counts up from 0x40 to 0x4A over the eleven variants and so stays clear of the source at
    // 0x20.
    uint8_t copyAddress = 0x40;
    for (const auto& v : variants) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(v.Type)).arg(v.Build, 4, 16).toStdString());
        TModule* source = Fill(v.Type, v.Build);
        source->Serialize();
        auto created = TModuleFactory::CreateModule(v.Type);
        created->Addresses().SetMainAddress(copyAddress++);
        TModule* copy = Installation().Modules().Add(std::move(created));
        // The build selects the table layout, so it has to match the source before the image is
        // decoded.
        copy->SetBuild(v.Build);
        copy->FactoryDefaults();
        copy->Memory().WriteArray(0, source->Memory().ReadArray(0, source->Memory().Size()));
        copy->Deserialize();
        EXPECT_EQ(DescribeModelText(*copy), DescribeModelText(*source));
        EXPECT_EQ(copy->Memory().ReadArray(0, copy->Memory().Size()), source->Memory().ReadArray(0, source->Memory().Size()));
        // A failed serialize is logged and not thrown, so the log has to be checked as well.
        EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
        // Frees address 0x20 for the next variant's source.
        Installation().Modules().RemoveAndFree(source);
        Installation().Modules().RemoveAndFree(copy);
    }
}
