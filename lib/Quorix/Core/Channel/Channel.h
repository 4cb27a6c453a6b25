#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Set.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

class TChannel;
class TChannelActions;
class TChannelLinks;
class TChannels;
class TModule;
class TPacket;
class TPacketArray;

// A list of channels that refers to them without owning them.
using TChannelArray = std::vector<TChannel*>;

enum class TChannelOption : uint8_t {
    coCanEditName = 0, // the user may rename the channel
    coLocal = 1,       // left out when a status packet's bit field is handed to the channels
    coVirtual = 2,     // no hardware counterpart (the hub)
};
using TChannelOptions = TSet<TChannelOption, 8>;

// The base of every channel of a module model. A channel belongs to the channel list of its
// module, lives on one of the module's bus addresses and carries its observers.
class TChannel
{
public:
    explicit TChannel(TChannels& owner);
    TChannel(TChannels& owner, uint8_t id, TChannelType typeId);
    virtual ~TChannel();
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    TChannels& Owner() const { return FOwner; }
    // The module of the channel.
    TModule& Parent() const;
    // The module's address at AddressIdx.
    uint8_t Address() const;
    int AddressIdx() const { return FAddressIdx; }
    void SetAddressIdx(int value) { FAddressIdx = value; }
    // The id in bus packets: a bit value for the older modules, a channel number for the newer.
    uint8_t Id() const { return FId; }
    void SetId(uint8_t value) { FId = value; }
    uint8_t InternalId() const { return FInternalId; }
    void SetInternalId(uint8_t value) { FInternalId = value; }
    // The 1-based number shown to the user; below 1 the channel shows no number.
    int ChannelIdx() const { return FChannelIdx; }
    void SetChannelIdx(int value) { FChannelIdx = value; }
    const QString& DefaultCaption() const { return FDefaultCaption; }
    int CaptionSize() const { return FCaptionSize; }
    void SetCaptionSize(int value) { FCaptionSize = value; }
    void SetActionType(TActionTypes value) { FActionType = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    TChannelOptions Options() const { return FOptions; }
    void SetOptions(TChannelOptions value) { FOptions = value; }
    TChannelLinks& Links() const { return *FLinks; }
    // The channel's action links: those it is the subject of, and those it initiates.
    TChannelActions& Actions() const { return *FActions; }

    // "Caption (CH3)", or the caption alone for a channel without a number.
    virtual QString GetFullCaption() const;
    // A non-empty value cut to CaptionSize characters; an empty one gives the default caption.
    virtual void SetCaption(const QString& value);
    virtual QString GetCaption() const;
    // The channel's bus address is empty.
    virtual bool GetDisabled() const;
    virtual TChannelType GetChannelType() const;
    virtual TActionTypes GetActionType() const;
    // The index into the shared channel-type images.
    virtual int ImageIndex() const;
    // Decodes a packet to the channel's address.
    virtual void TranslatePacket(const TPacket& packet);
    // Asks the module, at its main address, for the channel's status.
    virtual void RequestStatus();
    // The output or input is on.
    virtual bool IsActive() const;
    // The packets that put the channel's settings into effect; the caller owns the list.
    virtual std::unique_ptr<TPacketArray> GetApplyPackets();
    // Swaps configuration, captions and action links with a channel of the same type. The links
    // are swapped as a whole: when one cannot be made again, both channels keep theirs.
    virtual void Exchange(TChannel& channel);

    // Names the channel: the caption, and the default caption factory defaults restore.
    void InitCaption(const QString& value);
    // The module's observers first, then the channel's own; a failing channel observer stops the
    // walk and reaches the caller.
    void NotifyStatusChanged();
    // "CH3. Caption", or the caption alone for a channel without a number.
    QString GetPrintCaption() const;
    void Send(const TPacket& packet);
    bool IsType(TActionType actionType) const { return GetActionType().Contains(actionType); }
    void FactoryDefaults();
    // Copies ids, address index, caption, action type, channel type and the action list (limit and
    // own actions) into dest.
    void AssignTo(TChannel& dest) const;

protected:
    virtual void DoFactoryDefaults();

private:
    TChannels& FOwner;
    std::unique_ptr<TChannelLinks> FLinks;
    std::unique_ptr<TChannelActions> FActions;
    TChannelType FTypeId = TChannelType::chPushButton;
    uint8_t FId = 0;
    uint8_t FInternalId = 0;
    int FChannelIdx = 0;
    TActionTypes FActionType;
    TChannelOptions FOptions{TChannelOption::coCanEditName};
    QString FCaption;
    QString FDefaultCaption;
    int FCaptionSize = 16;
    int FAddressIdx = 0;
    bool FVisible = true;
};

// The module-wide channel that carries a module's module-level actions.
class THub : public TChannel
{
public:
    THub(TChannels& owner, uint8_t channelId);

    QString GetFullCaption() const override;
    QString GetCaption() const override;
};

} // namespace Quorix
