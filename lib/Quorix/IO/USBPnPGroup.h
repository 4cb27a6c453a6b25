#pragma once

#include "Quorix/IO/BusTypes.h"
#include "Quorix/IO/UsbVendorId.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

class TUSBPnP;
class TUSBPortSource;

// A COM port of a USB interface and the connection method it stands for.
class TUSBConnectionInfo
{
public:
    TUSBConnectionInfo(QString port, TConnectionMethod connectionMethod)
        : FPort(std::move(port)), FConnectionMethod(connectionMethod)
    {
    }

    const QString& Port() const { return FPort; }
    TConnectionMethod ConnectionMethod() const { return FConnectionMethod; }

private:
    QString FPort;
    TConnectionMethod FConnectionMethod;
};

// Watches the five USB interface products and offers one list of their COM ports.
class TUSBPnPGroup
{
public:
    // With no source, the group watches the system's serial ports.
    explicit TUSBPnPGroup(TUSBPortSource* source = nullptr);
    ~TUSBPnPGroup();
    TUSBPnPGroup(const TUSBPnPGroup&) = delete;
    TUSBPnPGroup& operator=(const TUSBPnPGroup&) = delete;

    // Refreshes every watcher, rebuilds the list and fires OnChange; from then on every arrival
    // or removal of a watched device rebuilds the list and fires OnChange.
    void Enumerate();

    // The entry itself; idx from 0 to Count() - 1.
    const TUSBConnectionInfo& Item(int idx) const { return FList.at(std::size_t(idx)); }
    int Count() const { return int(FList.size()); }

    // "VID_xxxx&PID_yyyy" of a product of the maker.
    static QString HardwareId(uint16_t productId);

    std::function<void(TUSBPnPGroup* Sender)> OnChange;

private:
    struct TWatcher
    {
        std::unique_ptr<TUSBPnP> PnP;
        TConnectionMethod ConnectionMethod;
    };

    void HookWatchers(bool hook);
    void RebuildList();
    void WatcherChanged();

    std::unique_ptr<TUSBPortSource> FOwnSource;
    std::vector<TWatcher> FWatchers;
    std::vector<TUSBConnectionInfo> FList;
};

} // namespace Quorix
