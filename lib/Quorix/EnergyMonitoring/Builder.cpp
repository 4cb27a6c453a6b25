/*
 * Checks an energy-monitoring set-up against the installation and then writes it into the module
 * models. Apply first runs two checks that only read and raise on the first problem; they also
 * establish the non-null pointers, interfaces and catalogue actions that the four writing steps
 * use without testing again. ApplyCounters then assigns the counter channels to the role members,
 * and the consumer, display and light-up steps read those members as link initiators or display
 * entries. A link registered with the installation calls RemoveReferencesTo when a module is
 * deleted, so that the selections and roles hold no pointer to it.
 */
#include "Quorix/EnergyMonitoring/Builder.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/ColorPalette.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/EnergyCounter/Alarm.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <limits>

namespace Quorix {

namespace {

// The translation context under which every message here is looked up. The literals inside
// CheckTargets must stay equal to it, because RaiseEnergyValidation translates their texts under
// this name.
constexpr const char* BuilderUnit = "Quorix.EnergyMonitoring.Builder";

// Action maps of the catalogue: a consumer relay follows a counter alarm; an edge-lit panel
// overrides its colour while the initiator is closed.
constexpr int32_t ConsumerFollowsCounterMap = 104;
constexpr int32_t LightUpColourMap = 1702;
// The counter inputs of a 7-input module stand at positions 1 to 4 of its channels.
constexpr int FirstCounterPosition = 1;
// Inclusive: the loop over the inputs runs up to and including this position.
constexpr int LastCounterPosition = 4;
constexpr int CounterAutoSendInterval = 5;
// The alarm power that tells whether there is any flow at all.
constexpr uint32_t AnyPowerWatts = 1;
// Parameter 0 of a light-up link: all four edges.
constexpr uint8_t LightUpAllEdges = 15;
constexpr uint8_t LightUpAmbientEntry = 2;

using enum TEnergyFunction;
using enum TEnergyConsumerActivationLevel;
using enum TEnergyCounterType;

// Multiplying a selection's functions by one of these two sets gives the functions in both, so an
// empty product means that the matching step has nothing to do for the panel.
const TEnergyFunctions DisplayFunctions = {efShowConsumption, efShowInjection, efShowProduction};
const TEnergyFunctions LightUpFunctions = {efLightUpOverConsumption, efLightUpConsumption, efLightUpInjection,
                                           efLightUpOverInjection};

// Takes the untranslated text and translates it here, before the arguments fill its placeholders
// in order. It never returns, so code after a failed condition may rely on the condition having
// held.
[[noreturn]] void RaiseEnergyValidation(const char* text, std::initializer_list<FormatArg> args = {})
{
    throw EEnergyMonitoringValidationException(Format(Tr(BuilderUnit, text), args));
}

// The catalogue's action of the map for the channel; null when there is none.
const TQuorixAction* EnergyMapAction(int32_t mapId, const TChannel& channel)
{
    // A missing catalogue or an unknown map gives null rather than an exception. CheckTargets
    // turns that null into a validation message; the writing steps dereference the result directly
    // and depend on that check.
    if (!ActionsLoader || !ActionsLoader->ActionMaps().ContainsKey(mapId))
        return nullptr;
    return GetChannelActionByMap(ActionsLoader, ActionsLoader->ActionMaps().Items(mapId), channel);
}

// A consumer at this level follows a counter alarm.
bool LevelHasLink(TEnergyConsumerActivationLevel level)
{
    // Only calAlways works without an initiator, so CheckTargets does not ask for a catalogue
    // action for such a relay.
    return level != calAlways;
}

// Null for a module without channels. CheckTargets refuses such a module for display and light-up
// functions, which is why the later steps dereference the result untested.
TChannel* FirstChannel(const TModule& module)
{
    return module.Channels().Count() > 0 ? module.Channels().Item(0) : nullptr;
}

// The filter shared by both channel lists. The candidates callable gets a module and a callback,
// and hands the callback each channel that qualifies by kind; the callback then drops those
// already in use. With A and B selected, A as current and A, B and C offered, the result is A and
// C.
template <typename Selections>
std::vector<TChannel*> SelectableChannels(const TModules& modules, const Selections& selections,
                                          const TChannel* current, auto&& candidates)
{
    std::vector<TChannel*> result;
    for (TModule* module : modules)
        candidates(*module, [&](TChannel* channel) {
            // The test for current comes first because the edited selection itself makes
            // HasChannel true for its own channel.
            if (channel == current || !selections.HasChannel(channel))
                result.push_back(channel);
        });
    return result;
}

} // namespace

// The installation gets a plain pointer to the link while the builder owns it, and the handler
// captures this. The builder must therefore stay at one address and must not outlive the
// installation, which its destructor still uses.
TEnergyMonitoringBuilder::TEnergyMonitoringBuilder(TQuorix& installation)
    : FInstallation(installation), FLink(std::make_unique<TProjectLink>())
{
    FLink->OnModuleDeleting = [this](TProjectLinks*, TModule* module) { RemoveReferencesTo(*module); };
    FInstallation.Links().Add(FLink.get());
}

TEnergyMonitoringBuilder::~TEnergyMonitoringBuilder()
{
    // The destructor body runs before the members are destroyed, so the link still exists while it
    // is taken off the list. Without this the installation would keep a pointer to a destroyed
    // link.
    FInstallation.Links().Remove(FLink.get());
}

uint32_t TEnergyMonitoringBuilder::GetMaxConsumption() const
{
    // The stored value is kept while the maximum is automatic and counts again once that is
    // switched off.
    if (!FAutoMaxConsumption)
        return FMaxConsumption;
    // Summed in 64 bits so that large entries cannot wrap round to a small limit. An idle
    // consumption of 4294967000 and one consumer of 1000 give 4294968000, which is returned as
    // 4294967295. Consumers of every activation level count, also those that run only while
    // injecting.
    uint64_t sum = FIdleConsumption;
    for (int i = 0; i < FConsumers.Count(); ++i)
        sum += FConsumers.GetItem(i)->Consumption();
    return uint32_t(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
}

void TEnergyMonitoringBuilder::SetMaxConsumption(uint32_t value)
{
    // SetAutoMaxConsumption(false) has to come first; a value stored silently here would have no
    // effect on GetMaxConsumption.
    if (FAutoMaxConsumption)
        throw Exception(Tr(BuilderUnit, "Invalid operation"));
    FMaxConsumption = value;
}

std::vector<TChannel*> TEnergyMonitoringBuilder::GetSelectableCounterChannels(const TModules& modules,
                                                                             const TEnergyCounterSelections& selections,
                                                                             const TChannel* current)
{
    return SelectableChannels(modules, selections, current, [](const TModule& module, auto&& offer) {
        // The fixed positions below hold for this module type only, so other modules offer
        // nothing.
        if (module.TypeId() != TModuleType::KMQ34)
            return;
        const TChannels& channels = module.Channels();
        // Positions count from 0, so the first channel is passed over. The second condition guards
        // a module with fewer channels: with three channels only positions 1 and 2 are offered.
        for (int i = FirstCounterPosition; i <= LastCounterPosition && i < channels.Count(); ++i)
            offer(channels.Item(i));
    });
}

std::vector<TChannel*> TEnergyMonitoringBuilder::GetSelectableConsumerChannels(const TModules& modules,
                                                                              const TEnergyConsumerSelections& selections,
                                                                              const TChannel* current)
{
    return SelectableChannels(modules, selections, current, [](const TModule& module, auto&& offer) {
        // Relays are recognised by the type of the channel, not of the module, so a module of
        // mixed channels offers just its relays.
        for (TChannel* channel : module.Channels())
            if (channel->GetChannelType() == TChannelType::chRelay)
                offer(channel);
    });
}

// Reaches each channel's parent through the channel itself, so it must run while the channels of
// the leaving module still exist. Entries are emptied, not removed; CheckTargets later refuses a
// counter or consumer that was left without a channel.
void TEnergyMonitoringBuilder::RemoveReferencesTo(const TModule& module)
{
    const auto belongs = [&module](const TChannel* channel) { return channel && &channel->Parent() == &module; };
    for (int i = 0; i < FCounters.Count(); ++i)
        if (belongs(FCounters.GetItem(i)->Channel()))
            FCounters.GetItem(i)->SetChannel(nullptr);
    for (int i = 0; i < FConsumers.Count(); ++i)
        if (belongs(FConsumers.GetItem(i)->Channel()))
            FConsumers.GetItem(i)->SetChannel(nullptr);
    for (int i = 0; i < FFunctions.Count(); ++i)
        if (FFunctions.GetItem(i)->Module() == &module)
            FFunctions.GetItem(i)->SetModule(nullptr);
    // Goes through the addresses of the role members, so that the assignment clears the member and
    // not a copy of it.
    for (TChannel** role : {&FInjectingChannel, &FMinInjectingChannel, &FConsumptionChannel, &FMaxConsumptionChannel,
                            &FProductionChannel})
        if (belongs(*role))
            *role = nullptr;
}

void TEnergyMonitoringBuilder::Apply()
{
    // Both checks must come before the first writing step, because nothing undoes a partly written
    // set-up. This one guarantees that a role needed by a level or function will find a counter;
    // the next guarantees that the objects behind the selections can be written.
    CheckRequirements();
    CheckTargets();
    // Must precede the other three steps: they read the role channels that are assigned here, and
    // would otherwise use those of an earlier run or null.
    ApplyCounters();
    ApplyConsumers();
    // Must precede ApplyLightUp. Both clear the actions of a panel's first channel, so in the
    // other order a panel with both kinds of function would lose its new light-up links.
    ApplyDisplays();
    ApplyLightUp();
}

// Compares the number of counters per type with what the chosen levels and functions need. The
// needs mirror how ApplyCounters hands out roles: the first counter of a type detects any flow,
// the second watches the limit. The first unmet need raises, so the user sees one message at a
// time.
void TEnergyMonitoringBuilder::CheckRequirements() const
{
    // The macro only marks the text for the translators and yields it unchanged; the translation
    // happens when the message is raised.
    const char* levelCounters = QT_TRANSLATE_NOOP(
        BuilderUnit, "The use of the \"%s\" activation level requires at least %d \"%s\" counter(s).");
    const char* levelLimit =
        QT_TRANSLATE_NOOP(BuilderUnit, "The use of the \"%s\" activation level requires setting the \"%s\" level.");
    const char* functionCounters =
        QT_TRANSLATE_NOOP(BuilderUnit, "The use of the \"%s\" function requires at least %d \"%s\" counter(s).");
    const char* functionLimit =
        QT_TRANSLATE_NOOP(BuilderUnit, "The use of the \"%s\" function requires setting the \"%s\" level.");
    const QString consumption = Tr(BuilderUnit, "Consumption");
    const QString injection = Tr(BuilderUnit, "Injection");
    const QString maxConsumption = Tr(BuilderUnit, "Max. consumption");
    const QString minInjection = Tr(BuilderUnit, "Min. injection");
    const int consumptionCounters = FCounters.NumConsumption();
    const int injectionCounters = FCounters.NumInjection();
    // Passes at once when the level or function is not used. The arguments follow the order of the
    // placeholders: label, number needed, counter type.
    const auto requireCounters = [](bool used, const char* text, const QString& label, int have, int need,
                                    const QString& counter) {
        if (used && have < need)
            RaiseEnergyValidation(text, {label, need, counter});
    };
    // A limit of 0 counts as not set.
    const auto requireLimit = [](bool used, const char* text, const QString& label, uint32_t limit,
                                 const QString& level) {
        if (used && limit == 0)
            RaiseEnergyValidation(text, {label, level});
    };

    const QString underMax = Tr(BuilderUnit, "Under maximum consumption");
    const bool anyUnderMax = FConsumers.NumMaxConsumption() > 0;
    // Two are needed because the limit role goes to the second consumption counter. With a single
    // one, FMaxConsumptionChannel would stay null and the consumer would get no link; here 1 < 2
    // raises instead.
    requireCounters(anyUnderMax, levelCounters, underMax, consumptionCounters, 2, consumption);
    // While the maximum is automatic this fails only if the idle consumption and every consumer's
    // consumption are 0.
    requireLimit(anyUnderMax, levelLimit, underMax, GetMaxConsumption(), maxConsumption);
    // One is enough, since the first injection counter takes the role that this level follows.
    requireCounters(FConsumers.NumInjection() > 0, levelCounters, Tr(BuilderUnit, "Injecting"), injectionCounters, 1,
                    injection);
    const QString underMin = Tr(BuilderUnit, "Under minimum injection");
    const bool anyUnderMin = FConsumers.NumMinInjection() > 0;
    requireCounters(anyUnderMin, levelCounters, underMin, injectionCounters, 2, injection);
    requireLimit(anyUnderMin, levelLimit, underMin, FMinInjection, minInjection);

    requireCounters(FFunctions.Contains(efShowConsumption), functionCounters,
                    Tr(BuilderUnit, "Add a display for energy consumption"), consumptionCounters, 1, consumption);
    requireCounters(FFunctions.Contains(efShowInjection), functionCounters,
                    Tr(BuilderUnit, "Add a display for energy injection"), injectionCounters, 1, injection);
    // Production has a single role and no limit, so one counter covers it.
    requireCounters(FFunctions.Contains(efShowProduction), functionCounters,
                    Tr(BuilderUnit, "Add a display for energy production"), FCounters.NumProduction(), 1,
                    Tr(BuilderUnit, "Solar production"));
    const QString overMax = Tr(BuilderUnit, "Light up red when exceeding the maximum consumption");
    const bool lightsOverMax = FFunctions.Contains(efLightUpOverConsumption);
    requireCounters(lightsOverMax, functionCounters, overMax, consumptionCounters, 2, consumption);
    requireLimit(lightsOverMax, functionLimit, overMax, GetMaxConsumption(), maxConsumption);
    requireCounters(FFunctions.Contains(efLightUpConsumption), functionCounters,
                    Tr(BuilderUnit, "Light up orange when there is consumption"), consumptionCounters, 1, consumption);
    requireCounters(FFunctions.Contains(efLightUpInjection), functionCounters,
                    Tr(BuilderUnit, "Light up green when injecting into the energy net"), injectionCounters, 1,
                    injection);
    const QString underMinLight = Tr(BuilderUnit, "Light up light green while under the minimum injection");
    const bool lightsUnderMin = FFunctions.Contains(efLightUpOverInjection);
    requireCounters(lightsUnderMin, functionCounters, underMinLight, injectionCounters, 2, injection);
    requireLimit(lightsUnderMin, functionLimit, underMinLight, FMinInjection, minInjection);
}

// What the steps below write into must exist, so that a set-up read from a file that does not fit the
// installation fails here, before anything has changed.
void TEnergyMonitoringBuilder::CheckTargets() const
{
    const TModules& modules = FInstallation.Modules();
    for (int i = 0; i < FCounters.Count(); ++i) {
        const TEnergyCounterSelection& counter = *FCounters.GetItem(i);
        TChannel* channel = counter.Channel();
        // A null channel is what remains after its module was removed. Membership is tested before
        // the casts below, so that a channel from outside the installation is refused first.
        if (!channel || !modules.ContainsChannel(channel))
            RaiseEnergyValidation(QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder",
                                                    "An energy counter without a channel cannot be applied."));
        // These are the interfaces that ApplyCounters fetches. The send interval belongs to the
        // module, so that cast goes to the parent.
        if (!dynamic_cast<IEnergyCounterSettings*>(channel) || !dynamic_cast<IEnergyCounterAlarm*>(channel)
            || !dynamic_cast<IAutoSendInterval*>(&channel->Parent()))
            RaiseEnergyValidation(
                QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder", "The channel \"%s\" is not an energy counter."),
                {channel->GetFullCaption()});
        // Tested here because GetCounterTableValue would raise only within ApplyCounters, after
        // the channel's actions had been cleared.
        if (counter.CounterTableIndex() < 0 || counter.CounterTableIndex() >= EnergyCounterTableSize)
            RaiseEnergyValidation(QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder",
                                                    "The pulse setting of the energy counter \"%s\" is not valid."),
                                  {channel->GetFullCaption()});
    }
    for (int i = 0; i < FConsumers.Count(); ++i) {
        const TEnergyConsumerSelection& consumer = *FConsumers.GetItem(i);
        TChannel* channel = consumer.Channel();
        if (!channel || !modules.ContainsChannel(channel))
            RaiseEnergyValidation(QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder",
                                                    "An energy consumer without a channel cannot be applied."));
        // A relay at calAlways needs only the inversion setting; at the other levels the catalogue
        // must also offer the action that follows a counter.
        if (!dynamic_cast<IInverted*>(channel)
            || (LevelHasLink(consumer.Level()) && !EnergyMapAction(ConsumerFollowsCounterMap, *channel)))
            RaiseEnergyValidation(QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder",
                                                    "The channel \"%s\" cannot be switched by energy monitoring."),
                                  {channel->GetFullCaption()});
    }
    for (int i = 0; i < FFunctions.Count(); ++i) {
        const TEnergyFunctionSelection& selection = *FFunctions.GetItem(i);
        TModule* module = selection.Module();
        const TEnergyFunctions functions = selection.Functions();
        // A selection without functions is passed over even if it has no module; the writing steps
        // skip it too.
        if (functions.IsEmpty())
            continue;
        if (!module || !modules.Contains(module))
            RaiseEnergyValidation(QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder",
                                                    "An energy function without a module cannot be applied."));
        // Display and light-up steps both work on the actions of this channel, so either kind of
        // function requires it.
        const TChannel* first = FirstChannel(*module);
        if (!(functions * DisplayFunctions).IsEmpty()) {
            auto* display = dynamic_cast<IEnergyCounters*>(module);
            const TEnergyCounters* shown = display ? &display->GetEnergyCounters() : nullptr;
            // Only the display functions count against the limit: a panel limited to 2 entries is
            // refused with all three, but accepted with two of them plus light-up functions. A
            // panel without a limit takes any number.
            if (!first || !shown || (shown->HasLimit() && shown->Limit() < int((functions * DisplayFunctions).Count())))
                RaiseEnergyValidation(QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder",
                                                        "The module \"%s\" cannot show energy counters."),
                                      {module->FullCaption()});
        }
        // The action is looked up for the first channel because that is the channel ApplyLightUp
        // links.
        if (!(functions * LightUpFunctions).IsEmpty()
            && (!first || !dynamic_cast<IAmbientLighting*>(module) || !EnergyMapAction(LightUpColourMap, *first)))
            RaiseEnergyValidation(QT_TRANSLATE_NOOP("Quorix.EnergyMonitoring.Builder",
                                                    "The module \"%s\" cannot light up in the energy colours."),
                                  {module->FullCaption()});
    }
}

