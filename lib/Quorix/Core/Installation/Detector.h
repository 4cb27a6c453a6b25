#pragma once

#include "Quorix/Core/Module/Module.h"

#include <functional>
#include <memory>

namespace Quorix {

class TBusWrapper;
class TModules;
class TPacket;
struct TBusLink;

class TDetector;
using TDetectorModuleEvent = std::function<void(TDetector* sender, TModule* module)>;

// Tells which channel of a known module just reported activity on the bus, so that a window can
// point at the channel the user operates. It only reads frames.
class TDetector
{
public:
    // modules: the known modules, which the detector does not own.
    explicit TDetector(const TModules& modules);
    ~TDetector();
    TDetector(const TDetector&) = delete;
    TDetector& operator=(const TDetector&) = delete;

    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    TBusWrapper* BusWrapper() const { return FBusWrapper; }
    // Moves the detector's bus link from the present wrapper to value.
    void SetBusWrapper(TBusWrapper* value);
    const TModules& Modules() const { return FModules; }

    // Sender: the channel's module.
    TChannelNotifyEvent OnChannelDetected;
    TDetectorModuleEvent OnModuleDetected;

private:
    void PacketReceived(const TPacket& packet);

    bool FActive = false;
    TBusWrapper* FBusWrapper = nullptr;
    const TModules& FModules;
    std::unique_ptr<TBusLink> FBusLink;
};

} // namespace Quorix
