#include "Quorix/IO/USB.h"

#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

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

void TUSBPortSource::PortsFound(const QList<TUSBSerialPort>& present)
{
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

TSystemUSBPortSource::TSystemUSBPortSource(TPortLister lister)
    : FLister(std::move(lister)), FTimer(std::make_unique<QTimer>())
{
    FTimer->setInterval(RescanInterval);
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { StartRescan(); });
}

TSystemUSBPortSource::~TSystemUSBPortSource()
{
    FTimer->stop();
    WaitForRescan();
}

QList<TUSBSerialPort> TSystemUSBPortSource::SystemPorts()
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

void TSystemUSBPortSource::SetRescanInterval(int ms)
{
    FTimer->setInterval(ms);
}

void TSystemUSBPortSource::StartRescan()
{
    // A rescan that is still running makes this tick's.
    if (FRescan)
        return;
    auto found = std::make_shared<QList<TUSBSerialPort>>();
    FRescan = QThread::create([lister = FLister, found] { *found = lister(); });
    QObject::connect(FRescan, &QThread::finished, FTimer.get(), [this, found, generation = FGeneration] {
        FRescan->deleteLater();
        FRescan = nullptr;
        if (generation == FGeneration)
            PortsFound(*found);
    });
    FRescan->start();
}

void TSystemUSBPortSource::WaitForRescan()
{
    if (!FRescan)
        return;
    FRescan->disconnect(FTimer.get());
    FRescan->wait();
    delete std::exchange(FRescan, nullptr);
}

void TSystemUSBPortSource::WatchingChanged()
{
    ++FGeneration;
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

void TUSBPnP::RefreshFrom(const QList<TUSBSerialPort>& ports)
{
    FPorts.clear();
    for (const TUSBSerialPort& port : ports) {
        if (Matches(port.HardwareId))
            FPorts.append(port.Port);
    }
    if (OnChange)
        OnChange(this);
}

void TUSBPnP::DeviceChanged(const QString& hardwareId)
{
    // Told during a rescan: the ports it found are the present ones.
    if (Matches(hardwareId))
        RefreshFrom(FSource.KnownPorts());
}

} // namespace Quorix
