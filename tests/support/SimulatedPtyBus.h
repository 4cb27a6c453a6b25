#pragma once

#include "Quorix/IO/PacketParser.h"
#include "support/PtyPeer.h"
#include "support/SimulatedBus.h"

#include <QObject>
#include <QTimer>

namespace QuorixTest {

// The simulated bus at the far end of a pseudo-terminal pair, for the real serial bus: a serial
// bus opens Path(). What the bus writes is picked up on the UI thread every few milliseconds.
class TSimulatedPtyBus : public TSimulatedBus
{
public:
    TSimulatedPtyBus()
    {
        QObject::connect(&FPoll, &QTimer::timeout, &FPoll, [this] { Poll(); });
        FPoll.start(5);
    }

    bool IsValid() const { return FPeer.IsValid(); }
    const QString& Path() const { return FPeer.Path(); }

protected:
    void WriteAnswer(const QByteArray& bytes, int delayMs) override
    {
        QTimer::singleShot(std::max(delayMs, 0), &FPoll, [this, bytes] {
            FPeer.Write(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        });
    }

private:
    void Poll()
    {
        const std::vector<uint8_t> bytes = FPeer.Received();
        if (bytes.size() <= FTaken)
            return;
        FParser.Feed(bytes.data() + FTaken, int(bytes.size() - FTaken));
        FTaken = bytes.size();
        while (const auto request = FParser.Next())
            Received(*request);
    }

    TPtyPeer FPeer;
    QTimer FPoll;
    std::size_t FTaken = 0;
    Quorix::TPacketParser FParser;
};

} // namespace QuorixTest
