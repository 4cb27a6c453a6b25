#pragma once

#include "Quorix/Enums.h"

#include <cstdint>
#include <vector>

namespace Quorix {

class TPacket;
class TQuorix;

// Drives a bus scan: asks every address of a range for its module type, one low-priority frame
// with RTR set and no data per address. It does not wait for answers: the next request goes out
// when the sender thread reports the previous one written. Answers reach the installation's
// receive road. The scanner never gives up by itself: a request the bus wrapper drops is never
// reported written, and the caller ends such a scan with Abort.
class TScanner
{
public:
    explicit TScanner(TQuorix& quorix);
    virtual ~TScanner() = default;
    TScanner(const TScanner&) = delete;
    TScanner& operator=(const TScanner&) = delete;

    bool Active() const { return FActive; }
    // Starts a scan of the addresses in the pattern's order; a running scan restarts.
    void Scan(uint8_t addrFrom, uint8_t addrTo, TScanPattern pattern);
    // Ends a running scan with scan complete; nothing when none runs.
    void Abort();

protected:
    virtual void DoScanStart();
    // progress: the 0-based position of the address just sent; count: the addresses of the scan.
    virtual void DoScanProgress(uint8_t addr, int progress, int count);
    virtual void DoScanComplete();

private:
    void SendNext();
    void PacketSent(const TPacket& packet);

    bool FActive = false;
    TQuorix& FQuorix;
    std::vector<uint8_t> FSequence;
    int FSequenceIdx = 0;
};

} // namespace Quorix
