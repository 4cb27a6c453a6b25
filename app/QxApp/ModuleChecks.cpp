/*
 * Answers questions about modules and their push buttons from firmware histories, bus addresses
 * and button modes, and fills the combo box of response times. The checks read the installation
 * without storing anything, so each call reflects its present state. The button checks rest on
 * IButtonMode, an interface found by dynamic_cast; a channel without it counts as having no button
 * mode.
 */
#include "app/QxApp/ModuleChecks.h"

#include "app/QxApp/Choices.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Enums.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QComboBox>

#include <vector>

namespace Quorix {

namespace {

bool HasButtonMode(TChannel& channel, TPushButtonMode mode)
{
    auto* button = dynamic_cast<IButtonMode*>(&channel);
    return button && button->GetMode() == mode;
}

} // namespace

bool IsModuleSupported(const TModule& module, const TFirmwareHistoryTable& histories)
{
    const TModuleType type = module.TypeId();
    // The type's number is the index into the table, so the table needs an entry for each type a
    // module can have.
    const TFirmwareHistories& known = histories[std::size_t(type)];
    // Only the last history item is compared, which takes the builds to be in ascending order.
    // With a last known build of 1805, build 1806 is refused, while 1805 and any lower one go by
    // the type's flag.
    if (module.Build() != 0 && known.Count() > 0 && module.Build() > known.Item(known.Count() - 1).Build())
        return false;
    return ModuleTypeInfo(type).Supported;
}

bool HasUnsupportedModules(const TQuorix& installation, const TFirmwareHistoryTable& histories)
{
    for (const TModule* module : installation.Modules())
        if (!IsModuleSupported(*module, histories))
            return true;
    return false;
}

bool HasAddressProblem(const TQuorix& installation, const TModule& module)
{
    const TBusAddresses& addresses = module.Addresses();
    const uint8_t main = module.MainAddress();
    // A dynamic address lifts only the ban on reserved addresses; collisions, address 0 and a main
    // address of 0xFF count as problems for such a module too.
    return installation.Modules().HasCollisions(addresses) ||
           (ModuleTypeInfo(module.TypeId()).ReservedAddresses.Contains(main) && !module.DynamicAddress()) ||
           addresses.Contains(0) || main == 0xFF;
}

bool IsDualButton(TChannel& channel)
{
    return HasButtonMode(channel, TPushButtonMode::pbmDual);
}

bool IsMultiButton(TChannel& channel)
{
    return HasButtonMode(channel, TPushButtonMode::pbmMulti);
}

bool IsDualOrMultiButton(TChannel& channel)
{
    return IsDualButton(channel) || IsMultiButton(channel);
}

bool IsCoveredByOtherButton(const TModule& module, const TChannel& channel)
{
    const int index = channel.ChannelIdx();
    for (TChannel* other : module.Channels()) {
        auto* button = dynamic_cast<IButtonMode*>(other);
        // A button does not cover itself, even when its own range holds its number.
        if (other == &channel || !button)
            continue;
        const TPushButtonMode mode = button->GetMode();
        // Both ends belong to the range: a multi button from 2 to 5 covers channels 2, 3, 4 and 5.
        // A dual button whose "to" is 4 covers channel 4 alone, and its "from" is not looked at.
        if (mode == TPushButtonMode::pbmMulti && button->GetMultiModeFrom() <= index && index <= button->GetMultiModeTo())
            return true;
        if (mode == TPushButtonMode::pbmDual && button->GetMultiModeTo() == index)
            return true;
    }
    return false;
}

QString ResponseTimeText(TResponseTime value)
{
    switch (value) {
    case TResponseTime::rt65ms:
        return Tr("QxApp", "Immediately");
    case TResponseTime::rt500ms:
        return Tr("QxApp", "0.5s");
    case TResponseTime::rt1s:
        return Tr("QxApp", "1s");
    case TResponseTime::rt2s:
        return Tr("QxApp", "2s");
    case TResponseTime::rt3s:
        return Tr("QxApp", "3s");
    case TResponseTime::rtDisabled:
        return Tr("QxApp", "Disabled");
    }
    // Reached only for a value that is none of the cases above, which gets an empty text.
    return {};
}

void FillResponseTimeList(const TChannel& channel, QComboBox& list, bool withDisabled)
{
    using R = TResponseTime;
    std::vector<TChoice> items{{ResponseTimeText(R::rt65ms), int(R::rt65ms)}};
    // The place of an item depends on the channel: "Disabled" is at index 5 for an ordinary
    // channel and at index 1 for a virtual one. A choice must therefore be read by its item data,
    // not by its index.
    if (!channel.Options().Contains(TChannelOption::coVirtual))
        for (const R time : {R::rt500ms, R::rt1s, R::rt2s, R::rt3s})
            items.push_back({ResponseTimeText(time), int(time)});
    if (withDisabled)
        items.push_back({ResponseTimeText(R::rtDisabled), int(R::rtDisabled)});
    FillChoices(list, items);
}

} // namespace Quorix
