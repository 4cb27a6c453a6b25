#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>

// The blind channels of three generations and the conversion between the position the user sees
// and the share of the travel time the module counts.
namespace Quorix {

// A first-generation blind; its id takes two bits (0x03, 0x0C).
class TBlind : public TChannel, public IBlindStatus, public IBlindOperation
{
public:
    TBlind(TChannels& owner, uint8_t id);

    TBlindStatus Status() const { return FStatus; }
    TBlindStatus GetBlindStatus() override { return FStatus; }
    bool IsActive() const override { return FStatus != TBlindStatus::blHalt; }
    // "Switch blind off", "Blind up" or "Blind down" at high priority to the blind's address; the
    // status follows the module's answer.
    void Roll(TBlindStatus status);
    // "Blind status" (0xEC) naming the blind: two bits of data 3 per blind.
    void TranslatePacket(const TPacket& packet) override;

private:
    TBlindStatus FStatus = TBlindStatus::blHalt;
};

// A second-generation blind with travel settings, a program mode and extended states.
class TBlind_V2 : public TChannel,
                  public IExtendedBlindState,
                  public IBlindPosition,
                  public IBlindStatus,
                  public IForceableBlind,
                  public IInhibitableBlind,
                  public IBlindMode,
                  public IBlindOperation,
                  public ILockable
{
public:
    TBlind_V2(TChannels& owner, uint8_t id);

    TBlindStatus Status() const { return FStatus; }
    TBlindStatusExt StatusExt() const { return FStatusExt; }
    int Position() const { return FPosition; }
    TBlindMode Mode() const { return FMode; }
    void SetMode(TBlindMode value) { FMode = value; }
    bool Locked() const { return FLocked; }
    // Full travel time in seconds.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int value) { FTimeout = value; }
    // Unwind and collapse delays in seconds. A module's erased byte 255 reads as no delay, so the
    // largest delay a module keeps is 254.
    static constexpr uint8_t LargestDelay = 254;
    uint8_t UnwindDelay() const { return FUnwindDelay; }
    void SetUnwindDelay(uint8_t value) { FUnwindDelay = value; }
    uint8_t CollapseDelay() const { return FCollapseDelay; }
    void SetCollapseDelay(uint8_t value) { FCollapseDelay = value; }
    uint8_t SlatsRotateTime() const { return FSlatsRotateTime; }
    void SetSlatsRotateTime(uint8_t value) { FSlatsRotateTime = value; }

    // The position the user sees (percent) as the share of the travel time the module counts, and
    // back, with the unwind and collapse delays as parts of the travel time. 0 and 100 stay as
    // they are, and so do values above 100; without a travel time the delays count for nothing.
    // The results lie within 0 to 100.
    int Pct2Calc(int value) const;
    int Calc2Pct(int value) const;

    TBlindStatusExt GetExtendedBlindState() override { return FStatusExt; }
    int GetBlindPosition() override { return FPosition; }
    TBlindStatus GetBlindStatus() override { return FStatus; }
    TBlindForceStatus GetForceStatus() override;
    TBlindInhibitStatus GetInhibitStatus() override;
    TBlindMode GetBlindMode() override { return FMode; }
    bool GetLockStatus() override { return FLocked; }
    bool IsActive() const override;

    // "Blind status" (0xEC).
    void TranslatePacket(const TPacket& packet) override;
    // The inherited packets and "Select program" with the blind's mode.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

protected:
    // True when the frame concerned the blind.
    virtual bool DecodeStatus(const TPacket& packet);
    // Each value a status frame reports; values outside their range leave the field.
    void SetStatusValues(uint8_t status, uint8_t position, uint8_t extended, uint8_t mode);
    // Travel settings as a new blind has them.
    void DoFactoryDefaults() override;

private:
    // The delays in percent of the travel time.
    double UnwindShare() const;
    double CollapseShare() const;

    TBlindStatus FStatus = TBlindStatus::blHalt;
    TBlindStatusExt FStatusExt = TBlindStatusExt::bseNormal;
    int FPosition = 0;
    TBlindMode FMode = TBlindMode::amDisabled;
    bool FLocked = false;
    int FTimeout = 23;
    uint8_t FUnwindDelay = 0;
    uint8_t FCollapseDelay = 0;
    uint8_t FSlatsRotateTime = 0;
};

// A blind of the generation-20 module, whose status frame carries both blinds: blind 1 in the low
// nibbles, blind 2 in the high ones.
class TBlind_V3 : public TBlind_V2
{
public:
    using TBlind_V2::TBlind_V2;

protected:
    bool DecodeStatus(const TPacket& packet) override;
};

} // namespace Quorix
