/*
 * Implements the behaviour that channels share: identity, captions, observers and action links,
 * with virtual methods for derived channels to replace. A channel holds only its owning list and
 * an address index, and reaches its module and current bus address through them. Packets and
 * status notices go out through that module.
 */
#include "Quorix/Core/Channel/Channel.h"

#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

TChannel::TChannel(TChannels& owner)
    : FOwner(owner), FLinks(std::make_unique<TChannelLinks>()), FActions(std::make_unique<TChannelActions>(*this))
{
}

TChannel::TChannel(TChannels& owner, uint8_t id, TChannelType typeId) : TChannel(owner)
{
    FId = id;
    FInternalId = id;
    FTypeId = typeId;
}

TChannel::~TChannel()
{
    // Every link the channel takes part in goes while the channel can still name its module.
    FActions.reset();
}

TModule& TChannel::Parent() const
{
    return FOwner.Owner();
}

// Looked up on each call, so a changed module address takes effect at once.
uint8_t TChannel::Address() const
{
    return Parent().Addresses().Address(FAddressIdx);
}

QString TChannel::GetFullCaption() const
{
    if (FChannelIdx < 1)
        return GetCaption();
    return Format(Tr("Quorix.Core", "%s (CH%d)"), {GetCaption(), FChannelIdx});
}

void TChannel::SetCaption(const QString& value)
{
    // A later SetCaptionSize does not cut a caption that is already stored.
    FCaption = value.isEmpty() ? FDefaultCaption : value.left(FCaptionSize);
}

QString TChannel::GetCaption() const
{
    return FCaption;
}

bool TChannel::GetDisabled() const
{
    return Address() == EmptyAddress;
}

TChannelType TChannel::GetChannelType() const
{
    return FTypeId;
}

TActionTypes TChannel::GetActionType() const
{
    return FActionType;
}

int TChannel::ImageIndex() const
{
    // The type's number is the image index, so the images must follow the order of TChannelType.
    return int(GetChannelType());
}

void TChannel::TranslatePacket(const TPacket&) {}

void TChannel::RequestStatus()
{
    // Without a main address there is nobody to ask, so nothing is sent.
    const uint8_t mainAddress = Parent().MainAddress();
    if (mainAddress != EmptyAddress)
        Send(*BuildPacket(TPriority::yqLow, mainAddress, {0xFA, FId}));
}

bool TChannel::IsActive() const
{
    return false;
}

std::unique_ptr<TPacketArray> TChannel::GetApplyPackets()
{
    return std::make_unique<TPacketArray>(true);
}

void TChannel::DoFactoryDefaults() {}

void TChannel::InitCaption(const QString& value)
{
    SetCaption(value);
    // Read back after SetCaption, so the default is the text already cut to size.
    FDefaultCaption = GetCaption();
}

void TChannel::NotifyStatusChanged()
{
    Parent().ModuleLinks().NotifyLinksStatusChanged();
    FLinks->NotifyStatusChanged(this);
}

QString TChannel::GetPrintCaption() const
{
    if (FChannelIdx < 1)
        return GetCaption();
    return Format(Tr("Quorix.Core", "CH%d. %s"), {FChannelIdx, GetCaption()});
}

void TChannel::Send(const TPacket& packet)
{
    Parent().Send(packet);
}

void TChannel::FactoryDefaults()
{
    FActions->ClearOwnActions();
    SetCaption(FDefaultCaption);
    // Runs last, so a derived channel can override the caption just restored.
    DoFactoryDefaults();
}

void TChannel::AssignTo(TChannel& dest) const
{
    dest.FId = FId;
    dest.FAddressIdx = FAddressIdx;
    dest.FInternalId = FInternalId;
    // Cut to dest's own caption size; an empty caption gives dest its own default.
    dest.SetCaption(GetCaption());
    dest.FActionType = GetActionType();
    dest.FTypeId = GetChannelType();
    FActions->AssignTo(*dest.FActions);
}

THub::THub(TChannels& owner, uint8_t channelId) : TChannel(owner, channelId, TChannelType::chHub)
{
    SetActionType({TActionType::atSubject});
    // Inside this constructor the call already reaches THub::GetCaption.
    SetCaption(GetCaption());
    // Replaces the whole set, so coCanEditName is dropped.
    SetOptions({TChannelOption::coVirtual});
    SetChannelIdx(-1);
}

QString THub::GetFullCaption() const
{
    return GetCaption();
}

QString THub::GetCaption() const
{
    return Tr("Quorix.Core", "Module actions");
}

} // namespace Quorix
