#pragma once

#include "Quorix/IO/CustomBus.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace QuorixTest {

// A bus without a medium: it connects at once and keeps the frames written to it. Tests drive
// its failures by hand.
class TLoopBus : public Quorix::TCustomBus
{
public:
    explicit TLoopBus(Quorix::TConnectionMethod method = Quorix::TConnectionMethod::cnNetwork) : TCustomBus(method)
    {
        SetSendDelay(0);
    }
    ~TLoopBus() override { Close(); }

    // Reports a connection problem the way the transports do.
    void Fail(Quorix::TBusError error)
    {
        SetShouldStopImmediately(true);
        DoError(error);
    }
    // The connection ends without a Close.
    void Drop() { FConnected = false; }
    // The connection ends without a Close and the bus says so, as the transports do.
    void Lose()
    {
        FConnected = false;
        DoError(Quorix::TBusError::beConnectionClosed);
        DoDisconnect();
    }
    void Hold(bool value) { SetShouldStopImmediately(value); }
    // In pieces of at most ReadPiece bytes, as the transports read them: a memory dump of the
    // largest images is more than the packet parser holds at once.
    void Receive(const std::vector<uint8_t>& bytes)
    {
        for (std::size_t from = 0; from < bytes.size(); from += ReadPiece)
            ReceiveBytes(bytes.data() + from, int(std::min(ReadPiece, bytes.size() - from)));
    }
    static constexpr std::size_t ReadPiece = 1024;

    // Runs inside every write, on the UI thread, before the frame counts as written.
    std::function<void(Quorix::TPacket&)> OnWrite;
    std::vector<Quorix::TPacket> Written;
    // The bus drops the frames it is given, as a relay does before it may relay.
    std::atomic<bool> Dropping = false;

protected:
    void Connect() override
    {
        FConnected = true;
        DoConnect();
        DoIoReady();
    }
    void Disconnect() override { FConnected = false; }
    void AbortConnection() override {}
    bool GetConnected() const override { return FConnected; }
    bool WritePacket(Quorix::TPacket& packet) override
    {
        if (Dropping)
            return false;
        packet.Finalize();
        if (OnWrite)
            OnWrite(packet);
        Written.push_back(packet);
        return true;
    }

private:
    std::atomic<bool> FConnected = false;
};

} // namespace QuorixTest
