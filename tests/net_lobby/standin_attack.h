#pragma once
// Whole-program attacks on a running oq-standin, on loopback, while a well-behaved client
// makes round trips between their steps (a heartbeat, then the public list). The tests check
// what they report; the benchmark reports the figures of a release build.
//
// The first: a crowd of connections each holding a public lobby and never reading, one
// connection flooding it with requests it never reads the answers of, oversized fields
// from every member of the crowd, and then every member stopping inside a message of
// nearly the client's limit.
// The second: a hundred connections stopping inside their upgrade request, then thousands
// stopping early inside a message of the client's limit, far more than the stand-in keeps
// open; then a newcomer, and they all go.

#include <cstddef>
#include <vector>

#include "tests/net_lobby/standin_process.h"

namespace zephon::net::testing {

// What both attacks measure.
struct StandinServiceReport {
    // The stand-in's resident memory (VmRSS) before and after, and its peak (VmHWM), KiB.
    long rss_before_kib = 0;
    long rss_peak_kib = 0;
    long rss_after_kib = 0;
    // Every round trip of the well-behaved client, in milliseconds; served stays true while
    // every one of its requests is answered.
    std::vector<double> round_trip_ms;
    bool served = true;
};

struct StandinAttackReport : StandinServiceReport {
    bool crowd_seated = false;
    bool flooder_closed = false;
    // Whether any stopped message was closed by the stand-in, and whether every
    // connection had ended and every lobby closed afterwards.
    bool stalled_closed = false;
    bool all_gone = false;
};

inline constexpr std::size_t kAttackCrowd = 300;

StandinAttackReport attack_standin(StandinProcess& standin);

struct StalledCrowdReport : StandinServiceReport {
    // Whether this process may open a socket for every member (it raises its own limit).
    bool sockets_allowed = false;
    // Whether the stand-in had closed every connection stopped inside its upgrade request
    // by the time the crowd had connected.
    bool handshakes_closed = false;
    // Members whose upgrade the stand-in answered; its open connections, and its resident
    // memory (KiB), once it held the stopped messages of all it kept.
    std::size_t upgraded = 0;
    std::size_t open_held = 0;
    long rss_held_kib = 0;
    // Whether a client that connected while the stand-in held the crowd was answered, and
    // whether every connection but the well-behaved client's had ended afterwards.
    bool newcomer_served = false;
    bool all_gone = false;
};

inline constexpr std::size_t kStalledCrowd = 3000;

StalledCrowdReport stall_standin(StandinProcess& standin);

// One line of a /proc/PID/status field in KiB ("VmRSS", "VmHWM"); 0 when unreadable.
long process_status_kib(long pid, const char* field);

}  // namespace zephon::net::testing
