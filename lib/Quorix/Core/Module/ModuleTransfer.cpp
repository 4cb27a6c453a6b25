// The module memory protocol: reads and writes of a module's memory image in single bytes,
// 4-byte blocks or one memory dump, driven by the module's replies and the time-out timer.

#include "Quorix/Core/Module/Module.h"

#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Numbers.h"
#include "Quorix/Translate.h"
#include "Quorix/Commands/Commands.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace Quorix {

namespace {

constexpr int BlockSize = 4;

// Holds the transfer lock while one reply is handled.
class TTransferLock
{
public:
    explicit TTransferLock(TTransfer& transfer) : FTransfer(transfer) { FTransfer.Acquire(); }
    ~TTransferLock() { FTransfer.Release(); }
    TTransferLock(const TTransferLock&) = delete;
    TTransferLock& operator=(const TTransferLock&) = delete;

private:
    TTransfer& FTransfer;
};

// The memory address of a reply: data bytes 1 and 2.
int ReplyAddress(const TPacket& packet)
{
    return packet.Data(1) << 8 | packet.Data(2);
}

} // namespace

void TModule::ReadMemory()
{
    ReadMemory(0, GetTruncatedMemorySize() - 1);
}

void TModule::ReadMemory(int addr)
{
    ReadMemory(addr, addr);
}

void TModule::ReadMemory(int addrFrom, int addrTo)
{
    if (FWriteProtected) {
        // Nothing is read, but whoever waits for the read hears that it is over.
        FTimeout->stop();
        FTransferRunning = false;
        FModuleLinks->NotifyTransferComplete();
        return;
    }
    FTransfer->StartRead(addrFrom, addrTo);
    FTransferRunning = true;
    FTimeoutCnt = 0;
    FTimeout->start();
    ResumeBackup();
}

void TModule::WriteMemory()
{
    WriteMemory(0, FMemory->Size() - 1);
}

void TModule::WriteMemory(int addr)
{
    WriteMemory(addr, addr);
}

void TModule::WriteMemory(int addrFrom, int addrTo)
{
    if (FWriteProtected) {
        EndTransfer();
        return;
    }
    const int last = FMemory->Size() - 1;
    if (!FOnlyWriteChanges && HasChangeMarker() && FMemory->Size() > 0 && addrFrom <= last && last <= addrTo) {
        FMemory->SetWriteProtected(last, false);
        FMemory->SetData(last, 0);
    }
    if (!FOnlyWriteChanges && FMemory->Size() > 0) {
        FMemory->UnverifySnapshot(std::max(addrFrom, 0), std::min(addrTo, last));
        FMemory->CalculateNumChanged();
    }
    FTransfer->StartWrite(addrFrom, addrTo, !FOnlyWriteChanges);
    FTransferRunning = true;
    FTimeoutCnt = 0;
    FTimeout->start();
    ResumeRestore(false);
}

void TModule::CaptureMemoryDump()
{
    FTransfer->StartUnitiatedRead(0, GetTruncatedMemorySize() - 1);
    FTransferRunning = true;
    FTimeoutCnt = 0;
    // The tool that asked for the dump may never finish it: the time-out ends the capture, and
    // with it the bus lock, like any other transfer.
    FTimeout->start();
    ResumeBackup();
}

void TModule::StopTransfer()
{
    // A protected module stops its timer too: a timer left running would time out for ever.
    FTimeout->stop();
    FTransfer->Active = false;
    FTransferRunning = false;
    // What the module confirmed before the stop is no longer counted as changed.
    if (FTransfer->Mode == TTransferMode::tmWrite)
        FMemory->CalculateNumChanged();
    FModuleLinks->NotifyTransferTimeout();
}

void TModule::ResumeBackup()
{
    TTransfer& t = *FTransfer;
    if (t.Addr == t.AddrFrom && FTimeoutCnt == 0)
        FModuleLinks->NotifyTransferStart(t);
    if (!SkipBytes([this](int addr) { return FMemory->ReadProtected(addr); }))
        return;
    const bool bulk = t.TransferSpeed() == TTransferSpeed::tsBulk;
    if (bulk && t.AddrTo == GetTruncatedMemorySize() - 1 && t.AddrFrom == 0) {
        // One dump brings the whole image; its blocks drive the read.
        if (t.Addr == t.AddrFrom)
            SendMemoryRequest({Cmd::MemoryDump});
        return;
    }
    const uint8_t command = bulk && t.AddrTo - t.Addr + 1 >= BlockSize ? Cmd::ReadMemoryBlock : Cmd::ReadMemory;
    SendMemoryRequest({command, GetByte1(t.Addr), GetByte0(t.Addr)});
}

