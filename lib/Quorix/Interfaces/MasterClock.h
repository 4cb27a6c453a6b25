#pragma once

#include <QTime>

namespace Quorix {

// Whether a module is the bus's master clock and, where it supports one, the time of day at
// which it sends its daily update.
class TMasterClock
{
public:
    explicit TMasterClock(bool supportsUpdateTime) : FHasUpdateTime(supportsUpdateTime) {}

    bool IsMasterClock() const { return FIsMasterClock; }
    void SetIsMasterClock(bool value) { FIsMasterClock = value; }
    bool HasUpdateTime() const { return FHasUpdateTime; }
    QTime UpdateTime() const { return FUpdateTime; }
    void SetUpdateTime(QTime value) { FUpdateTime = value; }

private:
    bool FIsMasterClock = false;
    bool FHasUpdateTime;
    QTime FUpdateTime{0, 0};
};

// Offered by modules that can act as the bus's master clock.
class IMasterClock
{
public:
    virtual ~IMasterClock() = default;
    virtual TMasterClock& GetMasterClock() = 0;
};

// The module offers a master clock and is marked as the bus's master clock.
template <class TModuleClass>
bool IsModuleMasterClock(TModuleClass* module)
{
    auto* clock = dynamic_cast<IMasterClock*>(module);
    return clock && clock->GetMasterClock().IsMasterClock();
}

} // namespace Quorix
