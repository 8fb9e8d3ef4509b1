#pragma once
// A wait in a test process on something another thread, a socket or a program makes true:
// the condition is polled until it holds. A passing test never waits long here however
// loaded the machine: a loopback datagram is in the receiver's queue when its send
// returns, a connection attempt ends by its own limits, and a condition on a program also
// holds once that program has ended (its hard limit ends one that hangs). kHangGuard only
// turns a wait that a fault made endless into a failure, as CTest sets no limit.
#include <chrono>
#include <thread>

namespace zephon::test {

inline constexpr std::chrono::minutes kHangGuard{10};

template <typename Condition>
bool eventually(Condition condition) {
    const auto guard = std::chrono::steady_clock::now() + kHangGuard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > guard) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zephon::test
