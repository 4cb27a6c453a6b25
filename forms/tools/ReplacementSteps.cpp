#include "forms/tools/ReplacementSteps.h"

#include "forms/tools/ReplacementRules.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/CapParameters.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ReferringModules.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {
constexpr int FirstEdgeLitUpgradeBuild = 0x2310;
constexpr int LastOldEdgeLitBuild = 0x2437;
constexpr char ReplaceTag[] = "Replace";

// The part of the source's image that the target's image has room for.
void CopyCommonImage(const TModule& source, TModule& target)
{
    const int size = std::min(source.Memory().Size(), target.Memory().Size());
    if (source.Memory().Size() != target.Memory().Size())
        target.LogWrite(ReplaceTag, QStringLiteral("Images differ in size (%d and %d bytes): %d bytes copied"),
                        {source.Memory().Size(), target.Memory().Size(), size});
    if (size > 0)
        target.Memory().WriteArray(0, source.Memory().ReadArray(0, size));
    target.Deserialize();
}

// The replacement's channel with the channel's number (among channels that share a number, the
// one at the same place among them); logged when there is none.
TChannel* Counterpart(const TChannel& channel, TModule& replacement)
{
    int rank = 0;
    for (const TChannel* other : channel.Parent().Channels()) {
        if (other == &channel)
            break;
        rank += other->ChannelIdx() == channel.ChannelIdx() ? 1 : 0;
    }
    TChannel* target = nullptr;
    for (TChannel* candidate : replacement.Channels())
        if (candidate->ChannelIdx() == channel.ChannelIdx() && rank-- == 0) {
            target = candidate;
            break;
        }
    if (!target)
        replacement.LogWrite(ReplaceTag, QStringLiteral("Channel %d does not exist: its links and references are dropped"),
                             {channel.ChannelIdx()});
    return target;
}

// Every link of each defective channel, last first, moves to the replacement's channel with the
// same number, as initiator or as subject; with records, so do the stored records that made no
// link.
void MoveLinks(TModule& defective, TModule& replacement, bool records)
{
    replacement.ClearActions();
    for (TChannel* channel : defective.Channels()) {
        TChannel* target = Counterpart(*channel, replacement);
        if (!target)
            continue;
        const std::vector<TChannelAction*> links(channel->Actions().begin(), channel->Actions().end());
        for (auto link = links.rbegin(); link != links.rend(); ++link) {
            try {
                if ((*link)->Initiator() == channel)
                    (*link)->SetInitiator(target);
                else
                    (*link)->SetSubject(target);
            } catch (const Exception& e) {
                replacement.LogWrite(ReplaceTag, QStringLiteral("A link of channel %d was not moved: %s"),
                                     {channel->ChannelIdx(), e.Message()});
            }
        }
        if (records)
            for (const TUnresolvedAction& record : channel->Actions().Unresolved())
                target->Actions().AddUnresolved(record);
    }
}

// Each link of the source's channels is made anew for the target's channel at the same list
// position, and so is each stored record that made no link; a link between two channels of the
// source links the two copies.
void CopyLinks(TModule& source, TModule& target)
{
    const TChannels& from = source.Channels();
    const TChannels& to = target.Channels();
    const auto copyOf = [&](TChannel* channel) -> TChannel* {
        if (!channel || &channel->Parent() != &source)
            return channel;
        const int position = from.IndexOf(channel);
        return position < to.Count() ? to.Item(position) : nullptr;
    };
    for (int i = 0; i < from.Count() && i < to.Count(); ++i) {
        TChannel* channel = from.Item(i);
        TChannel* copy = to.Item(i);
        for (const TUnresolvedAction& record : channel->Actions().Unresolved())
            copy->Actions().AddUnresolved(record);
        const std::vector<TChannelAction*> links(channel->Actions().begin(), channel->Actions().end());
        for (const TChannelAction* link : links) {
            const bool started = link->Initiator() == channel;
            // A link inside the source is copied once, from its subject's side.
            if (started && &link->Subject().Parent() == &source)
                continue;
            TChannel* subject = started ? &link->Subject() : copy;
            TChannel* initiator = started ? copy : copyOf(link->Initiator());
            if (!initiator)
                continue;
            try {
                if (TChannelAction* added = subject->Actions().Add(initiator, link->Id()))
                    added->SetParameters(link->Parameters());
            } catch (const Exception& e) {
                target.LogWrite(ReplaceTag, QStringLiteral("A link of channel %d was not copied: %s"),
                                {channel->ChannelIdx(), e.Message()});
            }
        }
    }
}

