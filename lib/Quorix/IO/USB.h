#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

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
// every device that arrived or left since the last rescan.
class TUSBPortSource
{
public:
    virtual ~TUSBPortSource();

    virtual QList<TUSBSerialPort> Ports() const = 0;
    // Compares the present ports with those of the last rescan and passes the hardware id of
    // each port that came or went to every watcher.
    void Rescan();

    void AddWatcher(TUSBPnP* watcher);
    void RemoveWatcher(TUSBPnP* watcher);

protected:
    bool HasWatchers() const { return !FWatchers.empty(); }
    // The first watcher was added or the last one removed.
    virtual void WatchingChanged() {}

private:
    std::vector<TUSBPnP*> FWatchers;
    QList<TUSBSerialPort> FKnown;
};

// The serial ports of the system (QSerialPortInfo), rescanned while anyone watches them.
class TSystemUSBPortSource : public TUSBPortSource
{
public:
    // How often the system's ports are compared with the last known ones, in milliseconds.
    static constexpr int RescanInterval = 1000;

    TSystemUSBPortSource();
    ~TSystemUSBPortSource() override;

    QList<TUSBSerialPort> Ports() const override;

protected:
    void WatchingChanged() override;

private:
    std::unique_ptr<QTimer> FTimer;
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
    void SetHardwareId(const QString& value) { FHardwareId = value; }
    const QStringList& Ports() const { return FPorts; }

    // Rebuilds Ports from the present devices, then fires OnChange.
    void Refresh();
    void StartNotifications();
    void StopNotifications();
    // A device arrived or left: refreshes when it carries the watched id.
    void DeviceChanged(const QString& hardwareId);

    std::function<void(TUSBPnP* Sender)> OnChange;

private:
    bool Matches(const QString& hardwareId) const { return hardwareId.contains(FHardwareId, Qt::CaseInsensitive); }

    TUSBPortSource& FSource;
    bool FNotifying = false;
    QString FHardwareId;
    QStringList FPorts;
};

} // namespace Quorix
