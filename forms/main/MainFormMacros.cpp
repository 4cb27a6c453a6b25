// Action macros: many links at once ("All on", "All off", blinds, status monitoring) through the
// macro wizard.
#include "forms/main/MainForm.h"

#include "forms/actions/MultipleActionsDialog.h"
#include "forms/models/ModuleTreeModel.h"

#include "app/QxApp/ActionMacros.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionMacro.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QTreeView>

#include <algorithm>

namespace Quorix {

namespace {

// The ids are keys into the loader's action maps. Blinds have two maps for each direction, one for
// the modules that ApplyBlindsMacro treats as old.
enum : int32_t {
    AllOnMap = 101,
    AllOffMap = 102,
    OldBlindsUpMap = 107,
    BlindsUpMap = 109,
    OldBlindsDownMap = 111,
    BlindsDownMap = 113,
    MonitoringMap = 135,
};

// Gives null when no loader is set or it lacks the id; ContainsKey is asked first so that Items is
// not called for a missing key.
const TQuorixActionMap* MapById(int32_t id)
{
    return ActionsLoader && ActionsLoader->ActionMaps().ContainsKey(id) ? ActionsLoader->ActionMaps().Items(id)
                                                                          : nullptr;
}

// An unknown map yields an empty list, so the macro then offers no channels.
TChannelArray MapChannels(const TQuorix& installation, int32_t mapId)
{
    const TQuorixActionMap* map = MapById(mapId);
    return map ? GetInitiatorChannelsForActionMap(installation, map) : TChannelArray();
}

// The first list is taken by value, so appending leaves the caller's list alone. Duplicates are
// kept.
TChannelArray Joined(TChannelArray first, const TChannelArray& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Keeps the order of the selection: with B, A, D selected and A, B, C eligible the result is B, A.
TChannelArray SelectedAmong(const std::vector<TChannel*>& selected, const TChannelArray& eligible)
{
    TChannelArray result;
    for (TChannel* channel : selected)
        if (std::find(eligible.begin(), eligible.end(), channel) != eligible.end())
            result.push_back(channel);
    return result;
}

// Puts the feedback of every channel that offers it in monitoring mode.
void SetMonitoring(const TChannelArray& channels)
{
    // Collects each module once, so that three channels on one module lead to one Serialize, after
    // all their modes are set.
    std::vector<TModule*> touched;
    for (TChannel* channel : channels)
        if (auto* feedback = dynamic_cast<IButtonFeedback*>(channel)) {
            feedback->SetFeedbackMode(TFeedbackMode::pfMonitoring);
            if (std::find(touched.begin(), touched.end(), &channel->Parent()) == touched.end())
                touched.push_back(&channel->Parent());
        }
    for (TModule* module : touched)
        module->Serialize();
}

// The blinds of first-generation modules take the old map, the others the macro's: the macro is
// applied once for each.
void ApplyBlindsMacro(TQuorix& installation, const TQuorixActionMacro& macro, int32_t oldMapId)
{
    // The parent module's class decides: of five blinds, two of them on a TKMBL, two go to the old
    // list and three to the new.
    TChannelArray oldBlinds;
    TChannelArray newBlinds;
    for (TChannel* subject : macro.SelectedSubjects())
        (dynamic_cast<TKMBL*>(&subject->Parent()) ? oldBlinds : newBlinds).push_back(subject);
    // Copies the whole macro, so initiators and parameters stay the same in both halves; just the
    // map and the subjects differ.
    TQuorixActionMacro older = macro;
    older.SetActionMap(MapById(oldMapId));
    older.SetSelectedSubjects(oldBlinds);
    TQuorixActionMacro newer = macro;
    newer.SetSelectedSubjects(newBlinds);
    ApplyActionMacro(installation, older);
    ApplyActionMacro(installation, newer);
}

} // namespace

// The id is captured by value, as the loop variable is gone by the time a command runs.
void TMainForm::BindMacroCommands()
{
    using C = TCommandId;
    for (C id : {C::actMacroWizard, C::actMacroAllOn, C::actMacroAllOff, C::actMacroBlindsUp, C::actMacroBlindsDown,
                 C::actMacroMonitoring, C::actMacroAllOffAndMonitoring})
        BindCommand(id, [this, id] { RunMacroCommand(id); });
}

// The macro goes in as a proposal, if prepared, and comes back with the user's choices. On cancel
// it returns false and leaves the macro as it was.
bool TMainForm::RunMacroWizard(TQuorixActionMacro& macro, bool prepared)
{
    TMultipleActionsDialog wizard(*FProject, FSettings, this, FResources);
    if (prepared)
        wizard.SetMacro(macro);
    if (ExecDialog(wizard) != QDialog::Accepted)
        return false;
    macro.SetSelectedInitiators(wizard.GetInitiators());
    macro.SetSelectedSubjects(wizard.GetSubjects());
    macro.SetActionMap(wizard.ActionMap());
    const std::vector<uint8_t> values = wizard.GetParameterValues();
    // Stops at the shorter list: with three parameters and two values, the first two are set.
    for (int i = 0; i < wizard.GetParameters().Count() && i < int(values.size()); ++i) {
        macro.SetParameter(i, wizard.GetParameters().Items(i));
        macro.SetParameterValue(i, values[std::size_t(i)]);
    }
    return true;
}

// Works in three steps: prepare a proposal for the command, let the user adjust it in the wizard,
// then create the links. Cancelling returns before anything in the project is changed.
void TMainForm::RunMacroCommand(TCommandId id)
{
    using C = TCommandId;
    TProject& project = *FProject;
    const TChannelArray selected(FSelection.Channels.begin(), FSelection.Channels.end());
    TQuorixActionMacro macro;
    // The subjects of the map that the macro offers, the usual ones ticked.
    const auto offerSubjects = [&macro](const TChannelArray& eligible) {
        macro.SetEligibleSubjects(eligible);
        macro.SetSelectedSubjects(FilterMacroChannels(eligible));
    };
    // The titles are marked for translation where they are written and translated here, when the
    // command runs.
    const auto prepare = [&](const char* title, int32_t mapId) {
        macro.SetTitle(Tr("QxMain", title));
        macro.SetActionMap(MapById(mapId));
    };
    switch (id) {
    case C::actMacroAllOn:
        prepare(QT_TRANSLATE_NOOP("QxMain", "All on"), AllOnMap);
        macro.SetSelectedInitiators(selected);
        offerSubjects(MapChannels(project, AllOnMap));
        break;
    case C::actMacroAllOff:
        prepare(QT_TRANSLATE_NOOP("QxMain", "All off"), AllOffMap);
        macro.SetSelectedInitiators(selected);
        offerSubjects(MapChannels(project, AllOffMap));
        break;
    case C::actMacroBlindsUp:
        prepare(QT_TRANSLATE_NOOP("QxMain", "All blinds up"), BlindsUpMap);
        macro.SetSelectedInitiators(selected);
        // Channels of both generations are offered in one list; ApplyBlindsMacro separates them
        // again after the wizard.
        offerSubjects(Joined(MapChannels(project, BlindsUpMap), MapChannels(project, OldBlindsUpMap)));
        break;
    case C::actMacroBlindsDown:
        prepare(QT_TRANSLATE_NOOP("QxMain", "All blinds down"), BlindsDownMap);
        macro.SetSelectedInitiators(selected);
        offerSubjects(Joined(MapChannels(project, BlindsDownMap), MapChannels(project, OldBlindsDownMap)));
        break;
    case C::actMacroMonitoring: {
        prepare(QT_TRANSLATE_NOOP("QxMain", "Status monitoring"), MonitoringMap);
        const TChannelArray eligible = MapChannels(project, MonitoringMap);
        macro.SetEligibleSubjects(eligible);
        // Here the selected channels are the ones to be monitored, so they become subjects, unlike
        // in the macros above.
        macro.SetSelectedSubjects(SelectedAmong(selected, eligible));
        break;
    }
    case C::actMacroAllOffAndMonitoring: {
        prepare(QT_TRANSLATE_NOOP("QxMain", "All off with monitoring"), AllOffMap);
        const TChannelArray initiators = MapChannels(project, MonitoringMap);
        macro.SetEligibleInitiators(initiators);
        macro.SetSelectedInitiators(SelectedAmong(selected, initiators));
        TChannelArray subjects = MapChannels(project, AllOffMap);
        // The subjects must be able to initiate as well, because the monitoring links made
        // afterwards use them as initiators.
        std::erase_if(subjects, [](const TChannel* c) { return !c->IsType(TActionType::atInitiator); });
        offerSubjects(subjects);
        break;
    }
    // The plain wizard has nothing to propose and opens empty.
    default:
        break;
    }
    if (!RunMacroWizard(macro, id != C::actMacroWizard))
        return;
    switch (id) {
    case C::actMacroBlindsUp:
        ApplyBlindsMacro(project, macro, OldBlindsUpMap);
        break;
    case C::actMacroBlindsDown:
        ApplyBlindsMacro(project, macro, OldBlindsDownMap);
        break;
    case C::actMacroMonitoring:
        ApplyActionMacro(project, macro);
        SetMonitoring(macro.SelectedSubjects());
        break;
    case C::actMacroAllOffAndMonitoring: {
        // The monitored channels report back to the initiators: the same pairs the other way round.
        TQuorixActionMacro monitoring;
        monitoring.SetActionMap(MapById(MonitoringMap));
        // With button A switching off outputs 1 and 2, the first macro links A to 1 and 2, and
        // this one links 1 and 2 back to A.
        monitoring.SetSelectedInitiators(macro.SelectedSubjects());
        monitoring.SetSelectedSubjects(macro.SelectedInitiators());
        ApplyActionMacro(project, macro);
        ApplyActionMacro(project, monitoring);
        SetMonitoring(monitoring.SelectedSubjects());
        break;
    }
    default:
        ApplyActionMacro(project, macro);
        break;
    }
    // Refreshed once, after all links and feedback modes are in place.
    FTreeModel->Refresh();
    ActionsChanged();
}

} // namespace Quorix
