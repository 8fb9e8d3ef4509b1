#pragma once
// A whole-program attack on a running oq-standin, on loopback: a crowd of connections each
// holding a public lobby and never reading, one connection flooding it with requests it
// never reads the answers of, oversized fields from every member of the crowd, and then
// every member stopping inside a message of nearly the client's limit. Between its steps a
// well-behaved client makes round trips (a heartbeat, then the public list). The test
// checks what it reports; the benchmark reports the figures of a release build.

#include <cstddef>
#include <vector>

#include "tests/net_lobby/standin_process.h"

namespace zephon::net::testing {

struct StandinAttackReport {
    // The stand-in's resident memory (VmRSS) before and after, and its peak (VmHWM), KiB.
    long rss_before_kib = 0;
    long rss_peak_kib = 0;
    long rss_after_kib = 0;
    // Every round trip of the well-behaved client, in milliseconds; served stays true while
    // every one of its requests is answered.
    std::vector<double> round_trip_ms;
    bool served = true;
    bool crowd_seated = false;
    bool flooder_closed = false;
    // Whether any stopped message was closed by the stand-in, and whether every
    // connection had ended and every lobby closed afterwards.
    bool stalled_closed = false;
    bool all_gone = false;
};

inline constexpr std::size_t kAttackCrowd = 300;

StandinAttackReport attack_standin(StandinProcess& standin);

// One line of a /proc/PID/status field in KiB ("VmRSS", "VmHWM"); 0 when unreadable.
long process_status_kib(int pid, const char* field);

}  // namespace zephon::net::testing
