/*
 * Copies what pictures and status icons depend on out of the model into plain records, then hands
 * these to the functions that choose. For a picture, the overload taking the image state decides
 * the index; for status icons, the record goes through ModuleStatusIcons or ChannelStatusIcons and
 * the result is appended to the caller's list. Optional features are found by asking the object
 * for an interface, so an object that does not offer one leaves the matching field at its default.
 */
#include "app/QxMod/TreeIcons.h"

#include "app/QxMod/TreeNodeData.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Core/Programs/ProgramStepGroup.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/TestMode.h"

#include <algorithm>

namespace Quorix {

namespace {

// The main address that ChannelStatusStateOf takes as none; channels of such a module end up
// without status icons.
constexpr uint8_t TreeIconsNoMainAddress = 0xFF;

// The interface the object offers, or null. The capability getters are not const, but pictures
// only read them.
template <typename I, typename T>
I* Offered(const T& object)
{
    // The cast tests the object's real type, so T must be polymorphic, but it need not itself
    // derive from I. The result points into the object and is valid only as long as the object
    // lives.
    return dynamic_cast<I*>(const_cast<T*>(&object));
}

TProgramsStatus ProgramsStatusOf(const TProgramCollection& programs)
{
    const TProgramStepGroup& group = programs.ProgramStepGroup();
    TProgramsStatus status;
    status.ActiveProgram = programs.ActiveProgram();
    status.HasSunriseSteps = group.HasSunriseSteps();
    status.HasSunsetSteps = group.HasSunsetSteps();
    status.HasAlarm1Steps = group.HasAlarm1Steps();
    status.HasAlarm2Steps = group.HasAlarm2Steps();
    // Filled by position: sunrise, sunset, alarm 1, alarm 2. The collection counts its alarms from
    // 0, so GetAlarm(0) is Alarm1.
    status.Switches = {programs.SolarCalendar().Sunrise(), programs.SolarCalendar().Sunset(),
                       programs.GetAlarm(0).Enabled(), programs.GetAlarm(1).Enabled()};
    return status;
}

} // namespace

TModuleImageState ModuleImageStateOf(const TModule& module)
{
    TModuleImageState state;
    state.TypeId = module.TypeId();
    state.IsVirtual = module.IsVirtual();
    // A module without a Quorix object counts as offline; the null test has to come before the
    // pointer is followed.
    state.Online = module.Quorix() && module.Quorix()->Online();
    state.InBootloader = module.IsInBootloader();
    state.Detected = module.Detected();
    state.WriteProtected = module.WriteProtected();
    return state;
}

TChannelImageState ChannelImageStateOf(const TChannel& channel)
{
    TChannelImageState state;
    state.ChannelType = channel.GetChannelType();
    state.ChannelIdx = channel.ChannelIdx();
    state.OwnImageIndex = channel.ImageIndex();
    if (auto* responseTime = Offered<IResponseTime>(channel))
        state.ResponseTime = responseTime->GetResponseTime();
    // Only a DALI channel fills these fields, and any type other than dtDevice is recorded as a
    // group.
    if (auto* dali = dynamic_cast<const TDaliChannel*>(&channel)) {
        state.DaliKind = dali->DaliType() == TDaliType::dtDevice ? TDaliChannelKind::dckDevice : TDaliChannelKind::dckGroup;
        state.DaliDeviceType = dali->DeviceType();
    }
    state.IsRelayModuleInput = dynamic_cast<const TQ13Input*>(&channel) != nullptr;
    state.Module = ModuleImageStateOf(channel.Parent());
    return state;
}

TModuleStatusState ModuleStatusStateOf(const TModule& module)
{
    TModuleStatusState state;
    state.HasRemark = !module.Remark().isEmpty();
    state.Terminator = module.Terminator();
    state.CanSetTerminator = module.CanSetTerminator();
    const TChannel* hub = module.Channels().GetChannelByType(TChannelType::chHub);
    // A module without a hub channel has no hub actions; the null test guards the call after it.
    state.HubHasActions = hub && hub->Actions().Count() > 0;
    const TTestModes& testModes = module.TestModes();
    // One enabled mode is enough; an empty list gives false.
    state.TestModeEnabled = std::any_of(testModes.begin(), testModes.end(), [](const TTestMode& m) { return m.Enabled; });
    if (auto* programs = Offered<IPrograms>(module)) {
        const TProgramCollection& collection = programs->GetProgramCollection();
        // Without this test a module with programs but no steps would still get an icon, since
        // AddProgramIcons adds one for the active program in every case.
        if (collection.ProgramStepGroup().HasProgramSteps())
            state.Programs = ProgramsStatusOf(collection);
    }
    // The alarm half stays false because ModuleStatusIcons reads only the sun half of this record;
    // for the alarms below it is the other way round.
    if (auto* calendar = Offered<ISolarCalendar>(module))
        state.SolarCalendar = TSunAndAlarmSwitches{calendar->GetSolarCalendar().Sunrise(),
                                                   calendar->GetSolarCalendar().Sunset(), false, false};
    if (auto* alarms = Offered<IAlarms>(module))
        state.Alarms = TSunAndAlarmSwitches{false, false, alarms->GetAlarm1().Enabled(), alarms->GetAlarm2().Enabled()};
    return state;
}

TChannelStatusState ChannelStatusStateOf(const TChannel& channel)
{
    const TModule& module = channel.Parent();
    TChannelStatusState state;
    state.ModuleHasMainAddress = module.MainAddress() != TreeIconsNoMainAddress;
    state.ModuleType = module.TypeId();
    state.ChannelId = channel.Id();
    // The type is tested first, so a channel of another type that offers a sensor mode does not
    // get an analog input icon.
    if (channel.GetChannelType() == TChannelType::chAnalogIn) {
        if (auto* sensorMode = Offered<ISensorMode>(channel))
            state.AnalogInputMode = sensorMode->GetSensorMode();
    }
    state.ActionRole = GetChannelActionRole(channel);
    if (auto* programs = Offered<IPrograms>(module)) {
        const TProgramStepGroup& group = programs->GetProgramCollection().ProgramStepGroup();
        // Set as soon as the module offers programs, even if this channel has no steps.
        state.ModuleHasPrograms = true;
        state.HasProgramSteps = group.ChannelHasProgramSteps(&channel);
        // A step whose action the catalogue does not know is no temperature step: painting a
        // line must not fail.
        try {
            // The lookup runs only for a channel that has steps; otherwise the result is false at
            // once.
            state.HasTemperatureProgramSteps = state.HasProgramSteps && group.ChannelHasTemperatureProgramSteps(&channel);
        } catch (const Exception&) {
            state.HasTemperatureProgramSteps = false;
        }
    }
    if (auto* counter = Offered<IEnergyCounterSettings>(channel))
        state.CountsPulses = counter->GetEnergyCounterSettings().Pulses() != 0;
    return state;
}

TImageIndex GetModuleImageIndex(TImageKind kind, const TModule& module)
{
    // The record's type selects the overload that decides on plain values, so this does not call
    // itself.
    return GetModuleImageIndex(kind, ModuleImageStateOf(module));
}

TImageIndex GetChannelImageIndex(TImageKind kind, const TChannel& channel)
{
    return GetChannelImageIndex(kind, ChannelImageStateOf(channel));
}

TImageIndex GetOptionImageIndex(TImageKind kind, const TProgramStep_V2& step)
{
    return GetOptionImageIndex(kind, step.TimeBase());
}

TImageIndex GetNodeImageIndex(TImageKind kind, const TTreeNodeData& node)
{
    // Tested before the node's kind, so project and other nodes have no state picture either.
    if (kind == TImageKind::ikState)
        return {};
    switch (node.Kind) {
    case TTreeNodeKind::nkProject:
        return {TImageListId::NavigationTree, NavigationProjectImage};
    case TTreeNodeKind::nkModule:
        // A module node without its module gets an empty index, not the picture of other nodes;
        // channel nodes do the same.
        return node.Module ? GetModuleImageIndex(kind, *node.Module) : TImageIndex{};
    case TTreeNodeKind::nkChannel:
        return node.Channel ? GetChannelImageIndex(kind, *node.Channel) : TImageIndex{};
    case TTreeNodeKind::nkOther:
        break;
    }
    return {TImageListId::NavigationTree, NavigationOtherImage};
}

// Appends after what the list already holds; a caller that reuses a list has to clear it first.
void GetModuleStatusIcons(std::vector<int>& list, const TModule& module)
{
    const std::vector<int> icons = ModuleStatusIcons(ModuleStatusStateOf(module));
    list.insert(list.end(), icons.begin(), icons.end());
}

void GetChannelStatusIcons(std::vector<int>& list, const TChannel& channel)
{
    const std::vector<int> icons = ChannelStatusIcons(ChannelStatusStateOf(channel));
    list.insert(list.end(), icons.begin(), icons.end());
}

// Compares addresses, so a link counts only when it refers to this very channel object. One link
// out and one link in give 3, as does a single link with the channel at both ends.
int GetChannelActionRole(const TChannel& channel)
{
    bool initiator = false;
    bool subject = false;
    for (const TChannelAction* action : channel.Actions()) {
        initiator = initiator || action->Initiator() == &channel;
        subject = subject || &action->Subject() == &channel;
    }
    if (initiator && subject)
        return 3;
    if (initiator)
        return 1;
    if (subject)
        return 2;
    // Also reached when there are links but none has this channel at either end.
    return -1;
}

} // namespace Quorix
