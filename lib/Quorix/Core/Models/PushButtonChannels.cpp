/*
 * Follows the state of push buttons from bus frames and resets their settings. TPushButton
 * understands the button status and the sensor status; TPushButton_V2 handles the input status
 * itself, which also carries lock and program steps, and leaves other frames to TPushButton. The
 * handlers set the state through SetStatus, which notifies only a change, and then notify once
 * more themselves, so a frame that repeats the known state is still announced.
 */
#include "Quorix/Core/Models/PushButtonChannels.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Numbers.h"

namespace Quorix {

TPushButton::TPushButton(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chPushButton)
{
    SetActionType({TActionType::atInitiator});
}

void TPushButton::SetStatus(TPushButtonStatus value)
{
    if (value == FStatus)
        return;
    FStatus = value;
    NotifyStatusChanged();
}

bool TPushButton::IsActive() const
{
    // A long press counts as active too.
    return FStatus != TPushButtonStatus::bsReleased;
}

void TPushButton::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (packet.Address() != Address() || !packet.HasCommand())
        return;
    if (packet.Command() == Cmd::ButtonStatus)
        HandleButtonStatus(packet);
    else if (packet.Command() == Cmd::TempSensorStatus)
        HandleSensorStatus(packet);
}

void TPushButton::HandleButtonStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    // In this order: a frame with the bit in several bytes leaves the last that applies.
    if (IsBitSet(packet.Data(1), Id()))
        SetStatus(TPushButtonStatus::bsPressed);
    if (IsBitSet(packet.Data(3), Id()))
        SetStatus(TPushButtonStatus::bsLongPressed);
    // A button listed as both pressed and released ends released, after SetStatus has notified
    // each change on the way.
    if (IsBitSet(packet.Data(2), Id()))
        SetStatus(TPushButtonStatus::bsReleased);
    NotifyStatusChanged();
}

void TPushButton::HandleSensorStatus(const TPacket& packet)
{
    // On a module with more than one address the frame is ignored: the state stays and nothing is
    // notified.
    if (Parent().Addresses().Count() != 1)
        return;
    TModule::CheckDataSize(packet, 4);
    // Here a clear bit means released, whereas HandleButtonStatus keeps the state when no bit is
    // set.
    SetStatus(IsBitSet(packet.Data(3), Id()) ? TPushButtonStatus::bsPressed : TPushButtonStatus::bsReleased);
    NotifyStatusChanged();
}

void TPushButton::FlashLed()
{
    // The choice rests on what the last call sent, not on a report from the module, so calls
    // alternate between flashing and clearing.
    Send(*BuildPacket(TPriority::yqLow, Address(), {FLedFlashing ? Cmd::ClearLed : Cmd::BlinkLedVeryFast, Id()}));
    FLedFlashing = !FLedFlashing;
}

void TPushButton::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    FSettings.Inverted = false;
}

TPushButton_V2::TPushButton_V2(TChannels& owner, uint8_t id) : TPushButton(owner, id)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
    FSettings.ProgramStepsEnabled = false;
}

int TPushButton_V2::GetMultiModeFrom()
{
    // 0 stands for not set; the button's own number then makes the range start at itself.
    return FSettings.MultiModeFrom != 0 ? FSettings.MultiModeFrom : InternalId();
}

int TPushButton_V2::GetMultiModeTo()
{
    return FSettings.MultiModeTo != 0 ? FSettings.MultiModeTo : InternalId();
}

void TPushButton_V2::ResetMode()
{
    FSettings.Mode = TPushButtonMode::pbmSingle;
    // Equal ends make a range of one: the button alone.
    FSettings.MultiModeFrom = ChannelIdx();
    FSettings.MultiModeTo = ChannelIdx();
}

bool TPushButton_V2::GetDisabled() const
{
    // The cast is needed because GetResponseTime is not const.
    return TPushButton::GetDisabled() || const_cast<TPushButton_V2*>(this)->GetResponseTime() == TResponseTime::rtDisabled;
}

void TPushButton_V2::TranslatePacket(const TPacket& packet)
{
    if (packet.HasCommand() && packet.Command() == Cmd::InputSwitchStatus && packet.Address() == Address()) {
        // Calls TChannel directly, past TPushButton, so that the base channel sees the frame just
        // once.
        TChannel::TranslatePacket(packet);
        HandleInputStatus(packet);
        return;
    }
    TPushButton::TranslatePacket(packet);
}

void TPushButton_V2::HandleInputStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 6);
    SetStatus(IsBitSet(packet.Data(1), Id()) ? TPushButtonStatus::bsPressed : TPushButtonStatus::bsReleased);
    // The lock of a local button is not taken from the frame.
    if (!Options().Contains(TChannelOption::coLocal))
        FSettings.Locked = IsBitSet(packet.Data(4), Id());
    // Inverted: a set bit means that the program steps are off.
    FSettings.ProgramStepsEnabled = !IsBitSet(packet.Data(5), Id());
    NotifyStatusChanged();
}

void TPushButton_V2::DoFactoryDefaults()
{
    TPushButton::DoFactoryDefaults();
    FSettings.ProgramStepsEnabled = true;
    FSettings.Locked = false;
    FSettings.FeedbackMode = TFeedbackMode::pfNormal;
    FSettings.FeedbackTypes = {TFeedbackType::pftNormal, TFeedbackType::pftSlow, TFeedbackType::pftFast};
    // GetDisabled depends on the response time, so this default also decides whether the button
    // counts as enabled.
    SetResponseTime(TResponseTime::rt65ms);
    FSettings.AutoReset = false;
    FSettings.Backlight = true;
    Actions().ClearOwnActions();
    ResetMode();
}

QString PushButtonCaptionFormat()
{
    return QStringLiteral("Push button %d");
}

QString VirtualButtonCaptionFormat()
{
    return QStringLiteral("Virtual button %d");
}

} // namespace Quorix
