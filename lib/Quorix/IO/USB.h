#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QThread;

namespace Quorix {

class TUSBPnP;

// A serial port of a USB device, with the device's hardware id text "USB\VID_xxxx&PID_yyyy".
struct TUSBSerialPort
{
    QString Port;
    QString HardwareId;

    bool operator==(const TUSBSerialPort&) const = default;
};

// Lists the serial ports of the USB devices present and tells the registered watchers about
// every device that arrived or left since the last rescan. A source rescans in one way of its
// own, so that no two rescans run at once.
class TUSBPortSource
{
public:
    virtual ~TUSBPortSource();

    // The ports present now; asking may take a while.
    virtual QList<TUSBSerialPort> Ports() const = 0;
    // The ports as the last rescan found them.
    const QList<TUSBSerialPort>& KnownPorts() const { return FKnown; }

    void AddWatcher(TUSBPnP* watcher);
    void RemoveWatcher(TUSBPnP* watcher);

protected:
    // A rescan found these ports present: compares them with those of the last rescan and passes
    // the hardware id of each port that came or went to every watcher.
    void PortsFound(const QList<TUSBSerialPort>& present);
    bool HasWatchers() const { return !FWatchers.empty(); }
    // The first watcher was added or the last one removed.
    virtual void WatchingChanged() {}

private:
    std::vector<TUSBPnP*> FWatchers;
    QList<TUSBSerialPort> FKnown;
};

// The serial ports of the system (QSerialPortInfo), rescanned while anyone watches them. Listing
// the system's ports takes long enough to stall the UI thread, and the ports seldom change: a
// worker thread lists them periodically and hands a list to the thread that owns the source only
// when it differs from the last one that thread knows of. The worker's rescan is the only one.
class TSystemUSBPortSource : public TUSBPortSource
{
public:
    using TPortLister = std::function<QList<TUSBSerialPort>()>;

    // How often the system's ports are compared with the last known ones, in milliseconds.
    static constexpr int RescanInterval = 1000;

    // The lister runs on the worker thread too; by default it lists the system's serial ports.
    explicit TSystemUSBPortSource(TPortLister lister = SystemPorts);
    ~TSystemUSBPortSource() override;

    QList<TUSBSerialPort> Ports() const override { return FLister(); }
    static QList<TUSBSerialPort> SystemPorts();
    // Tests shorten the rescan period; it holds from the next start of watching.
    void SetRescanInterval(int ms) { FInterval = ms; }

protected:
    void WatchingChanged() override;

private:
    void StartRescans();
    void StopRescans();

    TPortLister FLister;
    int FInterval = RescanInterval;
    // Takes the lists the worker hands over, on the owner's thread.
    std::unique_ptr<QObject> FReceiver;
    std::unique_ptr<QThread> FWorker;
    // A list handed over before the watching stopped or started again reports nothing.
    int FGeneration = 0;
};

// Watches one USB hardware id ("VID_xxxx&PID_yyyy", matched case-insensitively as part of a
// device's hardware id) and keeps the port names of the present devices with that id.
class TUSBPnP
{
public:
    // Starts watching the source's device changes at once.
    TUSBPnP(TUSBPortSource& source, QString hardwareId);
    ~TUSBPnP();
    TUSBPnP(const TUSBPnP&) = delete;
    TUSBPnP& operator=(const TUSBPnP&) = delete;

    const QString& HardwareId() const { return FHardwareId; }
    const QStringList& Ports() const { return FPorts; }

    // Rebuilds Ports from the present devices, then fires OnChange.
    void Refresh() { RefreshFrom(FSource.Ports()); }
    void StartNotifications();
    void StopNotifications();
    // A device arrived or left: refreshes when it carries the watched id.
    void DeviceChanged(const QString& hardwareId);

    std::function<void(TUSBPnP* Sender)> OnChange;

private:
    void RefreshFrom(const QList<TUSBSerialPort>& ports);
    bool Matches(const QString& hardwareId) const { return hardwareId.contains(FHardwareId, Qt::CaseInsensitive); }

    TUSBPortSource& FSource;
    bool FNotifying = false;
    QString FHardwareId;
    QStringList FPorts;
};

} // namespace Quorix
