#include "Quorix/IO/SerialBus.h"

#include "Quorix/IO/USBPnPGroup.h"

#include <array>

namespace Quorix {

TSerialBus::TSerialBus(TConnectionMethod type) : TCustomBus(type), FComPort(std::make_unique<QSerialPort>())
{
    FComPort->setBaudRate(DefaultBaudRate);
    FComPort->setDataBits(QSerialPort::Data8);
    FComPort->setParity(QSerialPort::NoParity);
    FComPort->setStopBits(QSerialPort::OneStop);
    FComPort->setFlowControl(QSerialPort::NoFlowControl);
    FComPort->setReadBufferSize(InputBufferSize);
    connect(FComPort.get(), &QSerialPort::errorOccurred, this, &TSerialBus::PortError);
    connect(FComPort.get(), &QSerialPort::readyRead, this, &TSerialBus::PortReadyRead);
    SetSendDelay(DefaultSendDelay);
}

TSerialBus::~TSerialBus()
{
    Close();
    FComPort->disconnect(this);
}

std::unique_ptr<TSerialBus> TSerialBus::CreateSerialBus(const TUSBConnectionInfo& info)
{
    auto bus = std::make_unique<TSerialBus>(info.ConnectionMethod());
    bus->SetPort(info.Port());
    return bus;
}

std::optional<TBusError> TSerialBus::MapError(QSerialPort::SerialPortError error, bool portOpen)
{
    switch (error) {
    case QSerialPort::NoError:
        return std::nullopt;
    case QSerialPort::DeviceNotFoundError:
        return portOpen ? TBusError::beConnectionClosedUnexpected : TBusError::beCannotFindEndpoint;
    // The device is gone or stopped working; a read fails only when the line hung up.
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
        return TBusError::beConnectionClosedUnexpected;
    default:
        return TBusError::beUnexpectedError;
    }
}

void TSerialBus::Connect()
{
    // A failed open reports itself through the error mapping.
    if (!FComPort->open(QIODevice::ReadWrite))
        return;
    SetControlLines();
    DoConnect();
    DoIoReady();
}

void TSerialBus::Disconnect()
{
    FComPort->close();
}

// Pseudo-terminals and some adapters have no control lines; that is no reason to fail the open.
void TSerialBus::SetControlLines()
{
    FSettingLines = true;
    const bool dtr = FComPort->setDataTerminalReady(false);
    const bool rts = FComPort->setRequestToSend(true);
    FSettingLines = false;
    if (!dtr || !rts) {
        qCWarning(lcBus) << "Cannot set the control lines of" << FComPort->portName() << ":" << FComPort->errorString();
        FComPort->clearError();
    }
}

bool TSerialBus::WritePacket(TPacket& packet)
{
    const TRawPacket raw = packet.Finalize();
    // A failing write reaches PortError through the port's error signal.
    FComPort->write(reinterpret_cast<const char*>(raw.data()), packet.Size());
    FComPort->flush();
    return true;
}

void TSerialBus::PortError(QSerialPort::SerialPortError error)
{
    if (FSettingLines && error == QSerialPort::UnsupportedOperationError)
        return;
    const bool open = FComPort->isOpen();
    const auto busError = MapError(error, open);
    // Only the first error of a connection is reported.
    if (!busError || ShouldStopImmediately())
        return;
    SetShouldStopImmediately(true);
    DoError(*busError);
    // The connection is over: nothing more goes through the port, and the port of a vanished
    // device keeps signalling errors as fast as the event loop runs until it is closed. It ends
    // as a dropped session of the other transports does, with the disconnect that takes the
    // program offline. Not inside the port's own signal.
    if (open) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!ShouldStopImmediately() || !FComPort->isOpen())
                    return;
                FComPort->close();
                DoDisconnect();
            },
            Qt::QueuedConnection);
    }
}

void TSerialBus::PortReadyRead()
{
    std::array<char, InputBufferSize> buffer;
    while (FComPort->isOpen() && FComPort->bytesAvailable() > 0) {
        const qint64 count = FComPort->read(buffer.data(), InputBufferSize);
        if (count <= 0)
            break;
        ReceiveBytes(reinterpret_cast<const uint8_t*>(buffer.data()), int(count));
    }
}

} // namespace Quorix
