#pragma once
// What every step of the bulk artwork load shares: where the files are, the
// palette to snap to, and the progress the loading screen draws.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "data/decoders/palette.h"

namespace zephon::game {

struct AssetLoadContext {
    // Steps of a classic load, and of one with the HD folder present (the 34 HD
    // variants are counted only then, so the bar fills evenly either way).
    static constexpr std::int32_t kClassicSteps = 87;
    static constexpr std::int32_t kHdSteps = 121;

    SDL_Renderer* renderer = nullptr;
    std::filesystem::path game_dir;
    std::filesystem::path ani_dir;                         // game folder / "DATA" / "ANI"
    std::filesystem::path res_dir;                         // game folder / "DATA" / "RES"
    const ClassicPalette* snap_palette = nullptr;          // snapping happens only once it is valid
    const std::function<void(float)>* progress = nullptr;  // may be null or empty
    std::int32_t total_steps = kClassicSteps;
    std::int32_t steps_done = 0;

    // One unit of work done. The fraction is clamped: without the HD folder the
    // HD variants still count, past the total.
    void step() {
        ++steps_done;
        if (progress != nullptr && *progress) {
            const float fraction = static_cast<float>(steps_done) / static_cast<float>(total_steps);
            (*progress)(std::min(1.0f, fraction));
        }
    }
};

}  // namespace zephon::game
