#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/ReferringModules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {

// A link of one of the two channels, by meaning, to be made again between the swapped channels.
struct TReplacementAction
{
    TChannel* Initiator;
    TChannel* Subject;
    const TQuorixActionMap* ActionMap;
    TActionParameterBytes Parameters;

    bool operator==(const TReplacementAction& other) const
    {
        return ActionMap == other.ActionMap && Subject == other.Subject && Initiator == other.Initiator;
    }
};

} // namespace

void TChannel::Exchange(TChannel& channel)
{
    if (GetChannelType() != channel.GetChannelType())
        throw Exception(Tr("Quorix.Core", "Exchanging channels with different type not allowed!"));
    const QString caption = GetCaption();
    const QString otherCaption = channel.GetCaption();

    std::vector<TReplacementAction> records;
    for (const TChannel* owner : {static_cast<const TChannel*>(this), static_cast<const TChannel*>(&channel)})
        for (const TChannelAction* link : owner->Actions()) {
            // A link whose initiator has gone cannot be made again.
            if (!link->Initiator())
                continue;
            const TReplacementAction record{link->Initiator(), &link->Subject(),
                                            ChannelAction(ActionsLoader, link->Subject(), link->Id()).ActionMap(),
                                            link->Parameters()};
            if (std::find(records.begin(), records.end(), record) == records.end())
                records.push_back(record);
        }

    const auto swapped = [&](TChannel* c) { return c == this ? &channel : c == &channel ? this : c; };
    std::vector<TRelink> links;
    for (const TReplacementAction& record : records) {
        TChannel* subject = swapped(record.Subject);
        const int32_t number = GetActionNumberByMapId(ActionsLoader, &subject->Parent(), record.ActionMap->Id());
        if (number < 0)
            ChannelAction(ActionsLoader, *subject, number); // raises: the subject's module has no such action
        links.push_back({swapped(record.Initiator), subject, number, record.Parameters});
    }
    // Either every link is made again or both channels keep theirs; the other modules whose
    // tables name the channels as initiators are written anew.
    ChangeLinks({&Parent(), &channel.Parent()}, [&] { TChannelActions::Replace(Actions(), channel.Actions(), links); });

    for (TChannel* c : {this, &channel}) {
        c->SetCaption(c->DefaultCaption());
        c->DoFactoryDefaults();
    }
    SetCaption(otherCaption);
    channel.SetCaption(caption);
}

} // namespace Quorix
