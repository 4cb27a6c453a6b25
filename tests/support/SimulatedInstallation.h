#pragma once

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/TcpBus.h"
#include "support/SimulatedBus.h"
#include "support/UiThread.h"

#include <memory>

namespace QuorixTest {

// An installation connected through a real TCP bus, without TLS, to a simulated bus on loopback.
class TSimulatedInstallation
{
public:
    // Connects with the send delay (ms); false when the connection was not made in time.
    bool Connect(int sendDelay = Quorix::TTcpBus::DefaultSendDelay)
    {
        if (!Simulated.IsListening())
            return false;
        auto bus = std::make_unique<Quorix::TTcpBus>();
        bus->SetHost(QStringLiteral("127.0.0.1"));
        bus->SetPort(Simulated.Port());
        bus->SetSSLOption(Quorix::TTCPSSL::tcpSSLOff);
        // The bus tries TLS first; the simulated bus never answers it.
        Quorix::TTcpBus::TTimeouts timeouts;
        timeouts.SslDetect = 50;
        timeouts.Reconnect = 0;
        bus->SetTimeouts(timeouts);
        bus->SetSendDelay(sendDelay);
        bool ready = false;
        Quorix::TBusLink link;
        link.OnIoReady = [&](Quorix::TCustomBus*) { ready = true; };
        Installation.BusWrapper().RegisterLink(&link);
        Installation.BusWrapper().Open(std::move(bus));
        const bool connected = WaitUntil([&] { return ready; }, 10000);
        Installation.BusWrapper().UnregisterLink(&link);
        return connected;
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

    // Declared first: the installation closes its connection before the server goes.
    TSimulatedBus Simulated;
    Quorix::TQuorix Installation;
};

} // namespace QuorixTest
