#pragma once
// A real round on the generated installation, driven the way the runners drive it: the basic
// scheme on a stage with board extras, ten computer seats, rovers of both kinds, a fixed seed
// and a round short enough for hurry to come. Shared by the golden-image tests, the window
// test and the benchmark.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "data/texts/res_table.h"
#include "presentation/asset_store.h"
#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"
#include "sim/world.h"

namespace zephon::test {

class BoardRound {
public:
    static constexpr int kStage = 6;  // warps and trampolines
    static constexpr std::uint32_t kSeed = 0x0B0A4D17u;
    // Hurry comes at 60 s left and walls close from 55 s left, every 5 ticks.
    static constexpr int kRoundSeconds = 75;
    // A round that starts in hurry: the sign shows for the first 80 ticks, and walls close
    // from tick 21 on, while the sign still blinks.
    static constexpr int kHurryRoundSeconds = 57;

    // Loads every asset of the installation onto the renderer; ready() is false when that
    // fails.
    BoardRound(SDL_Renderer* renderer, const std::filesystem::path& install,
               int round_seconds = kRoundSeconds);
    bool ready() const { return ready_; }

    // Runs ticks until the World's tick count reaches `tick`, each followed by the three
    // per-tick updates and a frame at alpha 1, as the fixed cadence does.
    void run_to(std::uint64_t tick);
    // Switches to HD artwork (colour copies made on the first switch, the bank rebound).
    void show_hd(bool hd);

    game::AssetStore& store() { return *store_; }
    game::BoardView& view() { return *view_; }
    const sim::World& world() const { return world_; }

private:
    SDL_Renderer* renderer_;
    std::unique_ptr<game::AssetStore> store_ = std::make_unique<game::AssetStore>();
    game::SpriteBank bank_;
    game::ValueTable values_;
    sim::World world_;
    std::unique_ptr<game::BoardView> view_;
    bool ready_ = false;
};

// Counts of what a frame of the World shows.
struct RoundCounts {
    int bombs = 0;    // active bombs
    int flames = 0;   // cells on fire
    int items = 0;    // power-ups lying on empty tiles
    int rovers = 0;   // living rovers
    int players = 0;  // living players
    int colours = 0;  // distinct player colours among the living
};
RoundCounts count(const sim::World& world);

}  // namespace zephon::test
