// The frame loop of a round: events, input, the simulation step, drawing and pacing.
#include "app/match_runner.h"

#include <algorithm>

#include "app/app_clock.h"
#include "app/app_keyboard.h"
#include "app/frame_pacing.h"
#include "app/match_session.h"
#include "app/round_outcome.h"
#include "app/screens/help_loop.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/board/board_view.h"
#include "presentation/input/gamepads.h"
#include "presentation/input/key_bindings.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

// The frame rate is recomputed at most every 250 ms, from the frames counted in that window.
constexpr std::uint64_t kFpsWindowNs = 250'000'000;
// Sets how long after a first Esc in a networked round a second Esc leaves the match.
constexpr std::uint64_t kEscWindowMs = 3000;
// The sound index played when F1 is refused in a networked round.
constexpr int kRefusedSound = 20;

}  // namespace

// All timing fields start from `now_ns`, so the first frame measures only the time since the loop
// began. The first vsync deadline is one usable display period ahead.
RunnerLoopState RunnerLoopState::start(std::uint64_t now_ns, std::uint64_t display_period) {
    RunnerLoopState loop;
    loop.display_period_ns = display_period;
    loop.last_sample_ns = now_ns;
    loop.fps_window_start_ns = now_ns;
    loop.pacing_period_ns = display_period;
    loop.next_deadline_ns = now_ns + usable_period(display_period);
    loop.grid_base_ns = now_ns;
    return loop;
}

const sim::World& MatchRunner::world() const { return state.simulation->world; }

ScreenOutcome MatchRunner::run() {
    // Only a local round loads its round here. The seed counter is advanced so that the next local
    // round gets the next seed.
    if (!networked()) {
        const std::uint32_t seed = *state.seed_counter;
        *state.seed_counter = seed + 1;
        load_round(seed);
    }
    *state.round_list_outcome = RoundListOutcome{};
    RunnerLoopState loop =
        RunnerLoopState::start(app_ticks_ns(), display_period_ns(context.window));
    // Events are pumped once before the first step, so a quit or key already queued ends the round
    // before anything is simulated.
    if (auto result = pump_events(loop)) return *result;
    for (;;) {
        gather_input(loop);
        // The native cadence applies only to local rounds; a networked round always advances in
        // fixed ticks through the session.
        const bool native = *state.native_cadence && !networked();
        if (auto result = native ? step_native(loop) : step_fixed(loop)) return *result;
        pump_music(context.sound);

        if (BoardView* view = state.board_view) {
            view->highlight = *state.last_winner;
            view->teams_in_play = teams_in_play(*state.team_play, world(), *state.team_of);
            view->native = native;
            // The share of the current 50 ms tick already accumulated: 20 ms gives 0.4.
            view->native_alpha =
                native ? static_cast<float>(state.simulation->accumulator_ms) / 50.0f : 1.0f;
            // In fixed mode, alpha is the backlog as a fraction of a tick, capped at 1. A 30 ms
            // backlog against 50 ms ticks gives 0.6.
            const float alpha = native ? 1.0f
                                       : std::min(1.0f, static_cast<float>(loop.backlog_ns) /
                                                            static_cast<float>(loop.tick_ns));
            view->draw_frame(world(), alpha);
        }
        draw_hud(loop);
        app_present(context.renderer);
        pace(loop);
        if (auto result = pump_events(loop)) return *result;
    }
}

std::optional<ScreenOutcome> MatchRunner::pump_events(RunnerLoopState& loop) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_EVENT_QUIT) return kOutcomeWindowClosed;
        // In attract mode, any key, mouse button or gamepad button press ends the round with
        // outcome 2.
        if (*state.attract &&
            (event.type == SDL_EVENT_KEY_DOWN || event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ||
             event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN))
            return ScreenOutcome{2};
        // After a gamepad is plugged in or removed, the device list is refreshed and the event is
        // not looked at further.
        if (event.type == SDL_EVENT_GAMEPAD_ADDED || event.type == SDL_EVENT_GAMEPAD_REMOVED) {
            if (context.gamepads != nullptr) refresh_gamepads(*context.gamepads);
            continue;
        }
        if (event.type != SDL_EVENT_KEY_DOWN) continue;
        const SDL_Keycode key = event.key.key;
        // Ctrl+Q leaves with exit reason 1; Esc in a networked round leaves with exit reason 2.
        if (key == SDLK_Q && (event.key.mod & SDL_KMOD_CTRL) != 0) {
            if (state.exit_reason != nullptr) *state.exit_reason = 1;
            return ScreenOutcome{2};
        }
        if (key == SDLK_ESCAPE) {
            // A local round leaves on the first Esc. In a networked round, the first Esc asks for
            // the end and opens a three-second window. A second Esc inside that window, or while
            // an agreed end is pending, leaves.
            if (!networked()) return ScreenOutcome{2};
            MatchSession& session = *state.session;
            const std::int32_t end = session.end_tick();
            const bool ending =
                end >= 0 && session.current_tick() < static_cast<std::uint32_t>(end);
            if (app_ticks_ms() < loop.esc_deadline_ms || ending) {
                if (state.exit_reason != nullptr) *state.exit_reason = 2;
                return ScreenOutcome{2};
            }
            loop.esc_deadline_ms = app_ticks_ms() + kEscWindowMs;
            session.request_end();
            continue;
        }
        if (key == SDLK_F1) {
            // Help freezes the round, and a networked round must not freeze: the other
            // machines would hear nothing from this one and drop it.
            if (networked()) {
                if (context.sound != nullptr) context.sound->play(kRefusedSound);
                continue;
            }
            const std::uint8_t result = run_help_over_match(
                MatchHelpArgs{context, MatchBackdrop{state.board_view, state.simulation}});
            if (result == kOutcomeWindowClosed) return kOutcomeWindowClosed;
            // The time spent in the help is not played.
            loop.last_sample_ns = app_ticks_ns();
            loop.backlog_ns = 0;
        }
    }
    return std::nullopt;
}

