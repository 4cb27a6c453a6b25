#pragma once

#include <QCoreApplication>

#include <utility>

namespace QuorixBench {

// The setup of type T that the benchmarks of a program share: made at its first use and deleted
// before the application object is, as its widgets must be.
template <typename T>
T& SharedSetup()
{
    static T* setup = nullptr;
    if (!setup) {
        setup = new T;
        qAddPostRoutine([] { delete std::exchange(setup, nullptr); });
    }
    return *setup;
}

} // namespace QuorixBench
