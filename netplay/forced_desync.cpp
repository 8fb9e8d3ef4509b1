#include "netplay/forced_desync.h"

#include <cstdlib>

namespace zephon::game {

std::optional<ForcedDesync> ForcedDesync::from_env() {
    const char* value = std::getenv(kDesyncVariable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    char* end = nullptr;
    const long long tick = std::strtoll(value, &end, 10);
    if (*end != '\0' || tick < 0) return std::nullopt;
    return ForcedDesync(tick);
}

void ForcedDesync::before_pump(const net::RollbackSession& session) {
    tick_before_ = session.current_tick;
    rollbacks_before_ = session.diagnostics.stats.rollbacks;
    resim_before_ = session.diagnostics.stats.resim_ticks;
}

void ForcedDesync::after_pump(const net::RollbackSession& session, sim::World& world,
                              net::Tick first_tick) {
    const net::NetStats& stats = session.diagnostics.stats;
    const bool first = changed_at_ < 0 && session.current_tick - first_tick > after_tick_;
    // A pump rolls back at most once, from the tick it started on, before it advances.
    const net::Tick rolled_back_to = tick_before_ - (stats.resim_ticks - resim_before_);
    const bool undone =
        changed_at_ >= 0 && stats.rollbacks != rollbacks_before_ && rolled_back_to < change_tick_;
    if (!first && !undone) return;
    // The random state steers every later tick and is part of the state hash.
    world.rng ^= 0x5EED5EEDu;
    if (first) {
        change_tick_ = session.current_tick;
        changed_at_ = session.current_tick - first_tick;
    }
}

}  // namespace zephon::game