void MatchRunner::gather_input(RunnerLoopState& loop) {
    const sim::InputFrame keys = context.key_bindings != nullptr
                                     ? app_keyboard_buttons(*context.key_bindings)
                                     : sim::InputFrame{};
    sim::InputFrame frame{};
    for (std::size_t seat = 0; seat < frame.size(); ++seat) {
        // Only the low byte of the seat kind is used. Kind 2 takes keyboard set 0 for device 0 and
        // set 1 for any other device; kind 3 reads the numbered gamepad. Any other kind leaves the
        // seat with an empty input.
        const std::int32_t kind = (*state.seat_kind)[seat] & 0xFF;
        const std::int32_t device = (*state.seat_device)[seat];
        if (kind == 2) {
            frame[seat] = keys[device == 0 ? 0 : 1];
        } else if (kind == 3 && context.gamepads != nullptr) {
            frame[seat] = read_gamepad_buttons(*context.gamepads, device);
        }
    }
    loop.current_input = frame;
    // Presses are ORed into the latch, so a press seen only on a frame between two ticks still
    // reaches the next tick. The step functions clear the latch after using it.
    for (std::size_t seat = 0; seat < frame.size(); ++seat) {
        loop.button_latch[seat].button1 |= frame[seat].button1;
        loop.button_latch[seat].button2 |= frame[seat].button2;
    }

    const std::uint64_t now = app_ticks_ns();
    // Each frame's duration is added to the backlog, which `step_fixed` turns into 50 ms ticks.
    loop.frame_ns = now - loop.last_sample_ns;
    loop.backlog_ns += loop.frame_ns;
    loop.last_sample_ns = now;

    loop.fps_frames += 1;
    if (now - loop.fps_window_start_ns >= kFpsWindowNs) {
        // Frames per second over the window: 15 frames in 250 ms gives 15 × 10⁹ / 250 000 000 =
        // 60.
        loop.fps = static_cast<std::int32_t>(loop.fps_frames * 1'000'000'000u /
                                             (now - loop.fps_window_start_ns));
        loop.fps_frames = 0;
        loop.fps_window_start_ns = now;
    }
}

sim::InputFrame MatchRunner::build_input_frame(const RunnerLoopState& loop) const {
    sim::InputFrame frame = loop.current_input;
    for (std::size_t seat = 0; seat < frame.size(); ++seat) {
        // A button counts as pressed if it is held now or was pressed at any time since the last
        // tick.
        frame[seat].button1 = frame[seat].button1 || loop.button_latch[seat].button1;
        frame[seat].button2 = frame[seat].button2 || loop.button_latch[seat].button2;
    }
    return frame;
}

void MatchRunner::pace(RunnerLoopState& loop) const {
    // With vsync, frames follow the display period; the uncapped grid origin is left as it is.
    if (!*state.uncapped) {
        loop.pacing_period_ns = loop.display_period_ns;
        pace_vsync(loop.next_deadline_ns, loop.pacing_period_ns);
        return;
    }
    loop.pacing_period_ns = loop.uncapped_period_ns;
    // In fixed mode the grid starts at the last tick boundary, so frames stay in phase
    // with the ticks; the native cadence keeps the last fixed-mode origin.
    if (!(*state.native_cadence && !networked()))
        loop.grid_base_ns = loop.last_sample_ns - loop.backlog_ns;
    loop.next_deadline_ns = pace_uncapped(loop.grid_base_ns, loop.pacing_period_ns);
}

}  // namespace zephon::game
