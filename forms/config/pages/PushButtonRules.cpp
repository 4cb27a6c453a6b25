/*
 * Reads and changes the settings of button channels through whichever class or capability
 * interface a channel proves to have at run time. The setters leave a channel without the needed
 * type untouched, and the getters answer false or -1 for it. Response times travel as codes in the
 * item data of a combo box, so FillResponseTimes has to run before SelectResponseTime can find an
 * entry.
 */
#include "forms/config/pages/PushButtonRules.h"

#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <QComboBox>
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

bool HasAssignedAddress(const TChannel& channel)
{
    return channel.Address() != 255;
}

void FillResponseTimes(const TChannel& channel, QComboBox& combo, bool withDisabled)
{
    FillResponseTimeList(channel, combo, withDisabled);
    const QSignalBlocker blocker(&combo);
    // Codes equal list positions except for the last entry: four entries with withDisabled set
    // carry 0, 1, 2 and rtDisabled.
    for (int i = 0; i < combo.count(); ++i)
        combo.setItemData(i, withDisabled && i == combo.count() - 1 ? int(TResponseTime::rtDisabled) : i);
}

void SelectResponseTime(const TChannel& channel, QComboBox& combo, int code)
{
    // A virtual channel keeps code 0, and any other code turns into rtDisabled. A code without an
    // entry makes findData return -1, which clears the selection.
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
        // Single mode goes with a range that starts and ends at the channel itself.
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
