/*
 * Runs a bus scan with one request outstanding at a time. Scan lays out the address sequence and
 * sends the first request; each completion then enters PacketSent, which reports progress,
 * advances the index and sends the next one. The active flag, the sequence and the index are the
 * whole state of a scan.
 */
#include "Quorix/Core/Installation/Scanner.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/ScanGenerator.h"

namespace Quorix {

TScanner::TScanner(TQuorix& quorix) : FQuorix(quorix) {}

void TScanner::Scan(uint8_t addrFrom, uint8_t addrTo, TScanPattern pattern)
{
    TScanGenerator::Generate(FSequence, addrFrom, addrTo, pattern);
    FActive = true;
    FSequenceIdx = 0;
    SendNext();
}

void TScanner::Abort()
{
    if (!FActive)
        return;
    // Cleared before the observers are told, so an Abort from one of their handlers does nothing.
    FActive = false;
    DoScanComplete();
}

void TScanner::DoScanStart()
{
    FQuorix.Links().CallScanStart();
}

void TScanner::DoScanProgress(uint8_t addr, int progress, int count)
{
    FQuorix.Links().CallScan(addr, progress, count);
}

void TScanner::DoScanComplete()
{
    FQuorix.Links().CallScanComplete();
}

void TScanner::SendNext()
{
    if (!FActive || FSequenceIdx >= int(FSequence.size()))
        return;
    TPacket request;
    request.SetPriority(TPriority::yqLow);
    request.SetRtr(true);
    request.SetAddress(FSequence[FSequenceIdx]);
    // The completion runs on the UI thread while the bus lives; the installation closes its bus
    // before the scanner goes.
    FQuorix.BusWrapper().Send(request, [this](TCustomBus*, const TPacket& packet) { PacketSent(packet); });
}

void TScanner::PacketSent(const TPacket& packet)
{
    // The completion of a request from an aborted or restarted scan can still arrive; it is
    // dropped unless its address is the one now awaited.
    if (!FActive || FSequenceIdx >= int(FSequence.size()) || packet.Address() != FSequence[FSequenceIdx])
        return;
    // The start is announced only once the first request is written, so a scan aborted earlier
    // reports completion without a start.
    if (FSequenceIdx == 0)
        DoScanStart();
    DoScanProgress(FSequence[FSequenceIdx], FSequenceIdx, int(FSequence.size()));
    ++FSequenceIdx;
    if (FSequenceIdx == int(FSequence.size())) {
        FActive = false;
        DoScanComplete();
    }
    SendNext();
}

} // namespace Quorix
