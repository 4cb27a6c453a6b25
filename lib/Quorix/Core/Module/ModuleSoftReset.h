#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

namespace Quorix {

class TBusWrapper;
class TModule;
class TPacket;
struct TBusLink;
struct TModuleLink;

// Restarts one module from the tool: the module enters its bootloader and leaves it again at
// once, which restarts its firmware. When the module is running again, its forced outputs are
// cancelled and it is asked for its status. Destroy the object before its module and before the
// bus wrapper of the module's installation.
class TModuleSoftReset
{
public:
    // How long a restart waits at most for the module to come back, in milliseconds.
    static constexpr uint32_t DefaultResetTime = 15000;

    explicit TModuleSoftReset(TModule& module);
    ~TModuleSoftReset();
    TModuleSoftReset(const TModuleSoftReset&) = delete;
    TModuleSoftReset& operator=(const TModuleSoftReset&) = delete;

    uint32_t ResetTime() const { return FPowerUpTime; }
    void SetResetTime(uint32_t value) { FPowerUpTime = value; }
    // Starts one restart; a restart in progress starts over.
    void Reset();
    // The last restart is over and the module showed that it restarted: it reported its
    // bootloader started, or it powered up. False when the time ran out before it did.
    bool Succeeded() const { return FSucceeded; }

    // Called once per Reset, when the restart is over; see Succeeded.
    std::function<void(TModuleSoftReset* sender)> OnReset;

private:
    void ModulePacketReceived(const TPacket& packet);
    void BusPacketReceived(const TPacket& packet);
    void Finish();

    TModule& FModule;
    std::unique_ptr<TModuleLink> FModuleLink;
    std::unique_ptr<TBusLink> FBusLink;
    TBusWrapper* FBusWrapper = nullptr;
    uint32_t FPowerUpTime = DefaultResetTime;
    uint8_t FProcessorPart1 = 0;
    uint8_t FProcessorPart2 = 0;
    QTimer FPowerUpTimer;
    bool FExitRequested = false;
    // Also set while no restart runs, so that nothing ends a restart that was never started.
    bool FHasGivenBootSignal = true;
    bool FSucceeded = false;
};

} // namespace Quorix
