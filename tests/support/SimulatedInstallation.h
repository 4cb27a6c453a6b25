#pragma once

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/TcpBus.h"
#include "support/SimulatedLoopBus.h"
#include "support/SimulatedTcpBus.h"
#include "support/UiThread.h"

#include <memory>

namespace QuorixTest {

// The two roads to a simulated bus: the real TCP bus (without TLS) to a loopback server, or the
// loop bus inside the process.
enum class TSimulatedTransport { stTcp, stLoop };

// The TCP bus to a simulated bus on the loopback port.
inline std::unique_ptr<Quorix::TTcpBus> SimulatedTcpClient(quint16 port)
{
    auto tcp = std::make_unique<Quorix::TTcpBus>();
    tcp->SetHost(QStringLiteral("127.0.0.1"));
    tcp->SetPort(port);
    tcp->SetSSLOption(Quorix::TTCPSSL::tcpSSLOff);
    // The bus tries TLS first; the simulated bus never answers it.
    Quorix::TTcpBus::TTimeouts timeouts;
    timeouts.SslDetect = 50;
    timeouts.Reconnect = 0;
    tcp->SetTimeouts(timeouts);
    return tcp;
}

// Opens the bus for the installation with the send delay (ms); false when it was not ready in time.
inline bool OpenSimulatedBus(Quorix::TQuorix& installation, std::unique_ptr<Quorix::TCustomBus> bus, int sendDelay)
{
    bus->SetSendDelay(sendDelay);
    bool ready = false;
    Quorix::TBusLink link;
    link.OnIoReady = [&](Quorix::TCustomBus*) { ready = true; };
    installation.BusWrapper().RegisterLink(&link);
    installation.BusWrapper().Open(std::move(bus));
    const bool connected = WaitUntil([&] { return ready; }, 10000);
    installation.BusWrapper().UnregisterLink(&link);
    return connected;
}

// An installation connected to a simulated bus.
class TSimulatedInstallation
{
public:
    explicit TSimulatedInstallation(TSimulatedTransport transport = TSimulatedTransport::stTcp)
        : FServer(transport == TSimulatedTransport::stTcp ? std::make_unique<TSimulatedTcpBus>() : nullptr),
          FLoop(transport == TSimulatedTransport::stLoop ? std::make_unique<TSimulatedLoopBus>() : nullptr),
          Simulated(FServer ? static_cast<TSimulatedBus&>(*FServer) : *FLoop)
    {
    }

    // Connects with the send delay (ms); false when the connection was not made in time.
    bool Connect(int sendDelay = Quorix::TTcpBus::DefaultSendDelay)
    {
        std::unique_ptr<Quorix::TCustomBus> bus;
        if (FServer) {
            if (!FServer->IsListening())
                return false;
            bus = SimulatedTcpClient(FServer->Port());
        } else if (FLoop) {
            bus = std::move(FLoop);
        } else {
            return false; // the loop bus connects once
        }
        return OpenSimulatedBus(Installation, std::move(bus), sendDelay);
    }

    // The connection goes without the installation asking: the peer ends the session, or the loop
    // bus reports its loss.
    void LoseConnection()
    {
        if (FServer)
            FServer->DropClient();
        else if (auto* loop = dynamic_cast<TLoopBus*>(Installation.BusWrapper().Bus()))
            loop->Lose();
    }

    // Scans the addresses and waits until count modules are detected.
    bool Detect(uint8_t addrFrom, uint8_t addrTo, int count, int timeoutMs)
    {
        Installation.Scan(addrFrom, addrTo);
        return WaitUntil([&] { return DetectedCount() >= count; }, timeoutMs);
    }

    int DetectedCount() const
    {
        int count = 0;
        for (const Quorix::TModule* module : Installation.Modules())
            count += module->Detected() ? 1 : 0;
        return count;
    }

private:
    std::unique_ptr<TSimulatedTcpBus> FServer;
    // Until Connect hands it to the installation's bus wrapper, which owns it then.
    std::unique_ptr<TSimulatedLoopBus> FLoop;

public:
    // Declared before the installation: the installation closes its connection before the
    // simulated bus goes.
    TSimulatedBus& Simulated;
    Quorix::TQuorix Installation;
};

} // namespace QuorixTest
