#pragma once

#include <QSemaphore>

#include <cstdint>

namespace Quorix {

enum class TTransferMode : uint8_t { tmRead = 0, tmWrite = 1 };
enum class TTransferSpeed : uint8_t { tsSingle = 0, tsBulk = 1 };

// The state of the memory transfer a module runs or ran last.
class TTransfer
{
public:
    TTransfer() = default;
    TTransfer(const TTransfer&) = delete;
    TTransfer& operator=(const TTransfer&) = delete;

    void StartRead(int addrFrom, int addrTo)
    {
        Start(addrFrom, addrTo, true);
        Mode = TTransferMode::tmRead;
    }
    void StartWrite(int addrFrom, int addrTo, bool fullWrite)
    {
        Start(addrFrom, addrTo, true);
        Mode = TTransferMode::tmWrite;
        Full = fullWrite;
    }
    // A read that the module started by itself with a memory dump.
    void StartUnitiatedRead(int addrFrom, int addrTo)
    {
        Start(addrFrom, addrTo, false);
        Mode = TTransferMode::tmRead;
    }
    bool HasMore() const { return Addr <= AddrTo; }

    // Makes the handling of one memory reply exclusive; never taken twice by one handler.
    void Acquire() { FLockEvent.acquire(); }
    void Release() { FLockEvent.release(); }

    TTransferSpeed TransferSpeed() const { return FTransferSpeed; }
    void SetTransferSpeed(TTransferSpeed value) { FTransferSpeed = value; }
    TTransferSpeed InitialTransferSpeed() const { return FInitialTransferSpeed; }
    void SetInitialTransferSpeed(TTransferSpeed value) { FInitialTransferSpeed = value; }

    // Set at every start, cleared only when the engine stops a transfer.
    bool Active = false;
    int AddrFrom = 0;
    int AddrTo = 0; // inclusive
    int Addr = 0;   // the next address to transfer
    TTransferMode Mode = TTransferMode::tmRead;
    bool Full = false; // a write of every writable byte, not only the changed ones
    bool HasInitiated = false;

private:
    void Start(int addrFrom, int addrTo, bool hasInitiated)
    {
        Active = true;
        HasInitiated = hasInitiated;
        Addr = addrFrom;
        AddrFrom = addrFrom;
        AddrTo = addrTo;
        FTransferSpeed = FInitialTransferSpeed;
    }

    TTransferSpeed FTransferSpeed = TTransferSpeed::tsSingle;
    TTransferSpeed FInitialTransferSpeed = TTransferSpeed::tsSingle;
    QSemaphore FLockEvent{1};
};

} // namespace Quorix