// The other modules' remote sensors and energy counters that show a defective channel show the
// replacement's channel instead.
void MoveReferences(TQuorix& installation, TModule& defective, TModule& replacement)
{
    const auto belongs = [&defective](const TChannel* channel) { return channel && &channel->Parent() == &defective; };
    const auto moveSensors = [&](TRemoteSensors& sensors) {
        for (int i = sensors.Count() - 1; i >= 0; --i)
            if (belongs(sensors.Item(i)->Sensor)) {
                if (TChannel* target = Counterpart(*sensors.Item(i)->Sensor, replacement))
                    sensors.Item(i)->Sensor = target;
                else
                    sensors.Delete(i);
            }
    };
    for (TModule* module : installation.Modules()) {
        if (auto* remote = dynamic_cast<IRemoteSensors*>(module))
            moveSensors(remote->GetRemoteSensors());
        if (auto* analog = dynamic_cast<IRemoteAnalogSensors*>(module))
            moveSensors(analog->GetRemoteAnalogSensors());
        if (auto* counters = dynamic_cast<IEnergyCounters*>(module)) {
            TEnergyCounters& list = counters->GetEnergyCounters();
            for (int i = list.Count() - 1; i >= 0; --i) {
                if (!belongs(list.Item(i)))
                    continue;
                TChannel* target = Counterpart(*list.Item(i), replacement);
                list.Delete(i);
                if (target)
                    list.Insert(i, target);
            }
        }
    }
}

void ApplyTouchDefaults(TModule& replacement)
{
    if (auto* touch = dynamic_cast<ICapParameters*>(&replacement)) {
        TCapParameters parameters = touch->GetCapParameters();
        TCapParameterProvider::Provide(replacement, replacement.TypeId(), TTouchSensitivity::tsNormal, parameters);
        touch->SetCapParameters(parameters);
        replacement.Serialize();
    }
    if (auto* touch = dynamic_cast<IAdvancedCapParameters*>(&replacement)) {
        touch->SetCapParameters(
            TAdvancedCapParameterProvider::Provide(replacement, replacement.TypeId(), TTouchSensitivity::tsNormal));
        replacement.Serialize();
    }
}

void ConvertNames(TModule& defective, TModule& replacement)
{
    replacement.SetCaption(defective.Caption());
    if (replacement.Channels().Count() > 0)
        replacement.Channels().Item(0)->SetCaption(defective.Caption());
    const TChannels& from = defective.Channels();
    const TChannels& to = replacement.Channels();
    if (replacement.TypeId() == TModuleType::KMQ29_20) {
        auto* oldModule = dynamic_cast<TKMQ76*>(&defective);
        auto* newModule = dynamic_cast<TKMQ76_V2*>(&replacement);
        if (oldModule && newModule)
            newModule->SetLedFeedback(oldModule->LedFeedback());
        for (int i = 0; i < from.Count() && i < to.Count(); ++i) {
            auto* oldBlind = dynamic_cast<TBlind_V2*>(from.Item(i));
            auto* newBlind = dynamic_cast<TBlind_V2*>(to.Item(i));
            if (!oldBlind || !newBlind)
                continue;
            newBlind->SetCaption(oldBlind->GetCaption());
            newBlind->SetTimeout(oldBlind->Timeout());
            newBlind->SetUnwindDelay(oldBlind->UnwindDelay());
            newBlind->SetCollapseDelay(oldBlind->CollapseDelay());
            newBlind->SetSlatsRotateTime(oldBlind->SlatsRotateTime());
        }
        return;
    }
    for (int i = 0; i < from.Count() && i + 1 < to.Count(); ++i) {
        TChannel* relay = from.Item(i);
        if (relay->GetChannelType() != TChannelType::chRelay)
            continue;
        TChannel* target = to.Item(i + 1);
        target->SetCaption(relay->GetCaption());
        auto* oldInverted = dynamic_cast<IInverted*>(relay);
        auto* newInverted = dynamic_cast<IInverted*>(target);
        if (oldInverted && newInverted)
            newInverted->SetInverted(oldInverted->GetInverted());
    }
}

