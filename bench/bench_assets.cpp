// The asset part of start-up: the loading step, the player-colour copies and the sprite
// bank's binds, on the generated sample installation with SDL's software renderer. Together
// (load_all with DATA_HD, the colour copies and both binds) they must stay under 0.6 s so
// that start-up to the title stays under 1 s with the software renderer. The loading
// screen's presents are not counted here.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "presentation/asset_store.h"
#include "presentation/sprites/sprite_bank.h"
#include "sim/tuning.h"
#include "tools/makedata/installation.h"

namespace {

using zephon::game::AssetStore;
using zephon::game::SpriteBank;
namespace fs = std::filesystem;

// One generated installation (with "DATA_HD") and one software renderer for the program.
struct Fixture {
    fs::path classic;
    fs::path hd;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    Fixture() {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        SDL_Init(SDL_INIT_VIDEO);
        surface = SDL_CreateSurface(640, 480, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        const fs::path root =
            fs::temp_directory_path() / ("oq-bench-assets-" + std::to_string(::getpid()));
        classic = root / "classic";
        hd = root / "hd";
        zephon::tools::write_installation({classic, false, "", ""});
        zephon::tools::write_installation({hd, true, "", ""});
    }
    ~Fixture() {
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(surface);
        fs::remove_all(classic.parent_path());
        SDL_Quit();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const zephon::sim::Tuning kTuning;

std::unique_ptr<AssetStore> loaded_store(bool hd) {
    auto store = std::make_unique<AssetStore>();
    store->load_all(fixture().renderer, hd ? fixture().hd : fixture().classic, {});
    store->set_fallback_tints(kTuning.player_tint);
    return store;
}

void BM_LoadAll(benchmark::State& state) {
    const bool hd = state.range(0) != 0;
    fixture();  // generated before the clock runs
    for (auto _ : state) {
        auto store = std::make_unique<AssetStore>();
        if (!store->load_all(fixture().renderer, hd ? fixture().hd : fixture().classic, {})) {
            state.SkipWithError("load_all failed");
        }
        state.PauseTiming();  // destroying the store is not part of start-up
        store.reset();
        state.ResumeTiming();
    }
}

void BM_BuildPlayerColours(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AssetStore> store = loaded_store(true);
        state.ResumeTiming();
        store->build_player_colours(kTuning.player_tint, {});
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

void BM_EnableHdColours(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AssetStore> store = loaded_store(true);
        store->build_player_colours(kTuning.player_tint, {});
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->enable_hd_colours());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

// arg 0: the bind after the loading step; 1: the bind after the colour copies; 2: the
// stage slots.
void BM_Bind(benchmark::State& state) {
    std::unique_ptr<AssetStore> store = loaded_store(true);
    if (state.range(0) == 1) store->build_player_colours(kTuning.player_tint, {});
    if (state.range(0) == 2) store->load_stage(3);
    SpriteBank bank;
    for (auto _ : state) {
        if (state.range(0) == 2) {
            bank.bind_stage(*store, 3);
        } else {
            bank.bind(*store);
        }
        benchmark::DoNotOptimize(bank.slots[0].data());
    }
}

// The figure to reach: everything the start-up does with the assets, in its order.
void BM_StartupAssets(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        auto store = std::make_unique<AssetStore>();
        auto bank = std::make_unique<SpriteBank>();
        store->load_all(fixture().renderer, fixture().hd, {});
        bank->bind(*store);
        store->set_fallback_tints(kTuning.player_tint);
        store->build_player_colours(kTuning.player_tint, {});
        bank->bind(*store);
        state.PauseTiming();
        bank.reset();
        store.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LoadAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BuildPlayerColours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EnableHdColours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Bind)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupAssets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