void TEnergyMonitoringBuilder::ApplyCounters()
{
    // Roles are handed out afresh on each run. Without the reset, takeRole would find the roles of
    // the previous run taken and skip the counters.
    FInjectingChannel = FMinInjectingChannel = FConsumptionChannel = FMaxConsumptionChannel = FProductionChannel =
        nullptr;
    for (int i = 0; i < FCounters.Count(); ++i) {
        const TEnergyCounterSelection& counter = *FCounters.GetItem(i);
        TChannel& channel = *counter.Channel();
        channel.Actions().ClearOwnActions();
        TEnergyCounterSettings& settings = GetInterface<IEnergyCounterSettings>(&channel).GetEnergyCounterSettings();
        // The factor and pulses of this row go into the settings before takeRole asks them to
        // round a power; keep that order.
        const TEnergyCounterTableValue pulses = counter.GetCounterTableValue();
        settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
        settings.SetFactor(pulses.Factor);
        settings.SetPulses(pulses.Pulses);
        TEnergyCounterAlarm& alarm = GetInterface<IEnergyCounterAlarm>(&channel).GetEnergyCounterAlarm();
        // Switched on for every counter, also for one that takes no role and so keeps its caption
        // and alarm values.
        alarm.SetEnabled(true);

        // The first free role of the counter's type; a further counter keeps none. The role's caption
        // is written into the module, so it stays English.
        const auto takeRole = [&](TChannel*& role, const char* caption, uint32_t watts) {
            // Returning false lets the || in the switch go on to the next role of the type.
            if (role)
                return false;
            role = &channel;
            channel.SetCaption(QString::fromUtf8(caption));
            // On and off get the same value, so the alarm has one threshold.
            alarm.SetOnValue(settings.RoundPower(watts));
            alarm.SetOffValue(settings.RoundPower(watts));
            return true;
        };
        // The order of the list decides the roles. With a maximum of 5000 and three consumption
        // counters, the first becomes FConsumptionChannel with a threshold of 1 W, the second
        // FMaxConsumptionChannel with 5000 W before rounding, and the third takes none.
        switch (counter.CounterType()) {
        case ectInjection:
            takeRole(FInjectingChannel, "Injection", AnyPowerWatts)
                || takeRole(FMinInjectingChannel, "Min. injection", FMinInjection);
            break;
        case ectConsumption:
            takeRole(FConsumptionChannel, "Consumption", AnyPowerWatts)
                || takeRole(FMaxConsumptionChannel, "Max. consumption", GetMaxConsumption());
            break;
        case ectProduction: takeRole(FProductionChannel, "Solar production", AnyPowerWatts); break;
        }

        // The interval belongs to the module, so two counters on one module set and send the same
        // value twice. It goes out as a packet here, unlike the settings above, which are only
        // changed in the model.
        TModule& module = channel.Parent();
        GetInterface<IAutoSendInterval>(&module).SetAutoSendInterval(CounterAutoSendInterval);
        module.Send(*Tx_ModuleAutoSendInterval(module));
    }
}

