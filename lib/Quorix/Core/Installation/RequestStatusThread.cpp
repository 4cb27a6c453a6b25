#include "Quorix/Core/Installation/RequestStatusThread.h"

#include "Quorix/Core/Module/Module.h"

#include <algorithm>

namespace Quorix {

TRequestStatusThread::TRequestStatusThread()
{
    FPace.setSingleShot(true);
    QObject::connect(&FPace, &QTimer::timeout, &FPace, [this] { Step(); });
}

void TRequestStatusThread::Queue(TModule* module)
{
    FQueue.push_back(module);
    Kick();
}

void TRequestStatusThread::ClearQueue()
{
    FQueue.clear();
}

void TRequestStatusThread::Remove(const TModule* module)
{
    FQueue.erase(std::remove(FQueue.begin(), FQueue.end(), module), FQueue.end());
}

void TRequestStatusThread::SetActive(bool value)
{
    FActive = value;
    Kick();
}

void TRequestStatusThread::Stop()
{
    FStopped = true;
    FPace.stop();
    FQueue.clear();
}

// Handles the next module at the next turn of the event loop, unless the pause after the last
// one still runs: its end handles the next module.
void TRequestStatusThread::Kick()
{
    if (!FPace.isActive() && !FStopped)
        FPace.start(0);
}

void TRequestStatusThread::Step()
{
    if (FStopped || !FActive || FQueue.empty())
        return;
    TModule* module = FQueue.front();
    FQueue.pop_front();
    if (!module->Detected()) {
        FQueue.push_back(module);
    } else {
        // A failing request costs only this module's turn.
        try {
            module->RequestStatus();
            module->RequestSensorStatus();
        } catch (...) {
        }
    }
    FPace.start(FInterval);
}

} // namespace Quorix
