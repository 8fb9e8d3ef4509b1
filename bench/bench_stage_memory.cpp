// Memory over stage changes. Every stage of the generated installation, all eleven three
// times over, on the software renderer in an ordinary (not automated) run, so the music of
// each stage is loaded too. Argument 0 loads each stage the way a round loads it (the
// stage's artwork and the sprite bank's stage slots, board extras, music, the board view's
// reset); argument 1 plays a short round of ten computer players on it, on the virtual
// clock. Once every stage has been seen, memory must stop growing: the counters give the
// resident memory after start-up and after each pass, in MiB, and the third pass must end
// where the second did. SDL_VIDEO_DRIVER and SDL_RENDER_DRIVER may be set to measure
// another driver (under Xvfb, say).
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "tools/makedata/installation.h"

namespace {

namespace fs = std::filesystem;

// The resident set of this process, in MiB.
double resident_mib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

void BM_StageLoadsMemory(benchmark::State& state) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    const fs::path install =
        fs::temp_directory_path() / ("oq-bench-stages-" + std::to_string(::getpid()));
    zephon::tools::write_installation({install, false, "", ""});
    {
        zephon::game::LaunchOptions options;
        options.install_path = install;
        options.automated = false;
        auto app = std::make_unique<zephon::game::GameApp>(std::move(options));
        if (!app->boot()) {
            state.SkipWithError("boot failed");
        } else {
            zephon::game::MatchRunner runner{app->screen_context(), app->match_runner_state()};
            zephon::game::use_virtual_clock(1'000'000'000);
            SDL_SetWindowSize(app->window.get(), 640, 480);
            app->seat_kind.fill(1);
            app->game_seconds = 10;
            state.counters["start_MiB"] = resident_mib();
            const auto stages = app->assets.stages;
            if (stages.size() != 11) state.SkipWithError("the installation has not 11 stages");
            std::uint32_t seed = 1;
            for (auto _ : state) {
                for (int pass = 1; pass <= 3; ++pass) {
                    for (const zephon::game::StageInfo& stage : stages) {
                        app->level = stage.number;
                        if (state.range(0) == 0) {
                            runner.load_round(seed++);
                        } else {
                            zephon::game::MatchRunner match{app->screen_context(),
                                                            app->match_runner_state()};
                            match.run();
                        }
                    }
                    state.counters["pass" + std::to_string(pass) + "_MiB"] = resident_mib();
                }
            }
        }
    }
    fs::remove_all(install);
}

BENCHMARK(BM_StageLoadsMemory)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