// Every link whose subject is a replacement channel takes the number of its action for the new
// type, and the parameter that names the channel; a link whose action the new type lacks goes.
void ConvertActionNumbers(TModule& defective, TModule& replacement, const TQuorixActionsLoader* catalogue)
{
    const int channelParameter = replacement.TypeId() == TModuleType::KMQ29_20 ? 2 : 3;
    for (TChannel* channel : replacement.Channels()) {
        const std::vector<TChannelAction*> links(channel->Actions().begin(), channel->Actions().end());
        for (TChannelAction* link : links) {
            if (&link->Subject() != channel)
                continue;
            const int oldNumber = link->Id();
            const std::unique_ptr<TQuorixAction> action = GetModuleActionById(catalogue, &defective, oldNumber);
            const int newNumber =
                action && action->ActionMap() ? GetActionNumberByMapId(catalogue, &replacement, action->ActionMap()->Id())
                                              : -1;
            if (newNumber < 0) {
                replacement.LogWrite(ReplaceTag,
                                     QStringLiteral("Action %d of channel %d has no counterpart: the link was removed"),
                                     {oldNumber, channel->ChannelIdx()});
                link->Delete();
                continue;
            }
            link->SetId(newNumber);
            link->SetParameter(channelParameter, uint8_t(channel->ChannelIdx()));
        }
    }
}
} // namespace

void TakeOverModule(TQuorix& installation, TModule& defective, TModule& replacement)
{
    if (IsEdgeLitUpgrade(defective.TypeId(), replacement.TypeId())) {
        defective.SetBuild(FirstEdgeLitUpgradeBuild);
        defective.Serialize();
    }
    if (defective.TypeId() == TModuleType::KMQ51 &&
        (defective.Build() > LastOldEdgeLitBuild) != (replacement.Build() > LastOldEdgeLitBuild)) {
        defective.SetBuild(replacement.Build());
        defective.Serialize();
    }
    CopyCommonImage(defective, replacement);
    // The replacement's table came with the image; the links left with the defective module go
    // with it.
    ChangeLinks({&defective, &replacement}, [&] {
        MoveLinks(defective, replacement, true);
        defective.ClearActions();
    });
    MoveReferences(installation, defective, replacement);
    ApplyTouchDefaults(replacement);
}

void ConvertModule(TQuorix& installation, TModule& defective, TModule& replacement,
                   const TQuorixActionsLoader* catalogue)
{
    ConvertNames(defective, replacement);
    // Stored records are in the old type's numbering: they stay behind, and the user is told.
    std::size_t records = 0;
    for (const TChannel* channel : defective.Channels())
        records += channel->Actions().Unresolved().size();
    if (records > 0)
        replacement.LogWrite(ReplaceTag,
                             QStringLiteral("%d stored actions of initiators outside the project were not carried "
                                            "over: set them again on the new module."),
                             {int(records)});
    ChangeLinks({&defective, &replacement}, [&] {
        MoveLinks(defective, replacement, false);
        ConvertActionNumbers(defective, replacement, catalogue);
        defective.ClearActions();
    });
    // The sensors and counters shown elsewhere follow as in any replacement.
    MoveReferences(installation, defective, replacement);
    replacement.Serialize();
}

void CopyModule(TModule& source, TModule& target)
{
    CopyCommonImage(source, target);
    ChangeLinks({&target}, [&] {
        target.ClearActions();
        CopyLinks(source, target);
    });
    // The copied image holds the source's table, whose links inside the source name the source.
    target.Serialize();
}

} // namespace Quorix
