// The scripted demo round: ticks with fixed input, drawn after every tick, and screenshots
// at the ticks the command line names.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "app/automation.h"
#include "app/event_script.h"
#include "app/game_app.h"
#include "data/platform/log.h"
#include "presentation/audio/sound_event_mapper.h"
#include "presentation/board/board_view.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

constexpr std::array<const char*, 27> kTraceNames{"BombPlaced",      "BombKicked",
                                                  "Explosion",       "BrickDestroyed",
                                                  "PowerupRevealed", "PowerupPicked",
                                                  "PowerupBurned",   "PlayerDied",
                                                  "TimeUp",          "Hurry",
                                                  "WallClosed",      "BombPunched",
                                                  "BombBounced",     "BombGrabbed",
                                                  "BombThrown",      "HeadHit",
                                                  "Infected",        "BombStopped",
                                                  "JellyBounced",    "TrampolineBounce",
                                                  "WarpUsed",        "RoverSpawned",
                                                  "RoverDied",       "RoverKilledPlayer",
                                                  "TileRegrew",      "?",
                                                  "DropRefused"};

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path utf8_path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

int as_signed(std::uint8_t value) { return static_cast<std::int8_t>(value); }

// Reading the events costs a few hundredths of a demo tick (SDL polls its devices each time);
// once every this many ticks makes that a fraction of a percent, and the ticks between two
// readings still take only milliseconds on a loaded machine.
constexpr int kTicksPerEventRead = 16;

// A window close, or the SIGTERM SDL turns into the same quit event, ends a demo at once,
// with no picture, where a long one would otherwise run on for minutes. Nothing else that
// arrives means anything to a run without a user. The ticks done so far go to the test seam,
// so that a test can close the window in the middle of a demo.
bool demo_goes_on(int ticks_done) {
    event_script_tick(0, static_cast<std::uint32_t>(ticks_done));
    if (ticks_done % kTicksPerEventRead != 0) return true;
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_EVENT_QUIT;
    if (quit) log_info("demo stopped after %d ticks: the window was closed", ticks_done);
    return !quit;
}

}  // namespace

const char* event_trace_name(std::uint8_t kind) {
    return kind < kTraceNames.size() ? kTraceNames[kind] : "?";
}

sim::InputFrame scripted_input(int tick) {
    sim::InputFrame frame{};
    const int phase = (tick / 25) % 4;
    sim::SeatInput& first = frame[0];
    first.right = phase == 0;
    first.down = phase == 1;
    first.left = phase == 2;
    first.up = phase == 3;
    first.button1 = tick % 50 == 24;
    sim::SeatInput& second = frame[1];
    second.left = phase == 0;
    second.up = phase == 1;
    second.right = phase == 2;
    second.down = phase == 3;
    second.button1 = tick % 60 == 30;
    return frame;
}

void demo_tick(DemoRunner& runner, int tick) {
    const AutomationContext& context = *runner.context;
    sim::World& world = context.simulation->world;
    world.fixed_tick(scripted_input(tick));
    if (runner.trace) {
        for (const sim::SimEvent& event : world.events) {
            log_warn("  t=%d %s player=%d (%d,%d) data=%d", tick + 1,
                     event_trace_name(static_cast<std::uint8_t>(event.kind)),
                     as_signed(event.player), as_signed(event.col), as_signed(event.row),
                     as_signed(event.data));
        }
    }
    if (context.sound_events != nullptr) context.sound_events->update(world);
    if (context.board_view != nullptr) {
        context.board_view->apply_events(world, true);
        context.board_view->draw_frame(world, 1.0f);
        // No present follows, and SDL keeps a frame's drawing queued until something makes
        // it draw: without this every tick's frame would wait in memory for the screenshot.
        SDL_FlushRenderer(context.renderer);
    }
}

bool take_demo_shots(DemoRunner& runner, int tick) {
    const AutomationContext& context = *runner.context;
    const LaunchOptions& options = context.app->options;
    bool result = true;
    for (const DemoShot& shot : options.demo_shots) {
        if (shot.tick != tick) continue;
        const std::filesystem::path path =
            options.demo_shots_folder / utf8_path(shot.name + ".bmp");
        const bool ok = save_screenshot(context.renderer, path);
        std::printf("demo-shots: tick %d (%s) alive %d -> %s%s\n", tick, shot.name.c_str(),
                    context.simulation->world.living_players(), utf8(path).c_str(),
                    ok ? "" : " (FAILED)");
        result = result && ok;
    }
    std::fflush(stdout);
    return result;
}

int run_single_shot_demo(DemoRunner& runner) {
    const AutomationContext& context = *runner.context;
    const LaunchOptions& options = context.app->options;
    for (int t = 0; t < options.demo_ticks; ++t) {
        if (!demo_goes_on(t)) return 0;
        demo_tick(runner, t);
    }
    if (!save_screenshot(context.renderer, options.demo_screenshot)) return 1;
    std::printf("demo: %d ticks, alive %d, screenshot %s\n", options.demo_ticks,
                context.simulation->world.living_players(), utf8(options.demo_screenshot).c_str());
    std::fflush(stdout);
    return 0;
}

int run_demo(const AutomationContext& context) {
    const LaunchOptions& options = context.app->options;
    DemoRunner runner{&context, std::getenv("ZEPHON_DEMO_TRACE") != nullptr};
    if (runner.trace) {
        const sim::Tuning& rules = context.simulation->world.tuning;
        log_warn("tuning: fuse=%d flame=%d brick_burn=%d", rules.fuse_ticks, rules.flame_ticks,
                 rules.brick_burn_ticks);
    }
    // "--demo-shots" picks this branch even when its list kept no shot: such a run takes
    // no tick and succeeds, rather than falling to a single shot that has no path.
    if (!options.demo_shots_requested && options.demo_shots.empty())
        return run_single_shot_demo(runner);
    int count = 0;
    for (const DemoShot& shot : options.demo_shots) count = std::max(count, shot.tick);
    if (count == 0) {
        log_warn("demo-shots: no shot with a tick above 0; nothing to do");
        return 0;
    }
    int result = 0;
    for (int t = 0; t < count; ++t) {
        if (!demo_goes_on(t)) return result;
        demo_tick(runner, t);
        if (!take_demo_shots(runner, t + 1)) result = 1;
    }
    return result;
}

}  // namespace zephon::game
