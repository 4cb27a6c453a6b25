#pragma once

#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/RelayMessages.h"

#include <QAbstractSocket>
#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QTcpSocket;
class QTimer;

namespace Quorix {

// Received bytes of the gateway relay that are not yet cut into messages; holds at most MaxSize.
class TByteBuffer
{
public:
    static constexpr int MaxSize = TRelayMessages::MaxMessageSize;

    TByteBuffer() : FBuffer(MaxSize + 1, 0) {}

    int FillCount() const { return FFill; }
    const uint8_t* Buffer() const { return FBuffer.data(); }

    // Appends count bytes (nothing for 0 or less). Raises when count exceeds MaxSize; discards
    // everything held first when the bytes would not fit.
    void Fill(const uint8_t* buffer, int count);
    // Removes the first count bytes (all of them when count exceeds the fill).
    void Shift(int count);

private:
    std::vector<uint8_t> FBuffer;
    int FFill = 0;
};

// The bus through the relay of a Domastra gateway server. Messages both ways are a 32-bit
// little-endian payload length, a 32-bit little-endian type and the payload. The client opens
// with its handshake text and 0x0F, logs in with user name and password, asks for the relay and
// then exchanges bus frames wrapped in messages. How it finds the messages in what it receives,
// junk included, is TRelayMessages's.
class TDomastraBus : public TCustomBus
{
public:
    using enum TRelayMessages::TMessageType;

    static constexpr int DefaultSendDelay = 30;
    // How long a message that may still prove a misreading waits for what follows it.
    static constexpr int DefaultSettleTime = 250;
    static constexpr int ReadSize = 32768;
    static constexpr int HeaderSize = TRelayMessages::HeaderSize;
    static constexpr int MaxPayload = TRelayMessages::MaxPayload;
    static constexpr int MaxHandshakeLength = 255;
    static constexpr int RecordPayloadSize = TRelayMessages::RecordPayloadSize;
    // User name, 0xFF and password.
    static constexpr int MaxCredentialsSize = RecordPayloadSize;

    TDomastraBus();
    ~TDomastraBus() override;

    // The texts below raise when they hold a character that the single-byte code page cannot
    // hold; the handshake also when it is longer than MaxHandshakeLength.
    QString Handshake() const;
    void SetHandshake(const QString& value);
    QString Host() const { return FHost; }
    void SetHost(const QString& value) { FHost = value; }
    int Port() const { return FPort; }
    void SetPort(int value) { FPort = value; }
    QString Username() const;
    void SetUsername(const QString& value);
    QString Password() const;
    void SetPassword(const QString& value);
    bool Authenticated() const { return FAuthenticated; }
    bool CanRelay() const { return FCanRelay; }
    // In milliseconds; tests shorten it.
    int SettleTime() const;
    void SetSettleTime(int value);

    // The received bytes not yet handled.
    const TByteBuffer& ReceiveBuffer() const { return FBuffer; }

    void SendHandshake();
    void SendPong();
    void SendRelayRequest();
    void SendExit();
    void SendCredentials();

protected:
    // Raises when user name and password together do not fit one credentials message.
    void Connect() override;
    void Disconnect() override;
    void AbortConnection() override {}
    bool GetConnected() const override { return FSocketActive && FAuthenticated; }
    bool GetIsConnecting() const override { return FConnecting && !FAuthenticated; }
    bool WritePacket(TPacket& packet) override;

private:
    void SendMessage(uint32_t type, QByteArrayView payload);
    void SocketConnected();
    void SocketDisconnected();
    void SocketError(QAbstractSocket::SocketError error);
    // Reads what the socket holds and handles the messages it completes.
    void ReadMessages();
    void HandleMessages();
    void Settled();
    void HandleMessage(uint32_t type, const uint8_t* payload, uint32_t length);
    // Reports the error and closes the connection in order (with an exit when established).
    void EndSession(TBusError error);

    bool FExitRequested = false;
    bool FHandlingMessages = false;
    // A byte was dropped and no message has been taken since.
    bool FResynchronising = false;
    // The message at the head waited its settle time.
    bool FSettled = false;
    std::unique_ptr<QTcpSocket> FClientSocket;
    std::unique_ptr<QTimer> FSettleTimer;
    TByteBuffer FBuffer;
    QByteArray FHandshake;
    bool FCanRelay = false;
    QByteArray FUsername;
    QByteArray FPassword;
    std::atomic<bool> FAuthenticated = false;
    std::atomic<bool> FConnecting = false;
    std::atomic<bool> FSocketActive = false;
    QString FHost;
    int FPort = 0;
};

} // namespace Quorix
