#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace QuorixTest {

// Ends the test program with a message naming the test when the guarded block has not finished within
// the deadline: a block that deadlocks cannot report its own failure.
class TDeadlockGuard
{
public:
    explicit TDeadlockGuard(std::chrono::seconds deadline)
        : FName(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + std::string(".") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          FWatchdog([this, deadline] {
              std::unique_lock lock(FMutex);
              if (!FDone.wait_for(lock, deadline, [this] { return FFinished; })) {
                  std::fprintf(stderr, "[  FAILED  ] %s: still blocked after %lld s (deadlock)\n", FName.c_str(),
                               static_cast<long long>(deadline.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~TDeadlockGuard()
    {
        {
            std::lock_guard lock(FMutex);
            FFinished = true;
        }
        FDone.notify_one();
        FWatchdog.join();
    }
    TDeadlockGuard(const TDeadlockGuard&) = delete;
    TDeadlockGuard& operator=(const TDeadlockGuard&) = delete;

private:
    std::string FName;
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FWatchdog;
};

} // namespace QuorixTest
