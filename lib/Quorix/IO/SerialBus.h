#pragma once

#include "Quorix/IO/CustomBus.h"

#include <QSerialPort>

#include <memory>
#include <optional>

namespace Quorix {

class TUSBConnectionInfo;

// The bus through a serial port or a USB interface that appears as one: 38400 baud, 8 data bits,
// no parity, 1 stop bit, RTS on, DTR off, no flow control.
class TSerialBus : public TCustomBus
{
public:
    static constexpr int DefaultSendDelay = 50;
    static constexpr int DefaultBaudRate = 38400;
    static constexpr int InputBufferSize = 32768;

    explicit TSerialBus(TConnectionMethod type = TConnectionMethod::cnDirectCable);
    ~TSerialBus() override;

    // A serial bus with the entry's connection method and port.
    static std::unique_ptr<TSerialBus> CreateSerialBus(const TUSBConnectionInfo& info);

    // The port name; an absolute device path or a name under /dev.
    QString Port() const { return FComPort->portName(); }
    void SetPort(const QString& value) { FComPort->setPortName(value); }
    int BaudRate() const { return FComPort->baudRate(); }

    // The bus error for an error of the port, or nothing for the port's "no error".
    static std::optional<TBusError> MapError(QSerialPort::SerialPortError error, bool portOpen);

protected:
    void Connect() override;
    void Disconnect() override;
    void AbortConnection() override {}
    bool GetConnected() const override { return FComPort->isOpen(); }
    bool WritePacket(TPacket& packet) override;

private:
    void PortError(QSerialPort::SerialPortError error);
    void PortReadyRead();
    void SetControlLines();

    std::unique_ptr<QSerialPort> FComPort;
    bool FSettingLines = false;
};

} // namespace Quorix
