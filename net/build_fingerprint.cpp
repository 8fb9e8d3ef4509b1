/*
 * Builds one 32-bit value from eight scripted simulation runs. For each run,
 * fingerprint_run_config gives the board and rules, run_input gives the inputs for each tick, and
 * fingerprint_run_hash plays kRunTicks[run] ticks and returns the world's final hash.
 * combine_fingerprint then mixes the eight hashes in run order and folds the result to 32 bits.
 * build_fingerprint does all of this once and keeps the value in a function-local static. The
 * configurations, the input scripts and the tick counts are read together by run number, so a
 * change to any one of them changes the result.
 */
#include "net/build_fingerprint.h"

#include <memory>

#include "sim/simulation.h"

namespace zephon::net {
namespace {

// The identity of the fingerprint. Every build that must meet another one online has to
// use these same values: changing any of them changes the fingerprint, and the matchmaker
// then keeps this build apart from every build that has the old ones.
constexpr std::uint32_t kDefaultBoardSeed = 0x51F7A3C2u;  // runs 0 to 4
constexpr std::uint32_t kRun5Seed = 0x2D1B5EA5u;
constexpr std::uint32_t kRun6Seed = 0x6B0C4F11u;
constexpr std::uint32_t kRun7Seed = 0x40E3A7D9u;
constexpr std::uint64_t kCombineAddend = 0x9E3779B97F4A7C15ull;
constexpr std::uint32_t kFoldConstant = 0xC0A1F1E7u;

// Run r lasts kRunTicks[r] ticks, 2,560 in all. The size is tied to kFingerprintRuns, so a new run
// needs an entry here, a case in run_input and, if it differs from the default board, a case in
// fingerprint_run_config.
constexpr int kRunTicks[kFingerprintRuns] = {60, 400, 300, 300, 400, 400, 300, 400};

void set_tile(sim::MatchConfig& c, int column, int row, std::uint8_t kind) {
    c.tiles[static_cast<std::size_t>(sim::cell_index(column, row))] = kind;
}

void set_special(sim::MatchConfig& c, int column, int row, std::uint8_t special) {
    c.specials[static_cast<std::size_t>(sim::cell_index(column, row))] = special;
}

// Only the special layer and the destination change; the tile stays as it was, so callers empty a
// walled source cell themselves. Destinations are narrowed to uint8, which holds any board column
// or row used here.
void set_warp(sim::MatchConfig& c, int column, int row, int to_column, int to_row) {
    const auto cell = static_cast<std::size_t>(sim::cell_index(column, row));
    c.specials[cell] = sim::kSpecialWarp;
    c.warp_cols[cell] = static_cast<std::uint8_t>(to_column);
    c.warp_rows[cell] = static_cast<std::uint8_t>(to_row);
}

// A default configuration with an empty tile layer.
sim::MatchConfig own_board(std::uint32_t seed) {
    sim::MatchConfig c;
    c.tiles.fill(sim::kTileEmpty);
    c.seed = seed;
    c.tuning.start_freeze_ticks = 0;
    return c;
}

void give(sim::MatchConfig& c, int seat, sim::PowerupKind kind) {
    c.start_powerups[static_cast<std::size_t>(seat)][static_cast<std::size_t>(kind)] = true;
}

// Four seats walking diagonally from the corners; seat k bombs every eighth tick.
sim::InputFrame script_q(int tick, int seats) {
    sim::InputFrame f{};
    const bool down[4] = {true, true, false, false};
    const bool right[4] = {true, false, true, false};
    for (int k = 0; k < seats; ++k) {
        sim::SeatInput& in = f[static_cast<std::size_t>(k)];
        in.down = down[k];
        in.up = !down[k];
        in.right = right[k];
        in.left = !right[k];
        in.button1 = tick % 8 == k;
    }
    return f;
}

// Runs 2 and 4 script only seats 0 to 2 because their configurations make seat 3 a computer
// player; runs 3 and 5 to 7 move seat 0 (and seat 1 in run 6), and the other seats stay idle.
sim::InputFrame run_input(int run, int i) {
    sim::InputFrame f{};
    sim::SeatInput& s0 = f[0];
    sim::SeatInput& s1 = f[1];
    switch (run) {
    case 0:
    case 1: return script_q(i, 4);
    case 2:
    case 4: return script_q(i, 3);
    // Seat 0 holds right except during ticks 100 to 199, when it stands still.
    case 3: s0.right = i < 100 || i >= 200; break;
    case 5: {
        // Seat 0 bombs at tick 59 while moving right, goes left for ticks 60 to 109, right again,
        // then left for ticks 200 to 259.
        const bool left = (i >= 60 && i <= 109) || (i >= 200 && i <= 259);
        s0.left = left;
        s0.right = !left;
        s0.button1 = i == 59;
        break;
    }
    case 6:
        s0.button1 = i == 0;
        s0.left = i >= 1 && i <= 10;
        s0.right = i >= 11 && i <= 18;
        s0.down = i >= 19 && i <= 26;
        s1.button1 = i == 0 || i == 60;
        s1.down = (i >= 1 && i <= 12) || (i >= 61 && i <= 72);
        s1.button2 = i == 20 || i == 80;
        break;
    case 7: {
        // A 96-tick square: for example, at i = 130, c = 34, so seat 0 moves down. It bombs at
        // ticks 0, 24, 48 and so on, once per side.
        const int c = i % 96;
        s0.right = c < 24;
        s0.down = c >= 24 && c < 48;
        s0.left = c >= 48 && c < 72;
        s0.up = c >= 72;
        s0.button1 = i % 24 == 0;
        break;
    }
    default: break;
    }
    return f;
}

}  // namespace

// Odd row and odd column gives solid; otherwise (row + column) % 3 == 0 gives brick. For example,
// (1,1) is solid, (2,1) is brick and (1,0) is empty. The four corners are emptied after the fill,
// which must come second, because (0,0) would otherwise be brick.
sim::MatchConfig fingerprint_default_board() {
    sim::MatchConfig c;
    for (int r = 0; r < sim::kRows; ++r) {
        for (int col = 0; col < sim::kColumns; ++col) {
            std::uint8_t kind = sim::kTileEmpty;
            if (r % 2 == 1 && col % 2 == 1) {
                kind = sim::kTileSolid;
            } else if ((r + col) % 3 == 0) {
                kind = sim::kTileBrick;
            }
            set_tile(c, col, r, kind);
        }
    }
    const sim::StartTile corners[4] = {{0, 0}, {14, 0}, {0, 10}, {14, 10}};
    for (const sim::StartTile& t : corners) set_tile(c, t.column, t.row, sim::kTileEmpty);
    // Start tiles in seat order, so seat 3 starts at (14,10), the corner that runs 2 and 4
    // reshape.
    c.starts.assign(std::begin(corners), std::end(corners));
    c.player_count = 4;
    c.seed = kDefaultBoardSeed;
    c.tuning.start_freeze_ticks = 0;
    return c;
}

sim::MatchConfig fingerprint_run_config(int run) {
    // Only runs 0 to 4 are built on the default board; a run number with no case below keeps the
    // configuration it starts with here.
    sim::MatchConfig c = run <= 4 ? fingerprint_default_board() : sim::MatchConfig{};
    switch (run) {
    case 1:
        c.tuning.round_seconds = 8;
        set_tile(c, 3, 3, sim::kTileEmpty);
        // A warp from (3,3) leads onto (11,7), which is emptied and made a trampoline.
        set_warp(c, 3, 3, 11, 7);
        set_tile(c, 11, 7, sim::kTileEmpty);
        set_special(c, 11, 7, sim::kSpecialTrampoline);
        set_tile(c, 11, 3, sim::kTileEmpty);
        set_special(c, 11, 3, sim::kSpecialConveyor);
        break;
    case 2:
        c.computer[3] = true;
        set_tile(c, 12, 8, sim::kTileEmpty);
        // The two warps point at each other, between seat 3's start corner and (12,8).
        set_warp(c, 14, 10, 12, 8);
        set_warp(c, 12, 8, 14, 10);
        break;
    case 3:
        for (int col = 0; col < sim::kColumns; ++col) set_tile(c, col, 0, sim::kTileEmpty);
        set_special(c, 4, 0, sim::kSpecialTrampoline);
        set_tile(c, 2, 4, sim::kTileEmpty);
        set_warp(c, 8, 0, 2, 4);
        set_warp(c, 2, 4, 8, 0);
        break;
    case 4:
        c.computer[3] = true;
        give(c, 3, sim::PowerupKind::Bomb);
        give(c, 3, sim::PowerupKind::Punch);
        give(c, 3, sim::PowerupKind::Grab);
        // Run 4 fills every empty cell of columns 10 to 14 and rows 6 to 10 with brick, leaves
        // solid cells and seat 3's corner alone, then reopens (14,9) so seat 3 has one free
        // neighbouring cell.
        for (int r = 6; r <= 10; ++r) {
            for (int col = 10; col <= 14; ++col) {
                const auto cell = static_cast<std::size_t>(sim::cell_index(col, r));
                if ((col != 14 || r != 10) && c.tiles[cell] == sim::kTileEmpty) {
                    c.tiles[cell] = sim::kTileBrick;
                }
            }
        }
        set_tile(c, 14, 9, sim::kTileEmpty);
        break;
    case 5:
        c = own_board(kRun5Seed);
        for (int r = 0; r < sim::kRows; ++r) set_tile(c, 5, r, sim::kTileBrick);
        c.starts = {{0, 0}, {1, 0}};
        c.player_count = 2;
        c.board_powerups.fill(0);
        c.board_powerups[static_cast<std::size_t>(sim::PowerupKind::Disease)] = 60;
        // These settings are applied after own_board, so they override its tuning; the order among
        // them is kept as written.
        for (int id = 130; id <= 138; ++id) sim::apply_tuning_setting(c.tuning, id, 40);
        sim::apply_tuning_setting(c.tuning, 125, 0);
        sim::apply_tuning_setting(c.tuning, 121, 0);
        break;
    case 6:
        c = own_board(kRun6Seed);
        set_tile(c, 7, 0, sim::kTileSolid);
        c.starts = {{2, 0}, {2, 4}};
        c.player_count = 2;
        c.tuning.fuse_ticks = 200;
        give(c, 0, sim::PowerupKind::Kicker);
        give(c, 0, sim::PowerupKind::Jelly);
        give(c, 1, sim::PowerupKind::Trigger);
        break;
    case 7:
        c = own_board(kRun7Seed);
        c.starts = {{1, 1}};
        c.player_count = 1;
        c.rover1_count = 6;
        c.rover1_param = 300;
        break;
    default: break;
    }
    return c;
}

// run must be 0 to 7, since it indexes kRunTicks. The event kinds in world.events are appended
// after every tick in the order they are stored, so a test sees every tick's events as one
// sequence.
std::uint64_t fingerprint_run_hash(int run, std::vector<sim::SimEventKind>* event_kinds) {
    // One configuration and one simulation at a time, released before the next run.
    const auto simulation = std::make_unique<sim::Simulation>(fingerprint_run_config(run));
    for (int i = 0; i < kRunTicks[run]; ++i) {
        simulation->world.fixed_tick(run_input(run, i));
        if (event_kinds != nullptr) {
            for (const sim::SimEvent& e : simulation->world.events) event_kinds->push_back(e.kind);
        }
    }
    return simulation->world.hash();
}

std::uint32_t combine_fingerprint(const std::uint64_t (&hashes)[kFingerprintRuns]) {
    std::uint64_t h = hashes[0];
    for (int run = 1; run < kFingerprintRuns; ++run) {
        // Each step depends on everything before it, so exchanging two runs' hashes generally
        // changes the result.
        h ^= hashes[run] + (h << 6) + (h >> 2) + kCombineAddend;
    }
    // Folds to 32 bits: the high half is XORed into the low half, then kFoldConstant is applied.
    // For example, h = 0x0000000100000002 folds to 3 before that last XOR.
    return static_cast<std::uint32_t>((h >> 32) ^ h) ^ kFoldConstant;
}

std::uint32_t build_fingerprint() {
    // C++ initialises a function-local static once, even with concurrent first calls, so the 2,560
    // ticks run only on the first call.
    static const std::uint32_t value = [] {
        std::uint64_t hashes[kFingerprintRuns];
        for (int run = 0; run < kFingerprintRuns; ++run) hashes[run] = fingerprint_run_hash(run);
        return combine_fingerprint(hashes);
    }();
    return value;
}

}  // namespace zephon::net
