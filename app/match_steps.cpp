// The simulation steps of the runner and the rules that end a round.
#include <algorithm>

#include "app/app_clock.h"
#include "app/match_runner.h"
#include "app/match_session.h"
#include "presentation/audio/sound_event_mapper.h"
#include "presentation/board/board_view.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

// A round-list round counts as cleared of rovers once none have been present for this many ticks.
constexpr std::int32_t kRoverFreeTicks = 40;
// In a round list, a clock below this many ticks gives result 2 unless something with higher
// precedence applies.
constexpr std::int32_t kLastTicks = 40;
// Each native step advances between 1 and 200 ms, however short or long the frame was.
constexpr std::uint64_t kMinNativeMs = 1;
constexpr std::uint64_t kMaxNativeMs = 200;

}  // namespace

// A local round is decided when the clock has reached zero or at most one side is still alive.
bool round_decided(const sim::World& world) { return world.clock == 0 || world.sides_alive() <= 1; }

void count_kill_events(const std::vector<sim::SimEvent>& events, SeatInts& kills) {
    for (const sim::SimEvent& event : events) {
        if (event.kind != sim::SimEventKind::PlayerDied) continue;
        const std::uint8_t killer = event.data;
        // A killer outside the seat range, or a death the victim caused, adds no kill.
        if (killer < sim::kSeats && killer != event.player) ++kills[killer];
    }
}

bool MatchRunner::deaths_running() const {
    return state.board_view != nullptr && state.board_view->death_effects_running(world());
}

void MatchRunner::after_step(bool new_tick) {
    if (context.sound_events != nullptr) context.sound_events->update(world());
    if (BoardView* view = state.board_view) {
        view->apply_events(world(), new_tick);
        view->sync(world());
        view->update_players(world());
    }
}

std::optional<ScreenOutcome> MatchRunner::step_fixed(RunnerLoopState& loop) {
    // The backlog is capped at four ticks (200 ms), so after a stall at most four ticks run and
    // the rest of the time is dropped.
    loop.backlog_ns = std::min(loop.backlog_ns, 4 * loop.tick_ns);
    while (loop.backlog_ns >= loop.tick_ns) {
        const sim::InputFrame input = build_input_frame(loop);
        if (networked()) {
            const auto now_ms = static_cast<std::int64_t>(app_ticks_ms());
            state.session->pump(input, now_ms);
            if (state.failover != nullptr) state.failover->step(now_ms);
        } else {
            state.simulation->world.fixed_tick(input);
        }
        // The latch is cleared after each tick, so a latched press is given to one tick only.
        loop.button_latch = {};
        loop.backlog_ns -= loop.tick_ns;

        after_step(true);
        if (networked()) {
            // Only confirmed events are counted, so ticks the session simulates again as
            // predictions are not counted twice.
            loop.events.clear();
            state.session->take_confirmed_events(loop.events);
            count_kill_events(loop.events, *state.kills);
        } else {
            count_kill_events(world().events, *state.kills);
        }

        // A networked round never ends on what this machine's World shows: that may be a
        // prediction, and the machines reach a tick at different times. It ends at the
        // agreed end tick or at the end every machine decided on the same confirmed state.
        bool over = false;
        if (networked()) {
            const std::int32_t end = state.session->end_tick();
            over = (end != -1 && static_cast<std::int64_t>(state.session->current_tick()) >= end) ||
                   state.session->decided_end_confirmed();
        } else {
            over = round_over(loop);
        }
        // `count_kills` adds the events the session still holds, then returns outcome 2.
        if (over) return count_kills(loop);
    }
    return std::nullopt;
}

std::optional<ScreenOutcome> MatchRunner::step_native(RunnerLoopState& loop) {
    // Whole milliseconds of the last frame: 16.7 ms gives 16, and a one-second stall gives 200.
    const std::uint64_t ms =
        std::clamp<std::uint64_t>(loop.frame_ns / 1'000'000u, kMinNativeMs, kMaxNativeMs);
    const sim::InputFrame input = build_input_frame(loop);
    loop.button_latch = {};

    const std::uint64_t t0 = world().tick_count;
    state.simulation->advance(input, static_cast<int>(ms));
    // `new_tick` is true only when the advance crossed at least one tick boundary.
    after_step(world().tick_count != t0);
    count_kill_events(world().events, *state.kills);

    // `round_over` is checked once for each tick crossed; a frame that crossed no tick does not
    // check at all.
    for (std::uint64_t t = t0; t < world().tick_count; ++t)
        if (round_over(loop)) return ScreenOutcome{2};
    // The backlog plays no part in native stepping, so it is emptied each frame rather than left
    // to grow.
    loop.backlog_ns = 0;
    return std::nullopt;
}

bool MatchRunner::round_over(RunnerLoopState& loop) {
    if (*state.round_list_active) return round_list_over(loop);
    if (!loop.waiting_for_deaths && round_decided(world())) {
        // When the clock runs out, the round ends at once. A side win first waits for the death
        // effects to finish.
        if (world().clock == 0) return true;
        loop.waiting_for_deaths = true;
    }
    return loop.waiting_for_deaths && !deaths_running();
}

bool MatchRunner::round_list_over(RunnerLoopState& loop) {
    if (!loop.waiting_for_deaths) {
        bool all_out = true;
        for (std::size_t seat = 0; seat < sim::kSeats; ++seat) {
            // Living seats of kind 1 do not keep the round going; `all_out` means no living seat
            // of any other kind is left.
            if (world().players[seat].living() && ((*state.seat_kind)[seat] & 0xFF) != 1)
                all_out = false;
        }
        const bool rovers_cleared =
            world().has_rovers && world().rover_free_ticks >= kRoverFreeTicks;
        // Precedence: everyone out (2) beats rovers cleared (1), which beats the clock falling
        // below 40 ticks (2). The outcome's second field is 1 only when everyone is out.
        std::uint8_t result = world().clock < kLastTicks ? 2 : 0;
        if (rovers_cleared) result = 1;
        if (all_out) result = 2;
        if (result != 0) {
            *state.round_list_outcome =
                RoundListOutcome{result, all_out ? std::uint8_t{1} : std::uint8_t{0}};
            loop.waiting_for_deaths = true;
        }
    }
    return loop.waiting_for_deaths && !deaths_running();
}

ScreenOutcome MatchRunner::count_kills(RunnerLoopState& loop) {
    // A local round has already counted its kills after every step.
    if (!networked()) return 2;
    loop.events.clear();
    state.session->take_events(loop.events);
    count_kill_events(loop.events, *state.kills);
    return 2;
}

}  // namespace zephon::game
