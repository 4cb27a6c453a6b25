/*
 * Turns the frames of a motion output into its pressed state, lock and program-steps flag.
 * TranslatePacket passes each frame to the base channel, then filters by address and command. The
 * handler it picks checks the frame length before it reads a byte and notifies at its end.
 */
#include "Quorix/Core/Models/PirChannels.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Utils/Numbers.h"

namespace Quorix {

TPirChannel::TPirChannel(TChannels& owner, uint8_t id, int arrays)
    : TChannel(owner, id, TChannelType::chPirSensor), FPirParams(arrays)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
    SetCaptionSize(64);
    SetOptions({});
}

void TPirChannel::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Address() != Address())
        return;
    if (packet.Command() == Cmd::ButtonStatus)
        HandleButtonStatus(packet);
    else if (packet.Command() == Cmd::InputSwitchStatus)
        HandleButtonStatusV2(packet);
}

void TPirChannel::HandleButtonStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 3);
    // A frame that names this output in neither byte leaves FPirStatus as it was; pressed wins
    // when both bytes name it.
    if (IsBitSet(packet.Data(1), Id()))
        FPirStatus = TPirStatus::psPressed;
    else if (IsBitSet(packet.Data(2), Id()))
        FPirStatus = TPirStatus::psReleased;
    NotifyStatusChanged();
}

void TPirChannel::HandleButtonStatusV2(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 6);
    FPirStatus = IsBitSet(packet.Data(1), Id()) ? TPirStatus::psPressed : TPirStatus::psReleased;
    // A local output keeps its own lock, whatever the frame says.
    if (!Options().Contains(TChannelOption::coLocal))
        FLocked = IsBitSet(packet.Data(4), Id());
    // Inverted: a set bit means that the program steps are off.
    FProgramStepsEnabled = !IsBitSet(packet.Data(5), Id());
    NotifyStatusChanged();
}

void TPirChannel::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    FLocked = false;
    FProgramStepsEnabled = true;
    FPirParams.FactoryDefaults();
}

} // namespace Quorix