void TModule::ResumeRestore(bool seek)
{
    TTransfer& t = *FTransfer;
    if (t.Addr == t.AddrFrom && FTimeoutCnt == 0)
        FModuleLinks->NotifyTransferStart(t);
    if (seek)
        ++t.Addr;
    if (!SkipBytes([this](int addr) {
            return (FOnlyWriteChanges && !FMemory->Changed(addr)) || FMemory->WriteProtected(addr);
        }))
        return;
    const int addr = t.Addr;
    const bool bulk = t.TransferSpeed() == TTransferSpeed::tsBulk;
    bool wholeBlock = bulk && t.AddrTo - addr + 1 >= BlockSize;
    for (int i = 0; wholeBlock && i < BlockSize; ++i)
        wholeBlock = !FMemory->WriteProtected(addr + i);
    if (wholeBlock) {
        SendMemoryRequest({Cmd::WriteMemoryBlock, GetByte1(addr), GetByte0(addr), FMemory->Data(addr),
                           FMemory->Data(addr + 1), FMemory->Data(addr + 2), FMemory->Data(addr + 3)});
        return;
    }
    SendMemoryRequest({Cmd::WriteMemory, GetByte1(addr), GetByte0(addr), FMemory->Data(addr)});
    // Single bytes are confirmed by reading them back.
    if (!bulk)
        SendMemoryRequest({Cmd::ReadMemory, GetByte1(addr), GetByte0(addr)});
}

void TModule::HandleMemoryData(const TPacket& packet)
{
    CheckDataSize(packet, 4);
    const int addr = ReplyAddress(packet);
    const uint8_t value = packet.Data(3);
    TTransferLock lock(*FTransfer);
    TTransfer& t = *FTransfer;
    if (!FTransferRunning || addr != t.Addr)
        return;
    if (t.Mode == TTransferMode::tmWrite) {
        // An echo that differs leaves the byte changed; the write goes on with the next one.
        if (value == FMemory->Data(addr)) {
            FMemory->SetSnapshotData(addr, value);
            TransferProgress();
        }
        ResumeRestore(true);
        return;
    }
    FMemory->SetData(addr, value);
    FMemory->SetSnapshotData(addr, value);
    TransferProgress();
    ++t.Addr;
    if (t.Addr > t.AddrTo)
        EndTransfer();
    else
        ResumeBackup();
}

void TModule::HandleMemoryBlock(const TPacket& packet)
{
    CheckDataSize(packet, 3 + BlockSize);
    const int addr = ReplyAddress(packet);
    TTransfer& t = *FTransfer;
    if (addr < t.Addr)
        return;
    if (addr >= FMemory->Size())
        throw Exception(Tr("Quorix.Core", "Out of bounds: ") + FullCaption());
    TTransferLock lock(t);
    if (!FTransferRunning)
        return;
    while (t.Addr != addr && CanSkipRead(t.Addr))
        ++t.Addr;
    if (addr != t.Addr)
        return;
    if (!t.HasMore()) {
        EndTransfer();
        return;
    }
    const int end = std::min(addr + BlockSize, FMemory->Size());
    if (t.Mode == TTransferMode::tmRead) {
        // Bytes beyond the range but inside the image are stored too.
        for (int a = addr; a < end; ++a) {
            const uint8_t value = packet.Data(3 + a - addr);
            FMemory->SetData(a, value);
            FMemory->SetSnapshotData(a, value);
            TransferProgress();
            ++t.Addr;
        }
        ResumeBackup();
        return;
    }
    for (int a = addr; a < end; ++a) {
        const uint8_t value = packet.Data(3 + a - addr);
        if (value == FMemory->Data(a)) {
            FMemory->SetSnapshotData(a, value);
            TransferProgress();
            t.Addr = a;
        }
    }
    ResumeRestore(true);
}

bool TModule::SkipBytes(const std::function<bool(int addr)>& skipped)
{
    TTransfer& t = *FTransfer;
    while (t.HasMore() && skipped(t.Addr)) {
        TransferProgress();
        ++t.Addr;
    }
    if (!t.HasMore()) {
        EndTransfer();
        return false;
    }
    return t.HasInitiated;
}

void TModule::SendMemoryRequest(std::initializer_list<uint8_t> data)
{
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), data));
}

void TModule::TransferProgress()
{
    FTimeout->start(); // restarts the time-out
    FTimeoutCnt = 0;
    FModuleLinks->NotifyTransfer(*FTransfer);
}

void TModule::EndTransfer()
{
    FTimeout->stop();
    FTransferRunning = false;
    if (FTransfer->Mode == TTransferMode::tmWrite)
        FMemory->CalculateNumChanged();
    else
        Deserialize();
    FModuleLinks->NotifyTransferComplete();
}

void TModule::TimeoutElapsed()
{
    TTransfer& t = *FTransfer;
    ++FTimeoutCnt;
    if (FTimeoutCnt >= SingleFallbackTimeouts && FBuild <= LastSingleFallbackBuild)
        t.SetTransferSpeed(TTransferSpeed::tsSingle);
    if (FTimeoutCnt > MaxTransferTimeouts) {
        StopTransfer();
        return;
    }
    // A resumed read asks for a second dump only while it is still at address 0.
    t.AddrFrom = t.Addr;
    if (t.Mode == TTransferMode::tmRead)
        ResumeBackup();
    else
        ResumeRestore(false);
}

} // namespace Quorix
