/*
 * Tracks which USB serial ports are present and tells watchers when one with their hardware id
 * comes or goes. While at least one watcher is registered with the system source, a worker thread
 * lists the ports and queues each changed list to the owner's thread, where PortsFound compares it
 * with the known ports and calls DeviceChanged. A TUSBPnP whose id matches then rebuilds its port
 * names and fires OnChange. Watchers hold a reference to the source, so the source must outlive
 * them.
 */
#include "Quorix/IO/USB.h"

#include <QEventLoop>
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
    // The baseline is taken before WatchingChanged, because the worker starts out from KnownPorts.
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
    // A port is compared by name and id together: if a port name passes from device A to device B,
    // B's id is listed as arrived and then A's as gone.
    QStringList changed;
    for (const TUSBSerialPort& port : present) {
        if (!FKnown.contains(port))
            changed.append(port.HardwareId);
    }
    for (const TUSBSerialPort& port : std::as_const(FKnown)) {
        if (!present.contains(port))
            changed.append(port.HardwareId);
    }
    // Updated before the calls, since DeviceChanged reads the present ports from here.
    FKnown = present;
    for (const QString& hardwareId : std::as_const(changed)) {
        // A callback may add or remove watchers. The copy keeps the iteration valid, and the
        // lookup skips a watcher removed meanwhile.
        const std::vector<TUSBPnP*> watchers = FWatchers;
        for (TUSBPnP* watcher : watchers) {
            if (std::find(FWatchers.begin(), FWatchers.end(), watcher) != FWatchers.end())
                watcher->DeviceChanged(hardwareId);
        }
    }
}

TSystemUSBPortSource::TSystemUSBPortSource(TPortLister lister)
    : FLister(std::move(lister)), FReceiver(std::make_unique<QObject>())
{
}

TSystemUSBPortSource::~TSystemUSBPortSource()
{
    StopRescans();
}

QList<TUSBSerialPort> TSystemUSBPortSource::SystemPorts()
{
    QList<TUSBSerialPort> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            // Ids are padded to four upper-case hex digits: vendor 0x12 with product 0xAB gives
            // "USB\VID_0012&PID_00AB".
            ports.append({info.portName(), QString::asprintf("USB\\VID_%04X&PID_%04X", info.vendorIdentifier(),
                                                             info.productIdentifier())});
        }
    }
    return ports;
}

void TSystemUSBPortSource::StartRescans()
{
    // The worker keeps the last list it handed over, starting from the one the owner knows now:
    // while the ports stay as they are, the owner's thread hears nothing.
    auto rescan = [this, known = KnownPorts(), generation = FGeneration, interval = FInterval]() mutable {
        QTimer timer;
        timer.setInterval(interval);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QList<TUSBSerialPort> present = FLister();
            if (present == known)
                return;
            known = present;
            QMetaObject::invokeMethod(FReceiver.get(), [this, present = std::move(present), generation] {
                if (generation == FGeneration)
                    PortsFound(present);
            }, Qt::QueuedConnection);
        });
        timer.start();
        QEventLoop loop;
        loop.exec();
    };
    FWorker.reset(QThread::create(std::move(rescan)));
    FWorker->start();
}

void TSystemUSBPortSource::StopRescans()
{
    if (!FWorker)
        return;
    // A listing under way ends first; a list it hands over is dropped by its generation.
    FWorker->quit();
    // The worker uses members of this object, so it must have ended before they are destroyed or a
    // new worker starts.
    FWorker->wait();
    FWorker.reset();
}

void TSystemUSBPortSource::WatchingChanged()
{
    ++FGeneration;
    StopRescans();
    if (HasWatchers())
        StartRescans();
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
    // A second registration would survive StopNotifications, which removes one entry, and leave a
    // dangling pointer in the source.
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
