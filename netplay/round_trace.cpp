/*
 * Writes the per-round trace lines. The interval is read from the environment, then the confirmed
 * state hashes and the round result are logged.
 */
#include "netplay/round_trace.h"

#include <cinttypes>
#include <cstdlib>
#include <string>

#include "data/platform/log.h"

namespace zephon::game {

std::int32_t trace_interval_from_env() {
    const char* value = std::getenv(kTraceVariable);
    if (value == nullptr || *value == '\0') return 0;
    const long every = std::strtol(value, nullptr, 10);
    // Non-numeric text parses to 0, and anything outside 1 to 1000000 turns the trace off.
    return every >= 1 && every <= 1000000 ? static_cast<std::int32_t>(every) : 0;
}

void log_round_hashes(std::int32_t round, const net::RollbackSession& session, net::Tick first_tick,
                      std::int32_t every) {
    const auto& hashes = session.confirmed_hashes();
    for (auto it = hashes.begin(); it != hashes.end(); ++it) {
        const net::Tick tick = it->first - first_tick;
        // every must be at least 1. The last hash held is logged even when it falls off the
        // interval.
        if (tick % every != 0 && std::next(it) != hashes.end()) continue;
        log_info("netplay: trace round=%d tick=%" PRId64 " hash=%016" PRIx64, round, tick,
                 it->second);
    }
}

void log_round_result(std::int32_t round, std::int32_t winner, const SeatInts& wins) {
    std::string list;
    for (const std::int32_t w : wins) {
        if (!list.empty()) list += ',';
        list += std::to_string(w);
    }
    log_info("netplay: trace round=%d winner=%d wins=%s", round, winner, list.c_str());
}

}  // namespace zephon::game
