/*
 * Answers what a button channel of a given module may be set to, and carries out the few changes
 * that depend on the channel's class. The functions keep no state: each finds out by dynamic_cast
 * what the channel can do. The getters and setters accept a channel that lacks the ability, the
 * getters with a neutral answer and the setters by doing nothing.
 */
#include "forms/config/rules/PushButtonRules.h"

#include "app/QxApp/ModuleChecks.h"
#include "app/QxMod/OptionIcons.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

namespace Quorix {

bool IsCounterInput(const TModule& module, TChannel& channel)
{
    if (module.TypeId() != TModuleType::KMQ34 && module.TypeId() != TModuleType::KMQ60_20)
        return false;
    // The class alone does not settle it: an object of a counter class may have the channel type
    // chPushButton, and then it counts as an ordinary button. Both conditions are needed.
    const bool counter = dynamic_cast<TPushButtonWithCounter*>(&channel) ||
                         dynamic_cast<TPushButtonWithExtendedCounter*>(&channel);
    return counter && channel.GetChannelType() != TChannelType::chPushButton;
}

TResponseTimeLock ResponseTimeLockOf(const TModule& module, TChannel& button)
{
    const char* const context = "PushButtonConfigForm";
    // The order matters when more than one case holds: being covered by another channel is
    // reported before the button's own dual or multi mode. This case leaves Locked false, because
    // only the disabled setting is ruled out and other times can still be chosen.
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
    // The defaults of TResponseTimeLock mean that nothing holds the button: picture -1, no hint,
    // not locked.
    return {};
}

bool HasAssignedAddress(const TChannel& channel)
{
    return channel.Address() != 255;
}

bool ButtonsAlwaysReact(const TModule& module)
{
    const TModuleType type = module.TypeId();
    return type == TModuleType::KMQ01 || type == TModuleType::KMQ05 || type == TModuleType::KMQ11;
}

void ResetButtonMode(TChannel& channel)
{
    // An input that is a TPushButton_V2 takes this branch even if it also offers IButtonMode, as
    // only here is the auto reset cleared as well. A channel with neither is left as it is.
    if (auto* input = dynamic_cast<TPushButton_V2*>(&channel)) {
        input->ResetMode();
        input->SetAutoReset(false);
    } else if (auto* mode = dynamic_cast<IButtonMode*>(&channel)) {
        // The multi mode range is set along with the mode: from and to both become the channel's
        // own index, so channel 3 spans 3 to 3 and no range over its neighbours stays behind.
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

// The code is cast to the enum without a range check, so the caller passes a valid code; the -1 of
// ResponseTimeCode means "no response time" and is not one.
void SetResponseTimeCode(TChannel& channel, int code)
{
    if (auto* responseTime = dynamic_cast<IResponseTime*>(&channel))
        responseTime->SetResponseTime(TResponseTime(code));
}

} // namespace Quorix
