#pragma once

#include "Quorix/IO/USB.h"
#include "Quorix/IO/USBPnPGroup.h"

namespace QuorixTest {

// A device's hardware id as the system reports it: of the maker's vendor id unless another is given.
inline QString DeviceId(uint16_t productId, uint16_t vendorId = Quorix::UsbVendorId)
{
    return QString::asprintf("USB\\VID_%04X&PID_%04X\\5&1A2B", vendorId, productId);
}

// The serial ports of USB devices as a test sets them; a plug or unplug rescans at once.
class FakePortSource : public Quorix::TUSBPortSource
{
public:
    QList<Quorix::TUSBSerialPort> Ports() const override { return FPorts; }
    void Plug(const QString& port, uint16_t productId, uint16_t vendorId = Quorix::UsbVendorId)
    {
        FPorts.append({port, DeviceId(productId, vendorId)});
        PortsFound(FPorts);
    }
    void Unplug(const QString& port)
    {
        FPorts.removeIf([&](const Quorix::TUSBSerialPort& p) { return p.Port == port; });
        PortsFound(FPorts);
    }

    QList<Quorix::TUSBSerialPort> FPorts;
};

} // namespace QuorixTest
