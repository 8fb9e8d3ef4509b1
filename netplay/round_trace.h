#pragma once
// Test seam: after every networked round, "netplay: trace" lines that two processes of one
// match can compare: the state hashes of the confirmed ticks the session still holds (every
// Nth round-relative tick, and the last one), then the round's winner and the wins. Inert
// unless ZEPHON_TEST_TRACE is set to N (a whole number from 1).
//   netplay: trace round=R tick=T hash=0123456789abcdef
//   netplay: trace round=R winner=W wins=w0,w1,...,w9
#include <cstdint>

#include "app/bundles.h"
#include "net/rollback_session.h"

namespace zephon::game {

inline constexpr const char* kTraceVariable = "ZEPHON_TEST_TRACE";

// N, or 0 when the trace is off.
std::int32_t trace_interval_from_env();

void log_round_hashes(std::int32_t round, const net::RollbackSession& session, net::Tick first_tick,
                      std::int32_t every);
void log_round_result(std::int32_t round, std::int32_t winner, const SeatInts& wins);

}  // namespace zephon::game
