/*
 * Turns status frames into the state of a blind channel and converts a blind's positions between
 * user percent and travel share. A frame first passes through the base channel, then is matched by
 * command and blind, decoded into the status fields and announced with NotifyStatusChanged.
 * TBlind_V2 splits this into DecodeStatus, which picks the bytes, and SetStatusValues, which
 * checks and stores them, so TBlind_V3 replaces just the byte picking. The conversions depend on
 * the timeout and both delays, which must be set before a position is converted.
 */
#include "Quorix/Core/Models/BlindChannels.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Rounding.h"
#include "Quorix/Utils/Numbers.h"

#include <algorithm>

namespace Quorix {

namespace {

constexpr int BlindFullPosition = 100;

// A code beyond blDown names no movement state, so the last known status stays.
TBlindStatus BlindStatusOf(uint8_t value, TBlindStatus current)
{
    return value <= uint8_t(TBlindStatus::blDown) ? TBlindStatus(value) : current;
}

int BlindPercent(double value)
{
    // The clamp comes before the narrowing to int, so a large quotient cannot overflow it.
    return int(std::clamp<int64_t>(Round(value), 0, BlindFullPosition));
}

} // namespace

// ---- TBlind ------------------------------------------------------------------------------------

TBlind::TBlind(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chBlind)
{
    SetActionType({TActionType::atSubject});
}

// Sends the command without touching FStatus; a status other than the three handled here sends
// nothing.
void TBlind::Roll(TBlindStatus status)
{
    switch (status) {
    case TBlindStatus::blHalt:
        Send(*BuildPacket(TPriority::yqHigh, Address(), {Cmd::SwitchBlindOff, Id()}));
        break;
    case TBlindStatus::blUp:
    case TBlindStatus::blDown:
        Send(*BuildPacket(TPriority::yqHigh, Address(),
                          {status == TBlindStatus::blUp ? Cmd::BlindUp : Cmd::BlindDown, Id(), 0, 0, 0}));
        break;
    }
}

void TBlind::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Command() != Cmd::BlindStatus)
        return;
    TModule::CheckDataSize(packet, 4);
    if (packet.Data(1) != Id())
        return;
    // Blind 1 uses bits 0 and 1, blind 2 bits 2 and 3: with data 3 = 0x08, blind 2 shifts by 2 and
    // reads 2, while blind 1 reads 0.
    const int shift = 2 * (ChannelIdx() - 1);
    FStatus = BlindStatusOf(uint8_t((packet.Data(3) >> shift) & 0x03), FStatus);
    NotifyStatusChanged();
}

// ---- TBlind_V2 ---------------------------------------------------------------------------------

TBlind_V2::TBlind_V2(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chBlindV2)
{
    SetActionType({TActionType::atSubject});
}

double TBlind_V2::UnwindShare() const
{
    // The test avoids a division by zero. A delay of 2 s in a travel time of 20 s gives 10.
    return FTimeout > 0 ? double(FUnwindDelay) / FTimeout * 100 : 0;
}

double TBlind_V2::CollapseShare() const
{
    return FTimeout > 0 ? double(FCollapseDelay) / FTimeout * 100 : 0;
}

// Squeezes the user's range into the part of the travel left between the two delays. With a
// timeout of 20 s, an unwind delay of 2 s and a collapse delay of 1 s the shares are 10 and 5, so
// 40 becomes 10 + 40 * 0.85 = 44.
int TBlind_V2::Pct2Calc(int value) const
{
    if (value <= 0 || value >= BlindFullPosition)
        return value;
    const double a = UnwindShare();
    const double b = CollapseShare();
    return BlindPercent(a + value * (1 - (a + b) / 100));
}

// Inverse of Pct2Calc: with shares of 10 and 5, 44 becomes (44 - 10) / 0.85 = 40. Rounding to
// whole percent means a round trip may be off for some values.
int TBlind_V2::Calc2Pct(int value) const
{
    if (value > BlindFullPosition)
        return value;
    const double a = UnwindShare();
    const double b = CollapseShare();
    // Positions inside the unwind or collapse part count as the end positions. These two tests
    // also catch each value when the shares add up to 100 or more, which keeps the divisor below
    // positive.
    if (value <= a)
        return 0;
    if (value >= BlindFullPosition - b)
        return BlindFullPosition;
    // Here a + b < 100.
    return BlindPercent((value - a) / (1 - (a + b) / 100));
}

TBlindForceStatus TBlind_V2::GetForceStatus()
{
    switch (FStatusExt) {
    case TBlindStatusExt::bseForcedDown: return TBlindForceStatus::bfsForceDown;
    case TBlindStatusExt::bseForcedUp: return TBlindForceStatus::bfsForceUp;
    default: return TBlindForceStatus::bfsNone;
    }
}

TBlindInhibitStatus TBlind_V2::GetInhibitStatus()
{
    switch (FStatusExt) {
    case TBlindStatusExt::bseInhibitDown: return TBlindInhibitStatus::bisInhibitDown;
    case TBlindStatusExt::bseInhibitUp: return TBlindInhibitStatus::bisInhibitUp;
    default: return TBlindInhibitStatus::bisNone;
    }
}

bool TBlind_V2::IsActive() const
{
    return FStatus == TBlindStatus::blUp || FStatus == TBlindStatus::blDown;
}

void TBlind_V2::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    // DecodeStatus is virtual, so this one handler serves both frame layouts; listeners hear
    // nothing when the frame names another blind.
    if (packet.HasCommand() && packet.Command() == Cmd::BlindStatus && DecodeStatus(packet))
        NotifyStatusChanged();
}

bool TBlind_V2::DecodeStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 8);
    if (packet.Data(1) != Id())
        return false;
    SetStatusValues(packet.Data(3), packet.Data(5), packet.Data(6), packet.Data(7) & 0x03);
    return true;
}

void TBlind_V2::SetStatusValues(uint8_t status, uint8_t position, uint8_t extended, uint8_t mode)
{
    FStatus = BlindStatusOf(status, FStatus);
    FPosition = position;
    if (extended <= uint8_t(TBlindStatusExt::bseLocked))
        FStatusExt = TBlindStatusExt(extended);
    // Recomputed from each frame, so a code other than bseLocked ends the lock.
    FLocked = extended == uint8_t(TBlindStatusExt::bseLocked);
    // TBlind_V3 passes a shifted byte that may still hold the other blind's bits; the mask drops
    // them.
    FMode = TBlindMode(mode & 0x03);
}

std::unique_ptr<TPacketArray> TBlind_V2::GetApplyPackets()
{
    auto packets = TChannel::GetApplyPackets();
    packets->Add(BuildSetBlindModePacket(Address(), Id(), uint8_t(FMode)));
    return packets;
}

void TBlind_V2::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    FSlatsRotateTime = 0;
    FTimeout = 23;
    FUnwindDelay = 0;
    FCollapseDelay = 0;
}

// ---- TBlind_V3 ---------------------------------------------------------------------------------

bool TBlind_V3::DecodeStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 6);
    const bool second = Id() == 2;
    if (!second && Id() != 1)
        return false;
    const auto nibble = [&](int n) { return uint8_t(second ? HighNibble(packet.Data(n)) : LowNibble(packet.Data(n))); };
    SetStatusValues(nibble(1), packet.Data(second ? 3 : 2), nibble(4), uint8_t(packet.Data(5) >> (second ? 4 : 0)));
    return true;
}

} // namespace Quorix
