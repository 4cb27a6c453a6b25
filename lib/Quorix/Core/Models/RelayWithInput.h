#pragma once

#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Interfaces/Capabilities.h"

// The one-relay module with an external push-button input (TKMQ13): one real relay, four virtual
// ones and the input, in the five pages of the second-generation relay family with a layout of
// its own.
namespace Quorix {

// The external input: it initiates actions and reports its presses.
class TQ13Input : public TChannel, public ISimulatableInput, public IPushButtonStatus, public IResponseTime
{
public:
    TQ13Input(TChannels& owner, uint8_t id);

    // 0 released, 1 pressed, 2 long pressed.
    uint8_t Status() const { return FStatus; }
    // A different value is stored and the status change notified.
    void SetStatus(uint8_t value);

    TPushButtonStatus GetPushButtonStatus() override { return TPushButtonStatus(FStatus); }
    TResponseTime GetResponseTime() override { return FResponseTime; }
    void SetResponseTime(TResponseTime value) override { FResponseTime = value; }
    bool IsActive() const override { return FStatus != 0; }
    // Button status (0x00).
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;

private:
    void HandleButtonStatus(const TPacket& packet);

    uint8_t FStatus = 0;
    TResponseTime FResponseTime = TResponseTime::rt65ms;
};

class TKMQ13 : public TKMRY_V2, public IModuleLongPressedDelay
{
public:
    // Every relay's page has room for this many action records, whatever the build.
    static constexpr int RelayActionLimit = 35;

    TKMQ13();

    TQ13Input& Input() const { return *FInput; }
    TLongPressedDelay GetLongPressedDelay() override { return FLongPressedDelay; }
    void SetLongPressedDelay(TLongPressedDelay value) override { FLongPressedDelay = value; }

    void SetBuild(int value) override;
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    TQ13Input* FInput = nullptr;
    TLongPressedDelay FLongPressedDelay = TLongPressedDelay::lpd1s;
};

} // namespace Quorix
