// Start-up to the first title page: from constructing the application to the first
// presented frame of "VTLOGO" on the shared picture page, on the generated sample
// installation with its HD twin, SDL's software renderer, offscreen video and dummy audio.
// The ordinary start-up (loading frames drawn, audio started) must stay under 1 s in a
// Release build. It runs with vsync off ("vsync=0" in "options.ini"): with vsync on, every
// one of the ~140 loading frames waits for the display (SDL simulates the wait where the
// video driver has none), which alone costs 140 / 60 s; that figure is reported beside it,
// as is the automated start-up (no loading frames, no audio). The number of loading frames
// is a counter.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "tools/makedata/installation.h"

namespace {

namespace fs = std::filesystem;
using zephon::game::GameApp;

struct Fixture {
    fs::path install;
    Fixture() {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // The offscreen driver's own window framebuffer; otherwise SDL would present the
        // window surface through an emulated OpenGL context, which this measures not.
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        install = fs::temp_directory_path() / ("oq-bench-startup-" + std::to_string(::getpid()));
        zephon::tools::write_installation({install, true, "", ""});
    }
    ~Fixture() { fs::remove_all(install); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void start_up(benchmark::State& state, bool automated, bool vsync) {
    const fs::path& install = fixture().install;
    {
        std::ofstream options(install / "options.ini", std::ios::trunc);
        options << "vsync=" << (vsync ? 1 : 0) << "\n";
    }
    std::uint64_t loading_frames = 0;
    for (auto _ : state) {
        const std::uint64_t frames = zephon::game::app_presented_frames();
        zephon::game::LaunchOptions options;
        options.install_path = install;
        options.automated = automated;
        auto app = std::make_unique<GameApp>(std::move(options));
        if (!app->boot()) {
            state.SkipWithError("start-up failed");
            break;
        }
        loading_frames = zephon::game::app_presented_frames() - frames;
        SDL_Renderer* renderer = app->renderer.get();
        app->picture_screen->start(zephon::game::PicturePage{"VTLOGO", {}, 0, false, 2},
                                   zephon::game::app_ticks_ms());
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        app->picture_screen->draw(renderer);
        zephon::game::app_present(renderer);
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["loading_frames"] = static_cast<double>(loading_frames);
}

void BM_StartUpToTitle(benchmark::State& state) { start_up(state, false, false); }
void BM_StartUpToTitleWithVsync(benchmark::State& state) { start_up(state, false, true); }
void BM_AutomatedStartUpToTitle(benchmark::State& state) { start_up(state, true, false); }

BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUpToTitleWithVsync)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutomatedStartUpToTitle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
