#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace QuorixTest {

// The far end of a pseudo-terminal pair: a serial bus opens Path(), the peer reads what the bus
// writes on its own thread and writes bytes back.
class TPtyPeer
{
public:
    // A peer that only counts what arrives keeps no bytes.
    explicit TPtyPeer(bool keepBytes = true) : FKeepBytes(keepBytes)
    {
        termios raw{};
        cfmakeraw(&raw);
        cfsetspeed(&raw, B38400);
        char name[128] = {};
        if (openpty(&FMaster, &FSlave, name, &raw, nullptr) != 0)
            return;
        FPath = QString::fromLocal8Bit(name);
        FReader = std::thread([this] { Read(); });
    }
    ~TPtyPeer()
    {
        Vanish();
        if (FSlave >= 0)
            close(FSlave);
    }
    TPtyPeer(const TPtyPeer&) = delete;
    TPtyPeer& operator=(const TPtyPeer&) = delete;

    bool IsValid() const { return FMaster >= 0; }
    // The absolute device path of the bus's end.
    const QString& Path() const { return FPath; }
    int MasterFd() const { return FMaster; }

    void Write(const std::vector<uint8_t>& bytes) { (void)::write(FMaster, bytes.data(), bytes.size()); }
    // Closes the peer's end: the bus's port hangs up.
    void Vanish()
    {
        FStop = true;
        if (FReader.joinable())
            FReader.join();
        if (FMaster >= 0)
            close(FMaster);
        FMaster = -1;
    }

    std::vector<uint8_t> Received() const
    {
        std::lock_guard lock(FLock);
        return FReceived;
    }
    std::size_t ReceivedCount() const
    {
        std::lock_guard lock(FLock);
        return FCount;
    }

private:
    void Read()
    {
        uint8_t buffer[4096];
        while (!FStop) {
            pollfd fd{FMaster, POLLIN, 0};
            if (poll(&fd, 1, 5) <= 0 || !(fd.revents & POLLIN))
                continue;
            const ssize_t n = ::read(FMaster, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            std::lock_guard lock(FLock);
            if (FKeepBytes)
                FReceived.insert(FReceived.end(), buffer, buffer + n);
            FCount += std::size_t(n);
        }
    }

    int FMaster = -1;
    int FSlave = -1;
    QString FPath;
    std::thread FReader;
    std::atomic<bool> FStop = false;
    mutable std::mutex FLock;
    std::vector<uint8_t> FReceived;
    std::size_t FCount = 0;
    bool FKeepBytes;
};

} // namespace QuorixTest
