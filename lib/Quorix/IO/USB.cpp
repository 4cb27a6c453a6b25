#include "Quorix/IO/USB.h"

#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>

namespace Quorix {

TUSBPortSource::~TUSBPortSource() = default;

void TUSBPortSource::AddWatcher(TUSBPnP* watcher)
{
    if (FWatchers.empty())
        FKnown = Ports();
    FWatchers.push_back(watcher);
    if (FWatchers.size() == 1)
        WatchingChanged();
}

void TUSBPortSource::RemoveWatcher(TUSBPnP* watcher)
{
    const auto it = std::find(FWatchers.begin(), FWatchers.end(), watcher);
    if (it == FWatchers.end())
        return;
    FWatchers.erase(it);
    if (FWatchers.empty())
        WatchingChanged();
}

void TUSBPortSource::Rescan()
{
    const QList<TUSBSerialPort> present = Ports();
    QStringList changed;
    for (const TUSBSerialPort& port : present) {
        if (!FKnown.contains(port))
            changed.append(port.HardwareId);
    }
    for (const TUSBSerialPort& port : std::as_const(FKnown)) {
        if (!present.contains(port))
            changed.append(port.HardwareId);
    }
    FKnown = present;
    for (const QString& hardwareId : std::as_const(changed)) {
        const std::vector<TUSBPnP*> watchers = FWatchers;
        for (TUSBPnP* watcher : watchers) {
            if (std::find(FWatchers.begin(), FWatchers.end(), watcher) != FWatchers.end())
                watcher->DeviceChanged(hardwareId);
        }
    }
}

TSystemUSBPortSource::TSystemUSBPortSource() : FTimer(std::make_unique<QTimer>())
{
    FTimer->setInterval(RescanInterval);
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Rescan(); });
}

TSystemUSBPortSource::~TSystemUSBPortSource() = default;

QList<TUSBSerialPort> TSystemUSBPortSource::Ports() const
{
    QList<TUSBSerialPort> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            ports.append({info.portName(), QString::asprintf("USB\\VID_%04X&PID_%04X", info.vendorIdentifier(),
                                                             info.productIdentifier())});
        }
    }
    return ports;
}

void TSystemUSBPortSource::WatchingChanged()
{
    if (HasWatchers())
        FTimer->start();
    else
        FTimer->stop();
}

TUSBPnP::TUSBPnP(TUSBPortSource& source, QString hardwareId) : FSource(source), FHardwareId(std::move(hardwareId))
{
    StartNotifications();
}

TUSBPnP::~TUSBPnP()
{
    StopNotifications();
}

void TUSBPnP::StartNotifications()
{
    if (FNotifying)
        return;
    FSource.AddWatcher(this);
    FNotifying = true;
}

void TUSBPnP::StopNotifications()
{
    if (!FNotifying)
        return;
    FSource.RemoveWatcher(this);
    FNotifying = false;
}

void TUSBPnP::Refresh()
{
    FPorts.clear();
    const QList<TUSBSerialPort> ports = FSource.Ports();
    for (const TUSBSerialPort& port : ports) {
        if (Matches(port.HardwareId))
            FPorts.append(port.Port);
    }
    if (OnChange)
        OnChange(this);
}

void TUSBPnP::DeviceChanged(const QString& hardwareId)
{
    if (Matches(hardwareId))
        Refresh();
}

} // namespace Quorix
