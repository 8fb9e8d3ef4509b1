#pragma once
// Test seam: one change to the local World once the round has passed a given round-relative
// tick, so that whole-program tests see a real divergence detected. Inert unless
// ZEPHON_TEST_DESYNC is set to that tick. A rollback that replays over the change before
// its tick is confirmed would undo it, so the change is made again after such a rollback:
// the World still differs from the peers' in one way only.
#include <cstdint>
#include <optional>

#include "net/rollback_session.h"
#include "sim/world.h"

namespace zephon::game {

inline constexpr const char* kDesyncVariable = "ZEPHON_TEST_DESYNC";

class ForcedDesync {
public:
    explicit ForcedDesync(std::int64_t after_tick) : after_tick_(after_tick) {}
    static std::optional<ForcedDesync> from_env();

    // Around each pump of the session over `world`.
    void before_pump(const net::RollbackSession& session);
    void after_pump(const net::RollbackSession& session, sim::World& world, net::Tick first_tick);
    // The round-relative tick whose start state first carried the change, -1 before.
    std::int64_t changed_at() const { return changed_at_; }

private:
    std::int64_t after_tick_;
    std::int64_t changed_at_ = -1;
    net::Tick change_tick_ = 0;
    net::Tick tick_before_ = 0;
    std::uint32_t rollbacks_before_ = 0;
    std::uint32_t resim_before_ = 0;
};

}  // namespace zephon::game
