// Not a comparison: writes a sheet of frame 0 of every sprite-bank slot, in all ten colours,
// classic and HD, for a person to look at ("sprite-bank-classic.png" and
// "sprite-bank-hd.png" in the build folder). Slots run left to right, 20 to a row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "presentation/asset_store.h"
#include "presentation/sprites/sprite_bank.h"
#include "sim/tuning.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_support/software_target.h"
#include "tools/png/png_file.h"

namespace zephon::game {
namespace {

constexpr int kColumns = 20;
constexpr int kCell = 96;  // frames drawn at twice their nominal size
constexpr int kRows = (SpriteBank::kSlotCount + kColumns - 1) / kColumns;

bool write_sheet(SDL_Renderer* renderer, const SpriteBank& bank, bool hd,
                 const std::filesystem::path& file) {
    SDL_SetRenderDrawColor(renderer, 48, 48, 56, 255);
    SDL_RenderClear(renderer);
    for (int slot = 0; slot < SpriteBank::kSlotCount; ++slot) {
        const int x = (slot % kColumns) * kCell, y = (slot / kColumns) * kCell;
        SDL_SetRenderDrawColor(renderer, (slot / kColumns) % 2 ? 64 : 72, 64, 80, 255);
        const SDL_FRect cell{static_cast<float>(x) + 1, static_cast<float>(y) + 1, kCell - 2.0f,
                             kCell - 2.0f};
        SDL_RenderFillRect(renderer, &cell);
        if (bank.slots[slot].empty()) continue;
        const SpriteFrame& f = bank.slots[slot][0];
        SDL_Texture* texture = hd && f.hd_texture != nullptr ? f.hd_texture : f.texture;
        // The hotspot sits low in the cell, where a player's feet would be.
        const SDL_FRect where{static_cast<float>(x + kCell / 2 - 2 * f.hotspot_x),
                              static_cast<float>(y + kCell * 3 / 4 - 2 * f.hotspot_y),
                              2.0f * f.width, 2.0f * f.height};
        SDL_RenderTexture(renderer, texture, nullptr, &where);
    }
    SDL_Surface* shot = SDL_RenderReadPixels(renderer, nullptr);
    if (shot == nullptr) return false;
    SDL_Surface* rgba = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ABGR8888);
    SDL_DestroySurface(shot);
    if (rgba == nullptr) return false;
    tools::PngImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    for (int row = 0; row < rgba->h; ++row) {
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
        image.rgba.insert(image.rgba.end(), p, p + rgba->w * 4);
    }
    SDL_DestroySurface(rgba);
    return tools::write_png(file, image);
}

TEST(SpriteSheet, WritesEverySlotInClassicAndHd) {
    const char* build = std::getenv("ZEPHON_BUILD_DIR");
    const std::filesystem::path folder = build != nullptr ? build : ".";
    test::SoftwareTarget target(kColumns * kCell, kRows * kCell);
    AssetStore store;
    ASSERT_TRUE(store.load_all(target.renderer(), test::pristine_install(true), {}));
    const sim::Tuning tuning;
    store.set_fallback_tints(tuning.player_tint);
    store.build_player_colours(tuning.player_tint, {});
    store.enable_hd_colours();
    ASSERT_TRUE(store.load_stage(0));
    SpriteBank bank;
    bank.bind(store);
    bank.bind_stage(store, 0);
    EXPECT_TRUE(write_sheet(target.renderer(), bank, false, folder / "sprite-bank-classic.png"));
    EXPECT_TRUE(write_sheet(target.renderer(), bank, true, folder / "sprite-bank-hd.png"));
}

}  // namespace
}  // namespace zephon::game
