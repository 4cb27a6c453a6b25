#pragma once

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace QuorixBench {

// The CPU time the calling thread has used, in nanoseconds. It stands still while the system runs
// other threads, so it counts only what the thread itself did.
inline qint64 ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// What a thread's event loop did while it was watched.
struct TLoopFigures
{
    // The most CPU time the thread spent between two returns to its event loop: the longest
    // stretch in which it could not take the next event.
    qint64 LongestWorkNs = 0;
    // The largest wall-clock gap between two ticks of a 1 ms timer: the work, and whatever else
    // kept the thread from its timer (waits, and the other threads and guests of the machine).
    qint64 LargestGapNs = 0;
    int Returns = 0;
    int Ticks = 0;
};

// Runs the calling thread's event loop for ms milliseconds, as the program's main loop runs, and
// watches it. A return is the dispatcher's aboutToBlock: both dispatchers of Qt emit it once per
// pass before they wait, and everything a pass dispatches lies between two of them (awake is no
// such mark: one of them emits it after dispatching).
inline TLoopFigures WatchEventLoop(int ms)
{
    TLoopFigures figures;
    QObject context;
    qint64 lastCpu = ThreadCpuNs();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &context, [&] {
        const qint64 now = ThreadCpuNs();
        figures.LongestWorkNs = std::max(figures.LongestWorkNs, now - lastCpu);
        lastCpu = now;
        ++figures.Returns;
    });
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &context, [&] {
        const qint64 now = clock.nsecsElapsed();
        figures.LargestGapNs = std::max(figures.LargestGapNs, now - lastTick);
        lastTick = now;
        ++figures.Ticks;
    });
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    clock.start();
    tick.start(1);
    loop.exec();
    return figures;
}

} // namespace QuorixBench
