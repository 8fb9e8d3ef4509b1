// Drawing one match frame with the software renderer at 640 x 480: a mid-round state of a
// real round on the generated installation with all ten players alive, against a bare
// full-screen copy of the field picture. The frame must cost at most 5 times the copy.
// The renderer is flushed inside the timed loop so that the drawing really runs.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/presentation_board/board_round.h"
#include "tools/makedata/installation.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    fs::path install;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<zephon::test::BoardRound> round;

    Fixture() {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        SDL_Init(SDL_INIT_VIDEO);
        surface = SDL_CreateSurface(640, 480, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        install = fs::temp_directory_path() / ("oq-bench-board-" + std::to_string(::getpid()));
        zephon::tools::write_installation({install, false, "", ""});
        round = std::make_unique<zephon::test::BoardRound>(renderer, install);
        if (round->ready()) round->run_to(80);
    }
    ~Fixture() {
        round.reset();
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(surface);
        fs::remove_all(install);
        SDL_Quit();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_BoardFrame(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.round->ready() || f.round->world().living_players() != 10) {
        state.SkipWithError("round not ready or not all ten players alive");
        return;
    }
    for (auto _ : state) {
        f.round->view().draw_frame(f.round->world(), 1.0f);
        SDL_FlushRenderer(f.renderer);
    }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

void BM_FieldCopy(benchmark::State& state) {
    Fixture& f = fixture();
    SDL_Texture* field = f.round->store().field_texture.get();
    if (field == nullptr) {
        state.SkipWithError("no field picture");
        return;
    }
    for (auto _ : state) {
        SDL_RenderTexture(f.renderer, field, nullptr, nullptr);
        SDL_FlushRenderer(f.renderer);
    }
}
BENCHMARK(BM_FieldCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
