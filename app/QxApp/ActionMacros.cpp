/*
 * Makes many action links at once, either from one macro or by copying the links of a channel to
 * other channels. Both ways describe the work as macros, which AddMacroLinks turns into links on
 * the subjects while it gathers the modules concerned. FinishMacroLinks must come last: it removes
 * repeats and then serialises those modules. The remaining functions list channels by visibility,
 * type and supported action map.
 */
#include "app/QxApp/ActionMacros.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Parameter.h"
#include "Quorix/Core/ActionLinks/ActionMacro.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Quorix {

namespace {

// The value of the first macro parameter with the id, if any.
bool MacroParameterValue(const TQuorixActionMacro& macro, int32_t id, uint8_t& value)
{
    // The position of a parameter is also the index of its value in the macro. Empty entries are
    // passed over, and value stays untouched when the id is not found.
    const TParameters& parameters = macro.Parameters();
    for (std::size_t j = 0; j < parameters.size(); ++j)
        if (parameters[j] && parameters[j]->Id() == id) {
            value = macro.GetParameterValue(int(j));
            return true;
        }
    return false;
}

// Makes the macro's links and remembers, once each, the modules of the subjects that got one.
void AddMacroLinks(const TQuorixActionMacro& macro, std::vector<TModule*>& touched)
{
    for (TChannel* subject : macro.SelectedSubjects()) {
        // A subject whose catalogue lacks the map takes nothing.
        const TQuorixAction* action = GetChannelActionByMap(ActionsLoader, macro.ActionMap(), *subject);
        if (!action)
            continue;
        for (TChannel* initiator : macro.SelectedInitiators()) {
            // A channel is not linked to itself. The subject's list is asked again before each
            // link because earlier passes of this loop may have added to it.
            if (initiator == subject || !subject->Actions().CanAdd(initiator, action->Number()))
                continue;
            TChannelAction* link = subject->Actions().Add(initiator, action->Number());
            if (!link)
                continue;
            // A link holds four parameter bytes, so later parameters of the action are left out.
            // Values are matched by id because the same parameter may sit at another position in
            // this subject's action; one that the macro lacks is left as Add made it.
            for (int k = 0; k < action->Parameters().Count() && k < 4; ++k) {
                uint8_t value = 0;
                if (MacroParameterValue(macro, action->Parameters().Items(k)->Id(), value))
                    link->SetParameter(k, value);
            }
            TModule* module = &subject->Parent();
            // The search keeps a module with several changed channels from being serialised more
            // than once.
            if (std::find(touched.begin(), touched.end(), module) == touched.end())
                touched.push_back(module);
        }
    }
}

// Repeated links go, and the touched modules turn their links into their memory images for the
// next write.
void FinishMacroLinks(TQuorix& installation, const std::vector<TModule*>& touched)
{
    // Repeats must go before the modules are serialised, or the memory images would still hold
    // them.
    ClearDuplicateActions(installation);
    for (TModule* module : touched)
        module->Serialize();
}

} // namespace

TChannelArray GetAllChannels(const TQuorix& installation)
{
    TChannelArray channels;
    for (TModule* module : installation.Modules())
        for (TChannel* channel : module->Channels())
            channels.push_back(channel);
    return channels;
}

TChannelArray GetInitiatorChannelsForActionMap(const TQuorix& installation, const TQuorixActionMap* map)
{
    TChannelArray channels;
    for (TChannel* channel : GetAllChannels(installation))
        if (channel->Visible() && channel->IsType(TActionType::atSubject) &&
            ChannelSupportsActionMap(ActionsLoader, map, *channel))
            channels.push_back(channel);
    return channels;
}

TChannelArray FilterMacroChannels(const TChannelArray& channels)
{
    TChannelArray result;
    for (TChannel* channel : channels) {
        if (!channel->Visible() || channel->Options().Contains(TChannelOption::coVirtual) ||
            channel->GetChannelType() == TChannelType::chOpenCollector)
            continue;
        if (const auto* dali = dynamic_cast<const TDaliChannel*>(channel))
            if (dali->DaliType() != TDaliType::dtBroadcast)
                continue;
        result.push_back(channel);
    }
    return result;
}

void ClearDuplicateActions(TQuorix& installation)
{
    for (TChannel* channel : GetAllChannels(installation))
        channel->Actions().ClearDuplicates();
}

void CopyChannelActions(TQuorix& installation, TChannel& source, const TChannelArray& targets)
{
    const std::vector<TChannelAction*> links(source.Actions().begin(), source.Actions().end());
    const QString question = Tr("QxApp", "Are you sure you want to copy %d action(s) to the channel(s)?");
    if (AskConfirmation(Format(question, {int(links.size())}), false) != TModalResult::mrYes)
        return;

    // All macros are prepared before the first link is made, so if ChannelAction raises for some
    // source link, no link has been added yet.
    std::vector<std::unique_ptr<TQuorixActionMacro>> macros;
    int failures = 0;
    for (const TChannelAction* link : links) {
        const TQuorixAction& action = ChannelAction(ActionsLoader, link->Subject(), link->Id());
        for (TChannel* target : targets) {
            // For a link from A to B, copying A to C gives a link from C to B, while copying B to
            // C gives one from A to C.
            const bool sourceInitiates = link->Initiator() == &source;
            TChannel* initiator = sourceInitiates ? target : link->Initiator();
            TChannel* subject = sourceInitiates ? &link->Subject() : target;
            if (!initiator || !initiator->IsType(TActionType::atInitiator) ||
                !ChannelSupportsActionMap(ActionsLoader, action.ActionMap(), *subject)) {
                // Counted for each pair of link and target, so one unsuitable target does not stop
                // the others. The count only decides whether the message appears at the end.
                ++failures;
                continue;
            }
            auto macro = std::make_unique<TQuorixActionMacro>();
            macro->SetActionMap(action.ActionMap());
            for (int i = 0; i < action.Parameters().Count(); ++i) {
                macro->SetParameter(i, action.Parameters().Items(i));
                // Only the first four positions exist in the link; a macro parameter beyond them
                // gets 0.
                macro->SetParameterValue(i, i < 4 ? link->GetParameter(i) : 0);
            }
            // One subject and one initiator per macro, so each macro yields at most one link.
            macro->SetEligibleSubjects({subject});
            macro->SetSelectedSubjects({subject});
            macro->SetEligibleInitiators({initiator});
            macro->SetSelectedInitiators({initiator});
            macros.push_back(std::move(macro));
        }
    }
    // As ApplyActionMacro for each, with every touched module serialised once at the end.
    std::vector<TModule*> touched;
    for (const auto& macro : macros)
        AddMacroLinks(*macro, touched);
    FinishMacroLinks(installation, touched);
    if (failures > 0)
        ShowInformation(Tr("QxApp", "Not all actions could be copied (target channel(s) not compatible with some "
                                    "actions). Try copying the actions in the other direction (if you selected "
                                    "initiator, select subject and copy from there, or vice versa)."));
}

void ApplyActionMacro(TQuorix& installation, const TQuorixActionMacro& macro)
{
    // The list starts empty for each call, so only modules in which this macro made a link are
    // serialised.
    std::vector<TModule*> touched;
    AddMacroLinks(macro, touched);
    FinishMacroLinks(installation, touched);
}

} // namespace Quorix
