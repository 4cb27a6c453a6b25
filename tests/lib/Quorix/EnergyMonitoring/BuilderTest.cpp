/*
 * Checks how an energy monitoring set-up is validated and then written into an installation. The
 * fixture supplies modules and a builder; a test selects counters, consumers and panel functions,
 * calls Apply, and reads back links, alarms, captions and display contents. Apply hands out the
 * counter roles in the order the counters were added, and links consumers and panels to the
 * counter whose role they need. Old links or opposite settings are often put in place first, so
 * that a check passes through what Apply wrote. A set-up that is refused must leave the
 * installation as it was.
 */
#include "EnergyFixture.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/EnergyCounter/Alarm.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "support/ExceptionMessage.h"
#include "support/MarkedTranslation.h"

#include <functional>
#include <vector>

using namespace Quorix;
using QuorixTest::MessageOf;

namespace {

using TCounterType = TEnergyCounterType;
using TLevel = TEnergyConsumerActivationLevel;
using enum TEnergyFunction;

// The links of which the channel is the subject: initiator, number, P1, P2.
struct TOwnLink
{
    const TChannel* Initiator;
    int32_t Id;
    int32_t P1;
    int32_t P2;
    // Memberwise, so the initiator is compared by address: two links match when they come from the
    // very same channel object.
    bool operator==(const TOwnLink&) const = default;
};

// A channel's list can also hold links in which it is not the subject, so these are filtered out.
// List order is kept, and tests that compare whole vectors therefore check the order of the links
// too.
std::vector<TOwnLink> EnergyOwnLinks(const TChannel& channel)
{
    std::vector<TOwnLink> links;
    for (TChannelAction* link : channel.Actions())
        if (&link->Subject() == &channel)
            links.push_back({link->Initiator(), link->Id(), link->P1(), link->P2()});
    return links;
}

// The message of the validation error that Apply raises; empty when it applies.
QString ValidationMessage(TEnergyMonitoringBuilder& builder)
{
    // Other exception types are not caught here and fail the test, so an empty result means that
    // Apply ran to its end.
    try {
        builder.Apply();
    } catch (const EEnergyMonitoringValidationException& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

using EnergyBuilder = EnergyFixture;

TEST_F(EnergyBuilder, MaxConsumptionFollowsIdleAndConsumersWhileAutomatic)
{
    EXPECT_TRUE(Builder.AutoMaxConsumption());
    // The sum and a hand-set value exclude each other: the setter raises until automatic mode is
    // switched off, as is done at the end of this test.
    EXPECT_EQ(MessageOf([&] { Builder.SetMaxConsumption(3000); }), "Invalid operation");
    Builder.SetIdleConsumption(200);
    AddConsumer(0, TLevel::calAlways, 1000);
    AddConsumer(1, TLevel::calInjecting, 500);
    // 200 idle + 1000 + 500. The level plays no part: the consumer that runs while injecting
    // counts as fully as the one that is always on.
    EXPECT_EQ(Builder.GetMaxConsumption(), 1700u);
    // A sum beyond 32 bits stays at the largest value instead of wrapping round to a small one.
    AddConsumer(2, TLevel::calAlways, 0xFFFFFFFF);
    EXPECT_EQ(Builder.GetMaxConsumption(), 0xFFFFFFFFu);

    Builder.SetAutoMaxConsumption(false);
    Builder.SetMaxConsumption(3000);
    EXPECT_EQ(Builder.GetMaxConsumption(), 3000u);
}

// Each case breaks one check; the first failing check names itself and nothing is changed.
TEST_F(EnergyBuilder, FailedChecksNameTheirRequirementAndChangeNothing)
{
    struct TCase
    {
        // Prepares the installation of one case. It runs later, on a fixture that does not exist
        // yet while the table is being built.
        std::function<void(EnergyBuilder&)> SetUp;
        QString Message; // empty: the checks pass
    };
    const auto counters = [](std::initializer_list<TCounterType> list) {
        // The types are copied into a vector because the array behind an initializer_list is gone
        // once this call returns, while the returned function runs much later. The position in the
        // list is also the counter number.
        return [types = std::vector<TCounterType>(list)](EnergyBuilder& f) {
            int i = 0;
            for (TCounterType type : types)
                f.AddCounter(i++, type);
        };
    };
    // Runs two preparations in order, and nests for three. The functions are held by copy, so
    // temporaries may be passed in.
    const auto with = [](std::function<void(EnergyBuilder&)> first, std::function<void(EnergyBuilder&)> second) {
        return [first, second](EnergyBuilder& f) {
            first(f);
            second(f);
        };
    };
    const auto consumer = [](TLevel level) { return [level](EnergyBuilder& f) { f.AddConsumer(0, level); }; };
    const auto panel = [](TEnergyFunctions functions) {
        return [functions](EnergyBuilder& f) {
            // The product of two sets is their intersection, so one light-up function is enough to
            // choose the edge-lit panel; otherwise the display is used. The requirement checks are
            // thus tried on a module that suits the function.
            const bool lightsUp = !(functions * TEnergyFunctions{efLightUpOverConsumption, efLightUpConsumption,
                                                                 efLightUpInjection, efLightUpOverInjection})
                                       .IsEmpty();
            // The cast gives both branches of the conditional a common pointer type.
            f.AddFunctions(lightsUp ? static_cast<TModule*>(f.EdgeLit) : f.Display, functions);
        };
    };
    // Sets the level, so that in the cases using it the missing second injection counter is the
    // one thing left to complain about.
    const auto minInjection = [](EnergyBuilder& f) { f.Builder.SetMinInjection(300); };
    // Automatic mode has to go first, since SetMaxConsumption raises while it is on. A maximum of
    // 0 counts as not set.
    const auto noMax = [](EnergyBuilder& f) {
        f.Builder.SetAutoMaxConsumption(false);
        f.Builder.SetMaxConsumption(0);
    };
    using enum TEnergyCounterType;
    // Levels and functions that need a limit ask for two counters of a type, because the first
    // takes the plain role and the second the role of the limit. They have two cases each, one
    // lacking the second counter and one lacking the limit.
    const std::vector<TCase> cases = {
        {with(counters({ectConsumption}), consumer(TLevel::calUntilMaxConsumption)),
         R"(The use of the "Under maximum consumption" activation level requires at least 2 "Consumption" counter(s).)"},
        {with(with(counters({ectConsumption, ectConsumption}), noMax), consumer(TLevel::calUntilMaxConsumption)),
         R"(The use of the "Under maximum consumption" activation level requires setting the "Max. consumption" level.)"},
        {with(counters({ectConsumption}), consumer(TLevel::calInjecting)),
         R"(The use of the "Injecting" activation level requires at least 1 "Injection" counter(s).)"},
        {with(with(counters({ectInjection}), minInjection), consumer(TLevel::calMinInjection)),
         R"(The use of the "Under minimum injection" activation level requires at least 2 "Injection" counter(s).)"},
        {with(counters({ectInjection, ectInjection}), consumer(TLevel::calMinInjection)),
         R"(The use of the "Under minimum injection" activation level requires setting the "Min. injection" level.)"},
        {with(counters({ectInjection}), panel({efShowConsumption})),
         R"(The use of the "Add a display for energy consumption" function requires at least 1 "Consumption" counter(s).)"},
        {with(counters({ectConsumption}), panel({efShowInjection})),
         R"(The use of the "Add a display for energy injection" function requires at least 1 "Injection" counter(s).)"},
        {with(counters({ectConsumption}), panel({efShowProduction})),
         R"(The use of the "Add a display for energy production" function requires at least 1 "Solar production" counter(s).)"},
        {with(counters({ectConsumption}), panel({efLightUpOverConsumption})),
         R"(The use of the "Light up red when exceeding the maximum consumption" function requires at least 2 "Consumption" counter(s).)"},
        {with(with(counters({ectConsumption, ectConsumption}), noMax), panel({efLightUpOverConsumption})),
         R"(The use of the "Light up red when exceeding the maximum consumption" function requires setting the "Max. consumption" level.)"},
        {with(counters({ectInjection}), panel({efLightUpConsumption})),
         R"(The use of the "Light up orange when there is consumption" function requires at least 1 "Consumption" counter(s).)"},
        {with(counters({ectConsumption}), panel({efLightUpInjection})),
         R"(The use of the "Light up green when injecting into the energy net" function requires at least 1 "Injection" counter(s).)"},
        {with(with(counters({ectInjection}), minInjection), panel({efLightUpOverInjection})),
         R"(The use of the "Light up light green while under the minimum injection" function requires at least 2 "Injection" counter(s).)"},
        {with(counters({ectInjection, ectInjection}), panel({efLightUpOverInjection})),
         R"(The use of the "Light up light green while under the minimum injection" function requires setting the "Min. injection" level.)"},
        // Showing the injection needs no consumption counter.
        {with(counters({ectInjection}), panel({efShowInjection})), ""},
        // The consumption levels come before the functions.
        {with(with(counters({ectProduction}), consumer(TLevel::calInjecting)), panel({efShowConsumption})),
         R"(The use of the "Injecting" activation level requires at least 1 "Injection" counter(s).)"},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        // Each case on an installation of its own.
        struct TCaseFixture : EnergyFixture
        {
            // The base class leaves TestBody pure virtual, so it needs a body before a fixture can
            // be created by hand. GoogleTest does not run this object: what it holds comes from
            // its constructor and from the case.
            void TestBody() override {}
        } f;
        cases[n].SetUp(f);
        const QString message = ValidationMessage(f.Builder);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(message.toStdString(), cases[n].Message.toStdString());
        if (!cases[n].Message.isEmpty()) {
            EXPECT_FALSE(GetInterface<IEnergyCounterAlarm>(f.Counter(0)).GetEnergyCounterAlarm().Enabled());
            // Roles are handed out after the checks, so even a case that has a consumption counter
            // must still show none.
            EXPECT_EQ(f.Builder.ConsumptionChannel(), nullptr);
            EXPECT_EQ(f.Builder.InjectingChannel(), nullptr);
        }
    }
}

TEST_F(EnergyBuilder, CountersTakeTheFirstFreeRoleOfTheirType)
{
    // With no consumers the automatic maximum is the idle consumption alone, so 2500 is what the
    // second consumption counter must get.
    Builder.SetIdleConsumption(2500);
    Builder.SetMinInjection(400);
    // Row 150 of the pulse table: 40 pulses at factor 1.
    for (int i = 0; i < 3; ++i)
        AddCounter(i, TCounterType::ectConsumption, 150);
    AddCounter(3, TCounterType::ectInjection, 150);
    // This counter will find no free role. The link shows that Apply clears it all the same, and
    // the caption set next shows that its name is kept.
    Counter(2)->Actions().Add(Initiator(0), 0);
    Counter(2)->SetCaption("Meter 3");
    {
        // The role captions are written into the modules: English whatever the interface language.
        const QuorixTest::TMarkedTranslation translation;
        Builder.Apply();
    }

    EXPECT_EQ(Builder.ConsumptionChannel(), Counter(0));
    EXPECT_EQ(Builder.MaxConsumptionChannel(), Counter(1));
    EXPECT_EQ(Builder.InjectingChannel(), Counter(3));
    // The minimum is set, but the single injection counter takes the plain injection role, so this
    // one stays empty.
    EXPECT_EQ(Builder.MinInjectingChannel(), nullptr);
    EXPECT_EQ(Builder.ProductionChannel(), nullptr);

    struct TExpected
    {
        QString Caption;
        uint32_t Watts;
    };
    // The plain roles raise their alarm from 1 W, the second consumption counter at the maximum.
    // The third has no role: its alarm is enabled too, but with both values at 0.
    const TExpected expected[] = {{"Consumption", 1}, {"Max. consumption", 2500}, {"Meter 3", 0}, {"Injection", 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TChannel* counter = Counter(i);
        const TEnergyCounterSettings& settings = GetInterface<IEnergyCounterSettings>(counter).GetEnergyCounterSettings();
        EXPECT_EQ(settings.UnitType(), TEnergyCounterUnit::cuKilowatt);
        EXPECT_EQ(settings.Factor(), TEnergyCounterFactor::ef1_00);
        EXPECT_EQ(settings.Pulses(), 40);
        const TEnergyCounterAlarm& alarm = GetInterface<IEnergyCounterAlarm>(counter).GetEnergyCounterAlarm();
        EXPECT_TRUE(alarm.Enabled());
        EXPECT_EQ(counter->GetCaption(), expected[i].Caption);
        // A counter can hold only the powers its period word can express. For 40 pulses at factor
        // 1, 2500 W gives 153,600,000 / 700,000 = 219.4, so period 219, which reads back as 2505
        // W. 1 W is below the smallest such power and comes back as 8.
        const uint32_t power = expected[i].Watts ? settings.RoundPower(expected[i].Watts) : 0;
        EXPECT_EQ(alarm.OnValue(), power);
        EXPECT_EQ(alarm.OffValue(), power);
        EXPECT_EQ(counter->Actions().OwnCount(), 0);
    }
    // The quantised power, not the watts asked for.
    EXPECT_NE(GetInterface<IEnergyCounterAlarm>(Counter(1)).GetEnergyCounterAlarm().OnValue(), 2500u);

    EXPECT_EQ(Meters->GetAutoSendInterval(), 5);
    // Four equal packets are expected, and their last byte is the auto-send interval checked
    // above.
    EXPECT_EQ(Online.Written(4), QStringList(4, "FB 40: BD FF 05"));
}

TEST_F(EnergyBuilder, ConsumersFollowTheCounterOfTheirLevel)
{
    Builder.SetMinInjection(300);
    AddCounter(0, TCounterType::ectConsumption);
    AddCounter(1, TCounterType::ectConsumption);
    AddCounter(2, TCounterType::ectInjection);
    AddCounter(3, TCounterType::ectInjection);
    struct TCase
    {
        TLevel Level;
        TChannel* Initiator;
        bool Inverted;
    };
    // A consumer that runs below the maximum is linked to the maximum counter and inverted, so it
    // is on until that alarm comes. One that is always on needs no link, just the inversion. The
    // two injection levels follow their alarm directly.
    const TCase cases[] = {
        {TLevel::calUntilMaxConsumption, Counter(1), true},
        {TLevel::calAlways, nullptr, true},
        {TLevel::calInjecting, Counter(2), false},
        {TLevel::calMinInjection, Counter(3), false},
    };
    for (int i = 0; i < 4; ++i) {
        AddConsumer(i, cases[i].Level);
        Relay(i)->Actions().Add(Initiator(1), 5);
        // Starts from the opposite of the expected state, so Apply has to write the inversion for
        // all four relays. The link added before it is an old one that must disappear.
        GetInterface<IInverted>(Relay(i)).SetInverted(!cases[i].Inverted);
    }
    Builder.Apply();

    // Map 104 is action 0 of these relays.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::vector<TOwnLink> links = EnergyOwnLinks(*Relay(i));
        // The whole list is compared: the new link must be there and the old one from Initiator(1)
        // must be gone.
        if (cases[i].Initiator)
            EXPECT_EQ(links, (std::vector<TOwnLink>{{cases[i].Initiator, 0, 0, 0}}));
        else
            EXPECT_TRUE(links.empty());
        EXPECT_EQ(GetInterface<IInverted>(Relay(i)).GetInverted(), cases[i].Inverted);
    }
}

TEST_F(EnergyBuilder, DisplaysShowTheRoleCounters)
{
    // Added in the reverse of the order in which the display is expected to list them, so that the
    // order must come from the roles and not from the selection.
    AddCounter(0, TCounterType::ectProduction);
    AddCounter(1, TCounterType::ectInjection);
    AddCounter(2, TCounterType::ectConsumption);
    // A counter that is not part of the set-up. It must be gone from the display afterwards, so
    // the list is replaced and not extended.
    Display->AddEnergyCounter(Counter(3));
    Display->Channels().Item(0)->Actions().Add(Initiator(0), 11);
    AddFunctions(Display, {efShowProduction, efShowInjection, efShowConsumption});
    Builder.Apply();

    const TEnergyCounters& shown = Display->GetEnergyCounters();
    EXPECT_EQ(std::vector<TChannel*>(shown.begin(), shown.end()),
              (std::vector<TChannel*>{Counter(2), Counter(1), Counter(0)}));
    EXPECT_EQ(Display->Channels().Item(0)->Actions().OwnCount(), 0);
}

// The checks accept a panel that shows only the production; it shows it too.
TEST_F(EnergyBuilder, ProductionOnlyDisplayShowsTheProduction)
{
    AddCounter(0, TCounterType::ectProduction);
    // Shown beforehand and not selected, so it has to make way for the production counter.
    Display->AddEnergyCounter(Counter(3));
    AddFunctions(Display, {efShowProduction});
    Builder.Apply();

    const TEnergyCounters& shown = Display->GetEnergyCounters();
    EXPECT_EQ(std::vector<TChannel*>(shown.begin(), shown.end()), std::vector<TChannel*>{Counter(0)});
}

TEST_F(EnergyBuilder, EdgeLitPanelsLightUpByTheEnergyState)
{
    Builder.SetMinInjection(300);
    AddCounter(0, TCounterType::ectConsumption);
    AddCounter(1, TCounterType::ectConsumption);
    AddCounter(2, TCounterType::ectInjection);
    AddCounter(3, TCounterType::ectInjection);
    // Gives the automatic maximum a value above zero, without which lighting up on
    // over-consumption is refused.
    AddConsumer(0, TLevel::calAlways, 800);
    TChannel* hub = EdgeLit->Channels().Item(0);
    // An old link, absent from the full list expected below.
    hub->Actions().Add(Initiator(0), 6);
    // Four values that differ from the expected 2, so each edge has to be written.
    EdgeLit->Ambient = {31, 31, 31, 31};
    AddFunctions(EdgeLit, {efLightUpOverConsumption, efLightUpConsumption, efLightUpInjection, efLightUpOverInjection});
    Builder.Apply();

    EXPECT_EQ(EdgeLit->Ambient.TopEdgePaletteIndex, 2);
    EXPECT_EQ(EdgeLit->Ambient.RightEdgePaletteIndex, 2);
    EXPECT_EQ(EdgeLit->Ambient.BottomEdgePaletteIndex, 2);
    EXPECT_EQ(EdgeLit->Ambient.LeftEdgePaletteIndex, 2);
    // Map 1702 is action 184 of the edge-lit panel's hub.
    EXPECT_EQ(EnergyOwnLinks(*hub), (std::vector<TOwnLink>{{Counter(1), 184, 15, 90},
                                                            {Counter(0), 184, 15, 60},
                                                            {Counter(2), 184, 15, 38},
                                                            {Counter(3), 184, 15, 76}}));
}

TEST_F(EnergyBuilder, SelectableChannelsLeaveOutTheSelectedOnesButTheCurrent)
{
    AddCounter(1, TCounterType::ectConsumption);
    AddCounter(2, TCounterType::ectInjection);
    // Counters 1 and 2 are taken, which leaves 0 and 3. Passing the channel a selection already
    // has, as in the next call, keeps that channel on offer, so an existing choice can be shown
    // among its alternatives.
    EXPECT_EQ(TEnergyMonitoringBuilder::GetSelectableCounterChannels(Installation().Modules(), Builder.Counters(), nullptr),
              (std::vector<TChannel*>{Counter(0), Counter(3)}));
    EXPECT_EQ(TEnergyMonitoringBuilder::GetSelectableCounterChannels(Installation().Modules(), Builder.Counters(), Counter(2)),
              (std::vector<TChannel*>{Counter(0), Counter(2), Counter(3)}));

    AddConsumer(0, TLevel::calAlways);
    std::vector<TChannel*> relays;
    for (int i = 1; i < RelayModule->Relays().Count(); ++i)
        relays.push_back(Relay(i));
    EXPECT_EQ(TEnergyMonitoringBuilder::GetSelectableConsumerChannels(Installation().Modules(), Builder.Consumers(), nullptr),
              relays);
    // The current relay returns at its place in module order, not at the end.
    relays.insert(relays.begin(), Relay(0));
    EXPECT_EQ(TEnergyMonitoringBuilder::GetSelectableConsumerChannels(Installation().Modules(), Builder.Consumers(), Relay(0)),
              relays);
}

// A module that leaves the installation takes every reference of the set-up to it along; what the user
// entered stays, and applying such a set-up is refused before anything changes.
TEST_F(EnergyBuilder, ModulesThatLeaveAreLetGo)
{
    auto* leaving = Add<TKMQ34>(0x41, 0x1400);
    TEnergyCounterSelection* counter = AddCounter(0, TCounterType::ectConsumption);
    // Replaces the channel that AddCounter chose by one on the module that will be removed.
    counter->SetChannel(leaving->CounterChannels().GetChannelBySubIdx(0));
    AddCounter(1, TCounterType::ectConsumption);
    TEnergyConsumerSelection* consumer = AddConsumer(0, TLevel::calAlways, 700);
    consumer->SetCaption("Boiler");
    TEnergyFunctionSelection* functions = AddFunctions(Display, {efShowConsumption});
    Builder.Apply();
    // Fatal when it fails: the checks below would prove nothing if the role had not pointed at the
    // leaving module.
    ASSERT_EQ(Builder.ConsumptionChannel(), counter->Channel());

    // The modules are destroyed here, so a pointer kept to one of them or to its channels would
    // dangle.
    Installation().Modules().RemoveAndFree(leaving);
    Installation().Modules().RemoveAndFree(RelayModule);
    Installation().Modules().RemoveAndFree(Display);
    EXPECT_EQ(counter->Channel(), nullptr);
    EXPECT_EQ(Builder.ConsumptionChannel(), nullptr);
    // Roles are not handed out again when a module leaves: counter 1 keeps the maximum role
    // although the plain one is now empty.
    EXPECT_EQ(Builder.MaxConsumptionChannel(), Counter(1));
    EXPECT_EQ(consumer->Channel(), nullptr);
    EXPECT_EQ(consumer->Caption(), "Boiler");
    // The power of the consumer still counts without its channel, and the idle consumption adds
    // nothing here.
    EXPECT_EQ(Builder.GetMaxConsumption(), 700u);
    EXPECT_EQ(functions->Module(), nullptr);

    // Counters are checked first, then consumers, then functions. Removing the faulty selection
    // each time lets the next check come to the front.
    EXPECT_EQ(MessageOf([&] { Builder.Apply(); }).toStdString(), "An energy counter without a channel cannot be applied.");
    // Remove hands the selection back as an owning pointer. The result is dropped, which destroys
    // the selection, so the local pointer must not be used after this.
    Builder.Counters().Remove(counter);
    EXPECT_EQ(MessageOf([&] { Builder.Apply(); }).toStdString(), "An energy consumer without a channel cannot be applied.");
    Builder.Consumers().Remove(consumer);
    EXPECT_EQ(MessageOf([&] { Builder.Apply(); }).toStdString(), "An energy function without a module cannot be applied.");
    // The refused calls have not touched the roles from the earlier Apply.
    EXPECT_EQ(Builder.MaxConsumptionChannel(), Counter(1));
}

// A set-up read from a file may name channels that cannot do what it asks: refused before anything changes.
TEST_F(EnergyBuilder, TargetsThatCannotTakeTheSetUpAreRefused)
{
    struct TCase
    {
        std::function<void(EnergyBuilder&)> SetUp;
        QString Message;
    };
    const std::vector<TCase> cases = {
        {[](EnergyBuilder& f) {
             // A selection accepts whatever channel it is given; whether the channel suits it is
             // not examined until Apply.
             f.AddCounter(0, TCounterType::ectConsumption)->SetChannel(f.Initiator(0));
         },
         R"m(The channel " (CH1)" is not an energy counter.)m"},
        {[](EnergyBuilder& f) { f.AddCounter(0, TCounterType::ectConsumption, 208); },
         R"m(The pulse setting of the energy counter "Push button 1 (CH1)" is not valid.)m"},
        {[](EnergyBuilder& f) { f.AddConsumer(0, TLevel::calInjecting)->SetChannel(f.Counter(1)); },
         R"m(The channel "Push button 2 (CH2)" cannot be switched by energy monitoring.)m"},
        {[](EnergyBuilder& f) {
             // The injection counter meets the requirement of the function, so the refusal comes
             // from the kind of module. The next case is the same with the two modules swapped.
             f.AddCounter(0, TCounterType::ectInjection);
             f.AddFunctions(f.EdgeLit, {efShowInjection});
         },
         R"(The module "70. " cannot show energy counters.)"},
        {[](EnergyBuilder& f) {
             f.AddCounter(0, TCounterType::ectInjection);
             f.AddFunctions(f.Display, {efLightUpInjection});
         },
         R"(The module "60. " cannot light up in the energy colours.)"},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        struct TCaseFixture : EnergyFixture
        {
            void TestBody() override {}
        } f;
        // A valid consumer and counter go in before the faulty part. If Apply wrote while it was
        // still checking, relay 3 would have a link or the meters an interval by the time the
        // fault is found.
        f.AddConsumer(3, TLevel::calInjecting);
        f.AddCounter(3, TCounterType::ectInjection);
        cases[n].SetUp(f);
        const QString message = ValidationMessage(f.Builder);
        EXPECT_EQ(message.toStdString(), cases[n].Message.toStdString());
        EXPECT_TRUE(EnergyOwnLinks(*f.Relay(3)).empty());
        EXPECT_EQ(f.Meters->GetAutoSendInterval(), 0);
    }
}

TEST(EnergySelections, PresetsAndPulseRowsOfACounter)
{
    TEnergyCounterSelection counter;
    counter.SetCounterPresetIndex(8);
    // The row that the lookup gives for factor 0.05 with 13 pulses.
    counter.SetCounterTableIndex(63);
    const TEnergyCounterPresetValue preset = counter.GetCounterPresetValue();
    EXPECT_EQ(preset.Caption, "ROVUZODUZ");
    EXPECT_EQ(preset.Pulses, 250u);
    EXPECT_EQ(preset.UnitType, TEnergyCounterUnit::cuWindSpeed);
    EXPECT_EQ(counter.GetCounterTableValue().Factor, TEnergyCounterFactor::ef0_05);
    EXPECT_EQ(counter.GetCounterTableValue().Pulses, 13);
    // The setters store an index without checking it; the range error comes when the value is
    // read. 8 is the last preset, and for the pulse row -1 is refused in the same way.
    counter.SetCounterPresetIndex(9);
    EXPECT_THROW(counter.GetCounterPresetValue(), ERangeError);
    counter.SetCounterTableIndex(-1);
    EXPECT_THROW(counter.GetCounterTableValue(), ERangeError);
}

TEST(EnergySelections, ListsCountAndHandBackTheirSelections)
{
    TEnergyCounterSelections counters;
    for (TEnergyCounterType type : {TEnergyCounterType::ectInjection, TEnergyCounterType::ectProduction,
                                    TEnergyCounterType::ectInjection})
        counters.Add(std::make_unique<TEnergyCounterSelection>())->SetCounterType(type);
    EXPECT_EQ(counters.NumConsumption(), 0);
    EXPECT_EQ(counters.NumInjection(), 2);
    EXPECT_EQ(counters.NumProduction(), 1);
    TEnergyCounterSelection* second = counters.GetItem(1);
    // Ownership passes to the caller, so the object stays alive here and its address can be
    // offered a second time below. That second attempt finds nothing and gives null without
    // changing the list.
    std::unique_ptr<TEnergyCounterSelection> removed = counters.Remove(second);
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(counters.Count(), 2);
    EXPECT_EQ(counters.Remove(second), nullptr);

    TEnergyConsumerSelections consumers;
    for (TLevel level : {TLevel::calMinInjection, TLevel::calAlways, TLevel::calMinInjection})
        consumers.Add(std::make_unique<TEnergyConsumerSelection>())->SetLevel(level);
    EXPECT_EQ(consumers.NumMaxConsumption(), 0);
    EXPECT_EQ(consumers.NumAlwaysConsumption(), 1);
    // Each count takes exactly one level: the two consumers for minimum injection are not counted
    // as injecting.
    EXPECT_EQ(consumers.NumInjection(), 0);
    EXPECT_EQ(consumers.NumMinInjection(), 2);

    TEnergyFunctionSelections functions;
    functions.Add(std::make_unique<TEnergyFunctionSelection>())->SetFunctions({efShowInjection, efLightUpInjection});
    // Looks inside the function sets of the selections, so a function is found although it shares
    // its selection with another one.
    EXPECT_TRUE(functions.Contains(efLightUpInjection));
    EXPECT_FALSE(functions.Contains(efShowConsumption));
}
