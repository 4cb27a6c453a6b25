#include "forms/config/rules/PushButtonRules.h"

#include "app/QxApp/ModuleChecks.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace Quorix {

bool IsCounterInput(const TModule& module, TChannel& channel)
{
    if (module.TypeId() != TModuleType::KMQ34 && module.TypeId() != TModuleType::KMQ60_20)
        return false;
    const bool counter = dynamic_cast<TPushButtonWithCounter*>(&channel) ||
                         dynamic_cast<TPushButtonWithExtendedCounter*>(&channel);
    return counter && channel.GetChannelType() != TChannelType::chPushButton;
}

TResponseTimeLock ResponseTimeLockOf(const TModule& module, TChannel& button)
{
    const char* const context = "PushButtonConfigForm";
    if (IsCoveredByOtherButton(module, button))
        return {OptionIcon::CoveredButton,
                Tr(context, "This button is used in a dual or multi button mode of another channel, therefore its "
                            "reaction time cannot be set to disabled."),
                false};
    if (IsDualButton(button))
        return {OptionIcon::DualButton,
                Tr(context, "This button is configured with dual mode, therefore its reaction time cannot be "
                            "changed. Please set it to single mode first."),
                true};
    if (IsMultiButton(button))
        return {OptionIcon::MultiButton,
                Tr(context, "This button is configured with multi mode, therefore its reaction time cannot be "
                            "changed. Please set it to single mode first."),
                true};
    return {};
}

void ShowResponseTimeLock(const TResponseTimeLock& lock, QComboBox& combo, QLabel& label,
                          const TModResource* resources)
{
    combo.setEnabled(!lock.Locked);
    label.setToolTip(lock.Hint);
    if (lock.Picture < 0 || !resources)
        label.clear();
    else
        label.setPixmap(resources->ilOptions.Pixmap(lock.Picture));
}

bool HasAssignedAddress(const TChannel& channel)
{
    return channel.Address() != 255;
}

void FillResponseTimes(const TChannel& channel, QComboBox& combo, bool withDisabled)
{
    FillResponseTimeList(channel, combo, withDisabled);
    const QSignalBlocker blocker(&combo);
    for (int i = 0; i < combo.count(); ++i)
        combo.setItemData(i, withDisabled && i == combo.count() - 1 ? int(TResponseTime::rtDisabled) : i);
}

void SelectResponseTime(const TChannel& channel, QComboBox& combo, int code)
{
    if (channel.Options().Contains(TChannelOption::coVirtual) && code != 0)
        code = int(TResponseTime::rtDisabled);
    const QSignalBlocker blocker(&combo);
    combo.setCurrentIndex(combo.findData(code));
}

void ResetButtonMode(TChannel& channel)
{
    if (auto* input = dynamic_cast<TPushButton_V2*>(&channel)) {
        input->ResetMode();
        input->SetAutoReset(false);
    } else if (auto* mode = dynamic_cast<IButtonMode*>(&channel)) {
        mode->SetMode(TPushButtonMode::pbmSingle);
        mode->SetMultiModeFrom(channel.ChannelIdx());
        mode->SetMultiModeTo(channel.ChannelIdx());
    }
}

bool ButtonAutoReset(TChannel& channel)
{
    auto* input = dynamic_cast<TPushButton_V2*>(&channel);
    return input && input->AutoReset();
}

void SetButtonAutoReset(TChannel& channel, bool value)
{
    if (auto* input = dynamic_cast<TPushButton_V2*>(&channel))
        input->SetAutoReset(value);
}

int ResponseTimeCode(TChannel& channel)
{
    auto* responseTime = dynamic_cast<IResponseTime*>(&channel);
    return responseTime ? int(responseTime->GetResponseTime()) : -1;
}

void SetResponseTimeCode(TChannel& channel, int code)
{
    if (auto* responseTime = dynamic_cast<IResponseTime*>(&channel))
        responseTime->SetResponseTime(TResponseTime(code));
}

} // namespace Quorix
