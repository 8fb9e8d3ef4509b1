// One match frame as the runner shows it (board, HUD, present) for a 10-seat round on the
// software renderer at the program's window size (1280 x 960): target at most 4 ms; the
// HUD alone; and demo ticks per second with drawing, as the automation runner plays them.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/app_clock.h"
#include "app/automation.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "tools/makedata/installation.h"

namespace {

namespace fs = std::filesystem;
using zephon::game::GameApp;

struct Fixture {
    fs::path install;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<zephon::game::MatchRunner> runner;
    zephon::game::AutomationContext automation;
    bool ready = false;

    Fixture() {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        // Headless, SDL would hand the window's pixels to an emulated GL display on every
        // present, which costs more than the frame itself and is no part of the program's
        // work; kept in memory, they are presented as a plain framebuffer would take them.
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        install = fs::temp_directory_path() / ("oq-bench-match-" + std::to_string(::getpid()));
        zephon::tools::write_installation({install, false, "", ""});
        zephon::game::LaunchOptions options;
        options.install_path = install;
        options.automated = true;
        app = std::make_unique<GameApp>(std::move(options));
        if (!app->boot()) return;
        // Waits for the display's refresh are no part of a frame's cost.
        SDL_SetRenderVSync(app->renderer.get(), 0);
        app->seat_kind.fill(1);
        app->wins = {1, 0, 2, 0, 1, 0, 0, 3, 0, 1};
        runner = std::make_unique<zephon::game::MatchRunner>(
            zephon::game::MatchRunner{app->screen_context(), app->match_runner_state()});
        runner->load_round(7);
        for (int t = 0; t < 40; ++t) {
            app->simulation.world.fixed_tick({});
            runner->after_step(true);
        }
        automation = {app.get(),    app->renderer.get(), &app->assets,      &app->font,
                      &app->values, &app->simulation,    &*app->board_view, &app->sound_mapper};
        ready = app->simulation.world.living_players() == 10;
    }
    ~Fixture() {
        runner.reset();
        app.reset();
        fs::remove_all(install);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The ten-player round, or null (the benchmark skipped) when it could not be set up.
Fixture* ten_player_round(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.ready) return &f;
    state.SkipWithError("round not ready or not all ten players alive");
    return nullptr;
}

zephon::game::RunnerLoopState hud_loop() {
    auto loop = zephon::game::RunnerLoopState::start(0, 16'666'666);
    loop.fps = 60;
    return loop;
}

void BM_MatchFrame(benchmark::State& state) {
    Fixture* round = ten_player_round(state);
    if (round == nullptr) return;
    Fixture& f = *round;
    const auto loop = hud_loop();
    // The program's window, and the logical size for comparison.
    const int width = static_cast<int>(state.range(0));
    SDL_SetWindowSize(f.app->window.get(), width, width * 3 / 4);
    for (auto _ : state) {
        f.app->board_view->draw_frame(f.app->simulation.world, 0.5f);
        f.runner->draw_hud(loop);
        zephon::game::app_present(f.app->renderer.get());
    }
    SDL_SetWindowSize(f.app->window.get(), 1280, 960);
}
BENCHMARK(BM_MatchFrame)->Arg(1280)->Arg(640)->Unit(benchmark::kMillisecond);

// The HUD alone over the same round (ten player panels), drawn into the logical screen.
void BM_Hud(benchmark::State& state) {
    Fixture* round = ten_player_round(state);
    if (round == nullptr) return;
    const auto loop = hud_loop();
    for (auto _ : state) {
        round->runner->draw_hud(loop);
        SDL_FlushRenderer(round->app->renderer.get());
    }
}
BENCHMARK(BM_Hud)->Unit(benchmark::kMicrosecond);

void BM_DemoTicks(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("round not ready");
        return;
    }
    zephon::game::DemoRunner demo{&f.automation, false};
    int tick = 0;
    // The renderer queues its commands: flushing each tick makes the drawing really run.
    for (auto _ : state) {
        zephon::game::demo_tick(demo, tick++);
        SDL_FlushRenderer(f.app->renderer.get());
    }
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoTicks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
