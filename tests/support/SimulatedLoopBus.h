#pragma once

#include "support/LoopBus.h"
#include "support/SimulatedBus.h"

#include <QTimer>

namespace QuorixTest {

// The simulated bus inside the process: a loop bus whose written frames are the requests, with
// the answers received through the bus's own receive road on the UI thread, as a transport
// delivers them.
class TSimulatedLoopBus : public TLoopBus, public TSimulatedBus
{
public:
    TSimulatedLoopBus()
    {
        OnWrite = [this](Quorix::TPacket& request) { Received(request); };
    }

protected:
    void WriteAnswer(const QByteArray& bytes, int delayMs) override
    {
        QTimer::singleShot(delayMs, this, [this, bytes] {
            Receive({reinterpret_cast<const uint8_t*>(bytes.constData()),
                     reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size()});
        });
    }
};

} // namespace QuorixTest
