#pragma once
// The match runner: plays one round, locally or as one round of a networked match. It
// reads the input devices every frame, advances the simulation in fixed 50 ms ticks (or,
// locally and on request, by the frame time), hands each tick's events to the sound
// mapping and the board view, counts kills, decides when the round is over, draws the
// board and the HUD, and paces the frames. Everything that outlasts a round goes through
// the bundles' pointers; the rest lives in a RunnerLoopState for one round.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bundles.h"
#include "presentation/outlined_text_cache.h"
#include "presentation/screen_context.h"
#include "sim/events.h"
#include "sim/input.h"
#include "sim/match_config.h"

namespace zephon::sim {
struct World;
}

namespace zephon::game {

struct ButtonLatch {
    bool button1 = false;
    bool button2 = false;
};

// Times in nanoseconds of the application clock unless named otherwise.
struct RunnerLoopState {
    std::uint64_t tick_ns = 50'000'000;
    std::uint64_t uncapped_period_ns = 5'555'555;
    std::uint64_t display_period_ns = 16'666'666;
    std::uint64_t last_sample_ns = 0;
    std::uint64_t backlog_ns = 0;  // real time not yet turned into ticks
    std::uint64_t frame_ns = 0;    // duration of the last frame
    bool waiting_for_deaths = false;
    std::uint64_t fps_frames = 0;
    std::uint64_t fps_window_start_ns = 0;
    std::int32_t fps = 0;
    std::array<ButtonLatch, 10> button_latch{};  // presses seen since the last tick
    std::uint64_t esc_deadline_ms = 0;           // a second Esc before it leaves a networked match
    std::vector<sim::SimEvent> events;           // handed over by the session
    sim::InputFrame current_input{};
    std::uint64_t pacing_period_ns = 16'666'666;
    std::uint64_t next_deadline_ns = 0;
    std::uint64_t grid_base_ns = 0;

    // Every field as at the start of a round, with `now` for the times taken now.
    static RunnerLoopState start(std::uint64_t now_ns, std::uint64_t display_period);
};

// A round without a round list is decided once its clock has run out or at most one side
// is left.
bool round_decided(const sim::World& world);
// A networked round ends this many ticks after the first confirmed tick it was decided on
// (that tick counts), so that the last deaths can still be seen.
inline constexpr std::int32_t kNetGraceTicks = 60;

// The kill rule: each PlayerDied whose killer (data) is a seat other than its victim
// (player) adds one to the killer's counter.
void count_kill_events(const std::vector<sim::SimEvent>& events, SeatInts& kills);

// Prize ring codes and the start power-up each gives; -1 for the handicap (13) and -2 for
// a code that gives nothing.
int prize_powerup(std::int32_t prize);

struct MatchRunner {
    ScreenContext context;
    MatchRunnerState state;
    // Each player panel's text as last drawn (match_hud.cpp).
    std::array<OutlinedTextCache, 10> panel_texts{};

    // --- Round configuration (round_config.cpp) -------------------------------------------
    sim::MatchConfig build_round_config(std::uint32_t seed) const;
    // Installs the round for `seed` and prepares the stage, music, board view and sounds.
    void load_round(std::uint32_t seed);

    // --- The frame loop (match_runner.cpp) ------------------------------------------------
    // 2 when the round is over (also when left by a key), 12 when the window was closed.
    ScreenOutcome run();
    std::optional<ScreenOutcome> pump_events(RunnerLoopState& loop);
    void gather_input(RunnerLoopState& loop);
    sim::InputFrame build_input_frame(const RunnerLoopState& loop) const;
    void pace(RunnerLoopState& loop) const;

    // --- Simulation steps and round-end rules (match_steps.cpp) ---------------------------
    std::optional<ScreenOutcome> step_fixed(RunnerLoopState& loop);
    std::optional<ScreenOutcome> step_native(RunnerLoopState& loop);
    bool round_over(RunnerLoopState& loop);
    bool round_list_over(RunnerLoopState& loop);
    // Networked: counts the kills in every event the session still holds. Always 2.
    ScreenOutcome count_kills(RunnerLoopState& loop);
    // The board view's renderer state follows the World after a step.
    void after_step(bool new_tick);

    // --- HUD (match_hud.cpp) --------------------------------------------------------------
    void draw_hud(const RunnerLoopState& loop);
    void draw_player_panels(const sim::World& world);
    void draw_player_panel(int seat, float x, float y);
    void draw_fps(int fps);
    void draw_fps_line(const std::string& text, float y, bool highlighted);
    void draw_net_banner();

    const sim::World& world() const;
    bool networked() const { return state.session != nullptr; }
    bool deaths_running() const;
};

}  // namespace zephon::game
