/*
 * Builds a round from the installation's files and drives it tick by tick through the board view,
 * and counts what a World frame shows. The constructor reads the value table and scheme, makes
 * every seat computer-controlled with two rovers of each kind, adds the board extras, then loads
 * the assets. ready_ becomes true only when every load succeeds; otherwise view_ stays null, so
 * run_to and show_hd need a ready round. Each tick advances the World first, then applies its
 * events, syncs, updates players and draws.
 */
#include "tests/presentation_board/board_round.h"

#include <set>

#include "data/texts/board_extras.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/scheme.h"

namespace zephon::test {

BoardRound::BoardRound(SDL_Renderer* renderer, const std::filesystem::path& install,
                       int round_seconds)
    : renderer_(renderer) {
    values_ = game::read_value_table(install / "DATA" / "RES" / "VALUELST.RES");
    const game::Scheme scheme = game::read_scheme(install / "DATA" / "SCHEMES" / "BASIC.SCH");
    sim::MatchConfig config =
        game::build_match_config(scheme, 10, kSeed, &values_.values, true, false);
    config.computer.fill(true);
    config.rover1_count = 2;
    config.rover2_count = 2;
    config.tuning.round_seconds = round_seconds;
    config.tuning.stage = kStage;
    game::apply_board_extras(config, game::read_board_extras(install, kStage, 15, 11), kSeed);
    world_.init(config);

    // Any failed load returns here with ready_ false and no view.
    if (!store_->load_all(renderer_, install, {})) return;
    store_->set_fallback_tints(config.tuning.player_tint);
    store_->build_player_colours(config.tuning.player_tint, {});
    if (!store_->load_stage(kStage)) return;
    // The bank is bound only after the stage loads, so it sees that stage's sprites.
    bank_.bind(*store_);
    bank_.bind_stage(*store_, kStage);
    view_ = std::make_unique<game::BoardView>(renderer_, store_.get(), &bank_, &values_);
    view_->reset(false);
    ready_ = true;
}

void BoardRound::run_to(std::uint64_t tick) {
    const sim::InputFrame idle{};  // the computer players press their own buttons
    while (world_.tick_count < tick) {
        world_.fixed_tick(idle);
        view_->apply_events(world_, true);
        view_->sync(world_);
        view_->update_players(world_);
        view_->draw_frame(world_, 1.0f);
    }
}

void BoardRound::show_hd(bool hd) {
    store_->hd_mode = hd;
    // The bank is rebound only when enable_hd_colours reports true.
    if (hd && store_->enable_hd_colours()) bank_.bind(*store_);
}

RoundCounts count(const sim::World& world) {
    RoundCounts c;
    for (const sim::Bomb& b : world.bombs) c.bombs += b.active != 0 ? 1 : 0;
    for (int cell = 0; cell < sim::kCells; ++cell) {
        c.flames += world.flame_timer[cell] != 0 ? 1 : 0;
        // The bool adds 0 or 1, so items hidden under a non-empty tile are not counted.
        c.items += world.items[cell] != sim::kNoItem && world.tiles[cell] == sim::kTileEmpty;
    }
    for (const sim::Rover& r : world.rovers) c.rovers += r.alive != 0 ? 1 : 0;
    std::set<int> colours;
    for (int p = 0; p < sim::kSeats; ++p) {
        if (!world.players[p].living()) continue;
        ++c.players;
        // The set drops repeats: three living players sharing two colours give colours 2.
        colours.insert(game::BoardView::colour(world, p));
    }
    c.colours = static_cast<int>(colours.size());
    return c;
}

}  // namespace zephon::test
