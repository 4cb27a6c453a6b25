#pragma once

#include <QThreadPool>

namespace QuorixTest {

// Qt's raster painting spreads large fills over the global thread pool. Left alone, those threads
// are ended by a static destructor just before the leak check at exit, and one still tearing down
// then holds its thread data where the check does not look: a leak that is none, now and then.
// Ended while the application still stands, they are gone long before the check.
inline void EndQtWorkerThreads()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace QuorixTest