void TEnergyMonitoringBuilder::ApplyConsumers()
{
    for (int i = 0; i < FConsumers.Count(); ++i) {
        const TEnergyConsumerSelection& consumer = *FConsumers.GetItem(i);
        TChannel& channel = *consumer.Channel();
        // Clears the relay's own actions first, so that applying again does not pile up links and
        // a changed level leaves no old one behind.
        channel.Actions().ClearOwnActions();
        TChannel* initiator = nullptr;
        switch (consumer.Level()) {
        case calUntilMaxConsumption: initiator = FMaxConsumptionChannel; break;
        case calInjecting: initiator = FInjectingChannel; break;
        case calMinInjection: initiator = FMinInjectingChannel; break;
        case calAlways: break;
        }
        // Null only at calAlways: for the other levels CheckRequirements has made sure that enough
        // counters exist, and ApplyCounters has filled the role.
        if (initiator)
            channel.Actions().Add(initiator, EnergyMapAction(ConsumerFollowsCounterMap, channel)->Number());
        // A relay bound to the maximum must act opposite to its alarm, and one at calAlways has no
        // initiator to switch it, so both are inverted. The setting is written in both cases, so a
        // relay moved from calAlways to calInjecting loses its inversion.
        const bool consuming = consumer.Level() == calUntilMaxConsumption || consumer.Level() == calAlways;
        GetInterface<IInverted>(&channel).SetInverted(consuming);
    }
}

