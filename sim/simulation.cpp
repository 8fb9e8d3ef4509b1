#include "sim/simulation.h"

#include <algorithm>

namespace zephon::sim {
namespace {
constexpr std::int32_t kTickMs = 50;
// At most four world ticks per call: a long stall is not caught up all at once.
constexpr std::int64_t kMaxBacklogMs = 4 * kTickMs;
}  // namespace

Simulation::Simulation(const MatchConfig& config) { world.init(config); }

void Simulation::advance(const InputFrame& input, int ms) {
    const std::int32_t step = std::max(ms, 1);
    const std::int64_t backlog = std::int64_t{accumulator_ms} + step;
    const StepList players_step{{&step, 1}, backlog >= kTickMs};
    world.tick(input, players_step, TickMode::PlayersOnly);

    accumulator_ms = static_cast<std::int32_t>(std::min(backlog, kMaxBacklogMs));
    if (accumulator_ms < kTickMs) return;
    while (accumulator_ms >= kTickMs) {
        accumulator_ms -= kTickMs;
        world.tick(input, standard_step_list(), TickMode::WorldOnly);
    }
}

}  // namespace zephon::sim
