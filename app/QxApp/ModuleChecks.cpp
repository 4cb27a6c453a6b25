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
    const TFirmwareHistories& known = histories[std::size_t(type)];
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
        if (other == &channel || !button)
            continue;
        const TPushButtonMode mode = button->GetMode();
        if (mode == TPushButtonMode::pbmMulti && button->GetMultiModeFrom() <= index && index <= button->GetMultiModeTo())
            return true;
        if (mode == TPushButtonMode::pbmDual && button->GetMultiModeTo() == index)
            return true;
    }
    return false;
}

void FillResponseTimeList(const TChannel& channel, QComboBox& list, bool withDisabled)
{
    using R = TResponseTime;
    std::vector<TChoice> items{{Tr("QxApp", "Immediately"), int(R::rt65ms)}};
    if (!channel.Options().Contains(TChannelOption::coVirtual))
        items.insert(items.end(), {{Tr("QxApp", "0.5s"), int(R::rt500ms)},
                                   {Tr("QxApp", "1s"), int(R::rt1s)},
                                   {Tr("QxApp", "2s"), int(R::rt2s)},
                                   {Tr("QxApp", "3s"), int(R::rt3s)}});
    if (withDisabled)
        items.push_back({Tr("QxApp", "Disabled"), int(R::rtDisabled)});
    FillChoices(list, items);
}

} // namespace Quorix