void TEnergyMonitoringBuilder::ApplyDisplays()
{
    // Every display function runs the step, also a panel that shows only the production: the checks
    // accept such a panel, and without this it would keep the counters it showed before.
    for (int i = 0; i < FFunctions.Count(); ++i) {
        const TEnergyFunctionSelection& selection = *FFunctions.GetItem(i);
        const TEnergyFunctions functions = selection.Functions();
        if ((functions * DisplayFunctions).IsEmpty())
            continue;
        TModule& module = *selection.Module();
        TEnergyCounters& shown = GetInterface<IEnergyCounters>(&module).GetEnergyCounters();
        // The limit was checked against the new entries alone, so the old ones have to go first.
        shown.Clear();
        FirstChannel(module)->Actions().ClearOwnActions();
        // The entries are added in the fixed order consumption, injection, production, whatever
        // order the user chose them in. CheckRequirements guarantees the role channel behind each
        // chosen function.
        if (functions.Contains(efShowConsumption))
            shown.Add(FConsumptionChannel);
        if (functions.Contains(efShowInjection))
            shown.Add(FInjectingChannel);
        if (functions.Contains(efShowProduction))
            shown.Add(FProductionChannel);
    }
}

void TEnergyMonitoringBuilder::ApplyLightUp()
{
    // Copies the role pointers as ApplyCounters left them. An initiator may be null here, but only
    // in a row whose function no panel uses, since CheckRequirements refuses a used function
    // without its counters. The order of the rows is the order in which links are added.
    const struct
    {
        TEnergyFunction Function;
        TChannel* Initiator;
        // Written as parameter 1 of the link.
        uint8_t Colour;
    } lightUps[] = {
        {efLightUpOverConsumption, FMaxConsumptionChannel, 90},
        {efLightUpConsumption, FConsumptionChannel, 60},
        {efLightUpInjection, FInjectingChannel, 38},
        {efLightUpOverInjection, FMinInjectingChannel, 76},
    };
    for (int i = 0; i < FFunctions.Count(); ++i) {
        const TEnergyFunctionSelection& selection = *FFunctions.GetItem(i);
        const TEnergyFunctions functions = selection.Functions();
        if ((functions * LightUpFunctions).IsEmpty())
            continue;
        TModule& module = *selection.Module();
        // A reference into the module's model, so the assignments below change the module itself.
        TColorEdgeOption& ambient = GetInterface<IAmbientLighting>(&module).GetAmbientLightingParams();
        ambient.TopEdgePaletteIndex = ambient.RightEdgePaletteIndex = ambient.BottomEdgePaletteIndex =
            ambient.LeftEdgePaletteIndex = LightUpAmbientEntry;
        TChannel& first = *FirstChannel(module);
        first.Actions().ClearOwnActions();
        // One action number serves all links of the panel; they differ in initiator and colour.
        // CheckTargets has already found this action, so the lookup does not give null.
        const int32_t number = EnergyMapAction(LightUpColourMap, first)->Number();
        for (const auto& lightUp : lightUps)
            if (functions.Contains(lightUp.Function))
                if (TChannelAction* link = first.Actions().Add(lightUp.Initiator, number)) {
                    // A panel with efLightUpConsumption and efLightUpInjection gets two links:
                    // from FConsumptionChannel with colour 60, then from FInjectingChannel with
                    // colour 38. When Add returns no link, that colour is left out and the loop
                    // goes on.
                    link->SetParameter(0, LightUpAllEdges);
                    link->SetParameter(1, lightUp.Colour);
                }
    }
}

} // namespace Quorix
