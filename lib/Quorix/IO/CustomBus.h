#pragma once

#include "Quorix/IO/BusTypes.h"
#include "Quorix/IO/Dispatcher.h"
#include "Quorix/IO/PacketParser.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace Quorix {

// The abstract bus connection. It owns the packet parser and the send queue with its sender
// thread, reports what happens on the connection through its events, and implements opening,
// closing, aborting and sending on top of the abstract operations that each transport fills in.
// A bus object serves one connection; it lives on the UI thread.
//
// A transport's destructor calls Close() while its medium still exists: the base cannot close
// through the abstract operations once the transport part is gone.
class TCustomBus : public QObject
{
public:
    explicit TCustomBus(TConnectionMethod connectionMethod);
    ~TCustomBus() override;

    // Traffic can be written. May be read from another thread by Send.
    bool Connected() const { return GetConnected(); }
    bool IsConnecting() const { return GetIsConnecting(); }
    // The default pre-delay of a send, in milliseconds.
    int SendDelay() const { return FSendDelay; }
    void SetSendDelay(int value) { FSendDelay = value; }
    bool ShouldStopImmediately() const { return FShouldStopImmediately; }
    TConnectionMethod ConnectionMethod() const { return FConnectionMethod; }

    // Starts connecting when not connected; the outcome comes as OnConnect and OnIoReady or OnError.
    void Open();
    // Disconnects when connected, frees the queued sends, then always fires OnDisconnect and
    // clears ShouldStopImmediately.
    void Close();
    // Frees the queued sends and drops a connection attempt at once.
    void Abort();

    // When connected, queues a clone of packet with the callback and the delays (ms; the
    // pre-delay defaults to SendDelay); otherwise nothing happens and the callback never runs.
    // Also called from other threads than the UI thread.
    void Send(const TPacket& packet, TBusDataEvent callback = nullptr);
    void Send(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay = 0);
    // Writes one frame at once; only the sender thread calls it, through the UI thread. Nothing
    // when ShouldStopImmediately is set; EBusError "Send failed. Port is closed." when not
    // connected (the sender thread never writes a request once the connection ended); no OnSend
    // when the transport dropped the frame or the write itself failed.
    void SendBlocking(TPacket& packet);

    TPacketParser& Parser() { return FParser; }
    TDispatcher& Dispatcher() { return *FDispatcher; }

    TBusNotifyEvent OnConnect;
    TBusNotifyEvent OnDisconnect;
    TBusDataEvent OnReceive;
    TBusDataEvent OnSend;
    TBusNotifyEvent OnIoReady;
    TBusNotifyEvent OnBusStatusChanged; // no part of the bus layer fires it
    TBusErrorEvent OnError;

protected:
    virtual void DoConnect();
    // Frees the queued sends, then fires OnDisconnect: a transport calls it when its connection
    // ended, whoever ended it.
    virtual void DoDisconnect();
    virtual void DoIoReady();
    virtual void DoError(TBusError error);
    virtual void DoReceive(const TPacket& packet);
    virtual void DoSend(const TPacket& packet);
    virtual void DoBusStatusChanged();

    // Start connecting.
    virtual void Connect() = 0;
    // End the connection.
    virtual void Disconnect() = 0;
    // Drop a connection attempt at once.
    virtual void AbortConnection() = 0;
    virtual bool GetConnected() const = 0;
    virtual bool GetIsConnecting() const { return false; }
    // Finalize the frame and write it to the medium now; false when the transport dropped it
    // instead (it is then not reported as sent).
    virtual bool WritePacket(TPacket& packet) = 0;

    void SetShouldStopImmediately(bool value) { FShouldStopImmediately = value; }
    // Feeds received bytes to the parser and fires OnReceive for every complete frame in turn.
    void ReceiveBytes(const uint8_t* bytes, int count);

private:
    TPacketParser FParser;
    std::atomic<bool> FShouldStopImmediately = false;
    int FSendDelay = 0;
    TConnectionMethod FConnectionMethod;
    std::unique_ptr<TDispatcher> FDispatcher;
};

} // namespace Quorix
