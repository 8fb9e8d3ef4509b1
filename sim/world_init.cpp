// Building a round's World from a match configuration.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "sim/rule_bounds.h"
#include "sim/rules/phases.h"

namespace zephon::sim {
namespace {

// xorshift never leaves the state 0, so a zero seed would freeze every random rule.
constexpr std::uint32_t kZeroSeedReplacement = 0x01234567u;

// Hidden power-up placement: draws per item before it is dropped.
constexpr int kHiddenItemDraws = 200;

// Fills one seat for the new round in a fixed order: flags and team, then position, then starting
// power-ups from the tuning, then the seat's own extra power-ups, then the handicap. A start of
// column -3 is clamped to column 0 before anything uses it.
void place_player(World& w, const MatchConfig& config, int seat) {
    PlayerState& p = w.player(seat);
    const Tuning& t = w.tuning;
    p.present = 1;
    p.alive = 1;
    p.computer = config.computer[static_cast<std::size_t>(seat)] ? 1 : 0;
    p.team = config.team[static_cast<std::size_t>(seat)];
    p.dir_history.fill(-1);

    const StartTile start = config.starts[static_cast<std::size_t>(seat)];
    const int column = std::clamp(start.column, 0, kColumns - 1);
    const int row = std::clamp(start.row, 0, kRows - 1);
    // The bricks are cleared around the clamped tile, the same tile the player is centred on and
    // warps back to.
    clear_start_area(w, column, row);
    p.x = centre_x(column);
    p.y = centre_y(row);
    p.warp_col = column;
    p.warp_row = row;

    auto start_amount = [&](PowerupKind k) { return t.start_amount[static_cast<std::size_t>(k)]; };
    // Any positive starting amount becomes the flag 1; zero or a negative amount gives 0.
    auto start_flag = [&](PowerupKind k) -> std::uint8_t { return start_amount(k) > 0 ? 1 : 0; };
    p.bombs_max = start_amount(PowerupKind::Bomb);
    p.flame = start_amount(PowerupKind::Flame);
    p.skates = start_amount(PowerupKind::Skate);
    p.kicker = start_flag(PowerupKind::Kicker);
    p.punch = start_flag(PowerupKind::Punch);
    p.grab = start_flag(PowerupKind::Grab);
    p.spooge = start_flag(PowerupKind::Spooge);
    p.goldflame = start_flag(PowerupKind::Goldflame);
    p.trigger = start_flag(PowerupKind::Trigger);
    p.jelly = start_flag(PowerupKind::Jelly);
    // Speed is first computed from the tuning's starting values, before the seat's own power-ups
    // and handicap change the player.
    recompute_speed(t, p);

    // Each kind whose per-seat flag is set goes through apply_powerup once, on top of what the
    // tuning already gave.
    for (int kind = 0; kind < kPowerupKinds; ++kind) {
        if (config.start_powerups[static_cast<std::size_t>(seat)][static_cast<std::size_t>(kind)])
            apply_powerup(w, seat, kind);
    }

    p.handicap = bound(config.handicap[static_cast<std::size_t>(seat)], kHandicapLimit);
    // Computed again so that the final speed includes the applied power-ups and the handicap set
    // just above.
    recompute_speed(t, p);
}

// For each kind, hides power-ups under random bricks. Positive counts are placements, and negative
// counts are one-in-ten chances; n = -30 gives 30 chances, about 3 items. Counts at or below
// kBoardCountDefault take the tuning's count instead.
void hide_powerups(World& w, const MatchConfig& config) {
    for (int kind = 0; kind < kPowerupKinds; ++kind) {
        std::int32_t n = config.board_powerups[static_cast<std::size_t>(kind)];
        if (n <= kBoardCountDefault) n = config.tuning.board_count[static_cast<std::size_t>(kind)];
        if (n == std::numeric_limits<std::int32_t>::min()) continue;  // |n| does not exist
        // Limited here after the fallback, so a count from either source goes through the same
        // limit.
        n = bound(n, kBoardCountLimit);
        const int tries = std::abs(n);
        for (int t = 0; t < tries; ++t) {
            // A negative count is a number of one-in-ten chances.
            if (n < 0 && w.draw() % 10 != 0) continue;
            // Each draw advances the world's random state, so placement depends on the seed and on
            // the order of kinds.
            for (int d = 0; d < kHiddenItemDraws; ++d) {
                int column = 0;
                int row = 0;
                random_tile(w, column, row);
                const int i = cell_index(column, row);
                // Only a brick with nothing hidden and no visible item qualifies, so a tile holds
                // at most one hidden power-up.
                if (w.tiles[i] == kTileBrick && w.hidden_items[i] == kNoItem &&
                    w.items[i] == kNoItem) {
                    w.hidden_items[i] = static_cast<std::uint8_t>(kind);
                    break;
                }
            }
        }
    }
}

}  // namespace

// Empties bricks in a plus shape reaching two tiles each way from the start tile, nine tiles in
// all. Offsets off the board are skipped, and tiles that are not bricks are left alone. At column
// 0 and row 0, only five of the nine tiles are checked.
void clear_start_area(World& w, int column, int row) {
    static constexpr int kCross[9][2] = {{0, 0}, {1, 0},  {-1, 0}, {0, 1}, {0, -1},
                                         {2, 0}, {-2, 0}, {0, 2},  {0, -2}};
    for (const auto& offset : kCross) {
        const int c = column + offset[0];
        const int r = row + offset[1];
        if (in_board(c, r) && w.tiles[cell_index(c, r)] == kTileBrick)
            w.tiles[cell_index(c, r)] = kTileEmpty;
    }
}

// Rebuilds the whole round from the configuration. Resetting to a default World first keeps
// nothing from the previous round.
void World::init(const MatchConfig& config) {
    *this = World{};
    rng = config.seed != 0 ? config.seed : kZeroSeedReplacement;
    // The tuning is bounded before the clock, the freeze and place_player read it through
    // w.tuning.
    tuning = bounded_tuning(config.tuning);
    forbidden = config.forbidden;
    clock = seconds_to_ticks(tuning.round_seconds);
    freeze = tuning.start_freeze_ticks;

    tiles = config.tiles;
    specials = config.specials;
    // Directions index the step tables; anything outside 0..3 would read past them.
    for (int i = 0; i < kCells; ++i) directions[i] = config.directions[i] & 3;
    warp_cols = config.warp_cols;
    warp_rows = config.warp_rows;
    // Both arrays are set to kNoItem explicitly, because hide_powerups only picks tiles still
    // marked kNoItem.
    hidden_items.fill(kNoItem);
    items.fill(kNoItem);

    // A negative player_count places nobody. A seat is also skipped when it has no entry in starts
    // or is not enabled.
    const int seats = std::clamp(config.player_count, 0, kSeats);
    for (int seat = 0; seat < seats; ++seat) {
        if (static_cast<std::size_t>(seat) < config.starts.size() &&
            config.enabled[static_cast<std::size_t>(seat)]) {
            place_player(*this, config, seat);
        }
    }

    // This is read from the raw counts, before they are capped for spawning.
    has_rovers = config.rover1_count > 0 || config.rover2_count > 0;
    spawn_rovers(*this, 2, std::min(config.rover2_count, kRoverCountLimit),
                 bound(config.rover2_param, kSpeedLimit));
    spawn_rovers(*this, 1, std::min(config.rover1_count, kRoverCountLimit),
                 bound(config.rover1_param, kSpeedLimit));

    // This runs after the players are placed, so the start areas are already empty and, having no
    // bricks, get no hidden power-ups.
    hide_powerups(*this, config);
    // This is computed last, from the finished world.
    next_dud_tick = dud_interval(*this);
}

}  // namespace zephon::sim
