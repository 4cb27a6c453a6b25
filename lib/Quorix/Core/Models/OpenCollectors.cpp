/*
 * Keeps the state of an output its module switches, notifying only on a change, and decides when
 * the channel counts as disabled.
 */
#include "Quorix/Core/Models/OpenCollectors.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/LedConnectionType.h"

namespace Quorix {

TOpenCollector::TOpenCollector(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chOpenCollector)
{
    SetActionType({TActionType::atSubject});
}

void TOpenCollector::SetState(TOpenCollectorStatus value)
{
    if (value == FStatus)
        return;
    FStatus = value;
    NotifyStatusChanged();
}

bool TOpenCollector::GetDisabled() const
{
    if (TChannel::GetDisabled())
        return true;
    // A module without the LED connection interface gives null here, so only the base check
    // applies to it.
    auto* leds = dynamic_cast<ILedConnectionType*>(&Parent());
    return leds && leds->GetLedConnection().Value() != TLedConnectionType::lctOutput;
}

void TOpenCollector::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    FProgramStepsEnabled = true;
}

} // namespace Quorix
