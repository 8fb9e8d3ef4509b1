/*
 * Checks build_match_config, pick_stage and apply_board_extras against rules that the tests
 * restate themselves. The board tests make a Scheme with scheme_of, pass it through build with ten
 * players, and then count or index the tiles of the MatchConfig that comes back. Every random step
 * is replayed with the local Lcg: brick placement, start shuffling, warp neighbours and random
 * trampolines. Each expectation therefore fixes how many draws happen and in what order. Warp
 * pairing is compared with pair_by_rule over fixed layouts and over generated ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/texts/match_config_builder.h"
#include "sim/board.h"

namespace zephon::game {
namespace {

using sim::cell_index;
using sim::MatchConfig;
using sim::StartTile;

// An independent copy of the builders' generator: the tests check that each use draws
// exactly as often as the rules say, in order.
struct Lcg {
    // The whole generator state; next() advances it in place, so two copies made from one seed
    // give the same sequence.
    std::uint32_t s;
    std::uint32_t next() {
        // Because s is a 32-bit unsigned value, the multiply and add wrap modulo 2^32 and never
        // overflow.
        s = s * 1664525u + 1013904223u;
        // Only the upper 16 bits are returned, so every draw lies in 0..65535; callers reduce it
        // with % or &.
        return s >> 16;
    }
};

// Only rows and brick density are set. The density defaults to 100, so every ':' cell becomes a
// brick unless a test lowers it.
Scheme scheme_of(std::vector<std::string> rows, int density = 100) {
    Scheme s;
    s.rows = std::move(rows);
    s.brick_density = density;
    return s;
}

// Player count is fixed at 10 and settings default to none; shuffle and teams go to the last two
// arguments of build_match_config, in that order.
MatchConfig build(const Scheme& s, std::uint32_t seed = 7, bool shuffle = false, bool teams = false,
                  const std::map<std::int32_t, std::int64_t>* settings = nullptr) {
    return build_match_config(s, 10, seed, settings, shuffle, teams);
}

// Counts the cells of the whole board that hold the given tile kind.
int count_tiles(const MatchConfig& c, std::uint8_t kind) {
    return static_cast<int>(std::count(c.tiles.begin(), c.tiles.end(), kind));
}

// The board is 15 columns by 11 rows, 165 cells. Rows or columns past that are dropped, and cells
// the scheme does not reach stay empty, so solid plus empty always totals 165.
TEST(BuildMatchConfig, BoardTakesAtMostElevenRowsAndFifteenColumns) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int solid;  // every cell of the scheme is solid, so this counts the cells taken
    };
    // In the last case each row keeps its own length, giving 3 + 1 + 0 = 4 solid cells, so shorter
    // rows are not padded to the first row's width.
    const Case cases[] = {
        {"12 rows", std::vector<std::string>(12, std::string(15, '#')), 165},
        {"17 columns", std::vector<std::string>(11, std::string(17, '#')), 165},
        {"13 columns", std::vector<std::string>(11, std::string(13, '#')), 143},
        {"no rows", {}, 0},
        {"short later rows", {"###", "#", ""}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MatchConfig config = build(scheme_of(c.rows));
        EXPECT_EQ(count_tiles(config, sim::kTileSolid), c.solid);
        EXPECT_EQ(count_tiles(config, sim::kTileEmpty), 165 - c.solid);
    }
    // With 13 columns, column 12 is the last solid one and columns 13 and 14 stay empty on every
    // row, down to row 10.
    const MatchConfig narrow = build(scheme_of(std::vector<std::string>(11, std::string(13, '#'))));
    EXPECT_EQ(narrow.tiles[cell_index(12, 0)], sim::kTileSolid);
    EXPECT_EQ(narrow.tiles[cell_index(13, 0)], sim::kTileEmpty);
    EXPECT_EQ(narrow.tiles[cell_index(14, 10)], sim::kTileEmpty);
    // Characters other than '#' and ':' are empty.
    const MatchConfig mixed = build(scheme_of({"#.x:"}));
    EXPECT_EQ(mixed.tiles[0], sim::kTileSolid);
    EXPECT_EQ(mixed.tiles[1], sim::kTileEmpty);
    EXPECT_EQ(mixed.tiles[2], sim::kTileEmpty);
    EXPECT_EQ(mixed.tiles[3], sim::kTileBrick);
}

// Each ':' cell takes exactly one draw, even at densities where the outcome is certain, so the
// draws stay in step at every density.
TEST(BuildMatchConfig, BricksDrawOncePerBrickCellWhateverTheDensity) {
    const std::vector<std::string> rows = {"#:.:::#", "::#.:::", ".:::::."};
    for (int density : {-5, 0, 37, 50, 100, 250}) {
        SCOPED_TRACE(density);
        const std::uint32_t seed = 0xC0FFEEu;
        const MatchConfig config = build(scheme_of(rows, density), seed);
        // The brick generator starts from the match seed XORed with this constant; an identical
        // copy replays the expected tiles.
        Lcg bricks{seed ^ 0x9E3779B9u};
        // Densities outside 0..100 act as the nearest bound: -5 gives no bricks and 250 gives a
        // brick on every ':' cell.
        const int clamped = std::clamp(density, 0, 100);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                // Cells are visited row by row, left to right, and only ':' cells consume a draw.
                if (rows[r][c] != ':') continue;
                // A draw reduced to 0..99 that is below the density makes a brick; at density 37,
                // values 0..36 give bricks and 37..99 give empty tiles.
                const bool brick = static_cast<int>(bricks.next() % 100) < clamped;
                EXPECT_EQ(config.tiles[cell_index(int(c), int(r))],
                          brick ? sim::kTileBrick : sim::kTileEmpty)
                    << "column " << c << " row " << r;
            }
        }
    }
}

// Starts are stored by seat. The list reaches the highest accepted seat, gaps get {0, 0}, and
// coordinates clamp to columns 0..14 and rows 0..10.
TEST(BuildMatchConfig, StartTilesBySeatClampedToTheBoard) {
    Scheme s = scheme_of({"..."});
    s.starts = {{3, 1, 1, 0, false},
                {12, 2, 2, 0, false},
                {-1, 2, 2, 0, false},
                {3, 4, 5, 0, false},
                {0, -3, 99, 0, false}};
    const MatchConfig config = build(s);
    // Seat 3 appears twice and the later (4, 5) wins. Seats 12 and -1 are dropped, and seat 0's
    // (-3, 99) clamps to (0, 10). The highest seat kept is 3, so there are four entries.
    EXPECT_EQ(config.starts, (std::vector<StartTile>{{0, 10}, {0, 0}, {0, 0}, {4, 5}}));
    // player_count and seed come from build's arguments, not from the scheme.
    EXPECT_EQ(config.player_count, 10);
    EXPECT_EQ(config.seed, 7u);

    Scheme five = scheme_of({"..."});
    // A single start at seat 5 still yields six entries, with seats 0..4 at {0, 0}.
    five.starts = {{5, 6, 7, 0, false}};
    EXPECT_EQ(build(five).starts,
              (std::vector<StartTile>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {6, 7}}));
}

// With shuffle on, the start entries are swapped 200 times. Each swap takes two draws from a
// generator seeded with the match seed XORed with a constant. With shuffle off, the scheme order
// is kept.
TEST(BuildMatchConfig, ShuffleMakesTwoHundredDrawPairs) {
    Scheme s = scheme_of({"..."});
    s.starts = {{0, 1, 1, 0, false}, {1, 13, 1, 0, false}, {2, 1, 9, 0, false}};
    for (std::uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
        SCOPED_TRACE(seed);
        std::vector<StartTile> expected = {{1, 1}, {13, 1}, {1, 9}};
        Lcg shuffle{seed ^ 0x2545F491u};
        for (int i = 0; i < 200; ++i) {
            // Both indices are taken modulo the number of starts, so a and b can be equal, and
            // that round then changes nothing.
            const std::size_t a = shuffle.next() % 3;
            const std::size_t b = shuffle.next() % 3;
            std::swap(expected[a], expected[b]);
        }
        EXPECT_EQ(build(s, seed, true).starts, expected);
        EXPECT_EQ(build(s, seed, false).starts, (std::vector<StartTile>{{1, 1}, {13, 1}, {1, 9}}));
    }
    // With a single start every index is 0, so the result matches the scheme whatever the draws
    // are.
    Scheme one = scheme_of({"..."});
    one.starts = {{0, 4, 4, 0, false}};
    EXPECT_EQ(build(one, 3, true).starts, (std::vector<StartTile>{{4, 4}}));
}

// Team numbers go to all ten players and depend on seats and their flags; the shuffle of start
// tiles does not move them.
TEST(BuildMatchConfig, TeamsFollowTheSchemeSeatsNotTheShuffledTiles) {
    Scheme s = scheme_of({"..."});
    s.starts = {{0, 1, 1, 0, false}, {1, 2, 1, 0, false}};
    // Neither start has its flag marked, so seats alternate: even seats get team 1 and odd seats
    // team 2.
    EXPECT_EQ(build(s, 7, true, true).team,
              (std::array<std::uint8_t, 10>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
    s.starts = {{0, 1, 1, 1, true},
                {1, 2, 1, 0, true},
                {4, 2, 1, 1, true},
                {12, 0, 0, 1, true},
                {6, 0, 0, 1, false}};
    // A seat whose start has its flag marked takes team flag + 1: seat 0 with 1 gives 2, seat 1
    // with 0 gives 1, seat 4 with 1 gives 2. Seat 6 is unmarked and seat 12 is out of range, so
    // parity decides those and the other seats.
    EXPECT_EQ(build(s, 7, true, true).team,
              (std::array<std::uint8_t, 10>{2, 1, 1, 2, 2, 2, 1, 2, 1, 2}));
    // With teams off, every entry is 0 even though flags are present.
    EXPECT_EQ(build(s, 7, true, false).team, (std::array<std::uint8_t, 10>{}));
}

// Settings fill the tuning first. The scheme's powerup records then override start amounts and set
// forbidden flags and board counts.
TEST(BuildMatchConfig, SettingsThenSchemePowerupRules) {
    const std::map<std::int32_t, std::int64_t> settings = {
        {41, 55},                   // fuse
        {51, 4},                    // flame start amount
        {53, 2},                    // kicker start amount
        {100, 0x100000000LL + 90},  // truncated to 32 bits
        {11, 5},                    // no such setting
    };
    Scheme s = scheme_of({"..."});
    s.powerups = {
        {1, 0, 0, 0, 0, "born with 0 keeps the settings' amount"},
        {3, 3, 0, 0, 0, "scheme wins over the settings"},
        {2, 0, 1, -3, 1, "forbidden, override"},
        {13, 5, 1, 9, 1, "out of range"},
        {-1, 5, 1, 9, 1, "out of range"},
    };
    const MatchConfig config = build(s, 7, false, false, &settings);
    EXPECT_EQ(config.tuning.fuse_ticks, 55);
    // Setting 100 holds 2^32 + 90, and only its low 32 bits reach round_seconds, which gives 90.
    EXPECT_EQ(config.tuning.round_seconds, 90);
    // Powerup 1 has a born-with amount of 0, so the settings' 4 stays.
    EXPECT_EQ(config.tuning.start_amount[1], 4);
    // Powerup 3's born-with 3 replaces the settings' 2.
    EXPECT_EQ(config.tuning.start_amount[3], 3);
    // Record 2 has both forbidden and override set, so its board count of -3 is kept exactly as
    // given.
    EXPECT_TRUE(config.forbidden[2]);
    EXPECT_EQ(config.board_powerups[2], -3);
    // Kinds 13 and -1 are out of range and change nothing; kinds without a record keep
    // kBoardCountDefault.
    for (int kind : {0, 1, 3, 12}) {
        EXPECT_FALSE(config.forbidden[kind]) << kind;
        EXPECT_EQ(config.board_powerups[kind], sim::kBoardCountDefault) << kind;
    }
    // Without settings the rules are the defaults.
    EXPECT_EQ(build(scheme_of({"..."})).tuning, sim::Tuning{});
}

// allowed_stages lists the catalogue ids whose rules flag is on, in catalogue order, and
// pick_stage indexes that list by seed modulo its size.
TEST(PickStage, ChoosesAmongTheEnabledStagesBySeed) {
    const StageCatalogue stages = make_stage_catalogue();
    sim::Tuning rules;  // stages 2 and 6 are off by default
    const std::vector<std::int32_t> allowed = {0, 1, 3, 4, 5, 7, 8, 9, 10};
    EXPECT_EQ(allowed_stages(stages, rules), allowed);
    for (std::uint32_t seed : {0u, 4u, 8u, 9u, 0xFFFFFFFFu}) {
        // Nine stages are allowed: seed 9 gives index 0, which is stage 0, and seed 4 gives index
        // 4, which is stage 5.
        EXPECT_EQ(pick_stage(rules, seed, stages), allowed[seed % allowed.size()]) << seed;
    }
    // With every flag off the list is empty, and pick_stage falls back to stage 0 for any seed.
    rules.stage_enabled.fill(0);
    for (std::uint32_t seed : {0u, 5u, 0xFFFFFFFFu}) EXPECT_EQ(pick_stage(rules, seed, stages), 0);

    // Stages without a rules flag decide by their own.
    StageCatalogue extra = stages;
    // Ids 11 and 12 have no rules flag, so the last field alone decides: 11 is on and 12 is off.
    extra.push_back({11, "EXTRA", "FIELD11", "TILES11", "XBRICK11", true});
    extra.push_back({12, "OFF", "FIELD12", "TILES12", "XBRICK12", false});
    rules.stage_enabled[4] = 1;
    // Only stage 4 is flagged on now, so the list is {4, 11}; seed 3 picks index 3 % 2 = 1, which
    // is stage 11.
    EXPECT_EQ(allowed_stages(extra, rules), (std::vector<std::int32_t>{4, 11}));
    EXPECT_EQ(pick_stage(rules, 3, extra), 11);
}

// Each helper puts the kind first (0 arrow, 1 warp, 2 conveyor, 3 trampoline), then x and y.
// Arrows and conveyors add a direction, and warps add their id and target. random_trampoline sets
// the last flag and gives no position.
BoardExtra arrow(int x, int y, int dir) { return {0, x, y, dir, 0, 0, false}; }
BoardExtra conveyor(int x, int y, int dir) { return {2, x, y, dir, 0, 0, false}; }
BoardExtra trampoline(int x, int y) { return {3, x, y, 0, 0, 0, false}; }
BoardExtra random_trampoline() { return {3, 0, 0, 0, 0, 0, true}; }
BoardExtra warp(int x, int y, int id, int target) { return {1, x, y, 0, id, target, false}; }

// Each fixed extra writes its special into its cell. The off-board positions (15, 0) and (0, -1)
// and the unknown kind 7 write nothing, so 165 - 3 = 162 cells stay kNoSpecial.
TEST(ApplyBoardExtras, FixedExtrasGoIntoTheBoardLayers) {
    MatchConfig config;
    config.tiles[cell_index(5, 5)] = sim::kTileSolid;
    apply_board_extras(config,
                       {arrow(1, 2, 5),
                        conveyor(3, 4, 2),
                        trampoline(5, 5),
                        arrow(15, 0, 1),
                        arrow(0, -1, 1),
                        {7, 6, 6, 1, 0, 0, false}},
                       9);
    EXPECT_EQ(config.specials[cell_index(1, 2)], sim::kSpecialArrow);
    EXPECT_EQ(config.directions[cell_index(1, 2)], 1);  // 5 & 3
    EXPECT_EQ(config.specials[cell_index(3, 4)], sim::kSpecialConveyor);
    EXPECT_EQ(config.directions[cell_index(3, 4)], 2);
    EXPECT_EQ(config.specials[cell_index(5, 5)], sim::kSpecialTrampoline);
    EXPECT_EQ(config.tiles[cell_index(5, 5)], sim::kTileSolid);  // the tile is not looked at
    EXPECT_EQ(std::count(config.specials.begin(), config.specials.end(), sim::kNoSpecial), 162);
}

// Each warp marks its cell as kSpecialWarp and records the tile it leads to. It also empties its
// own tile and one on-board neighbour chosen by the generator.
TEST(ApplyBoardExtras, WarpsPairByIdAndEmptyTheirTileAndOneNeighbour) {
    struct Case {
        const char* what;
        std::vector<BoardExtra> warps;
        // for each warp in order: the tile it leads to
        std::vector<StartTile> leads_to;
    };
    // With no partner, target 5 matches no id, so the warp leads to itself. In "first of two", the
    // first id-1 warp in list order, (4, 4), wins over (6, 6). In "own tile skipped", a warp never
    // pairs with its own tile even when its id matches its target.
    const Case cases[] = {
        {"no partner", {warp(2, 2, 1, 5)}, {{2, 2}}},
        {"mutual", {warp(2, 2, 1, 2), warp(9, 8, 2, 1)}, {{9, 8}, {2, 2}}},
        {"first of two",
         {warp(2, 2, 3, 1), warp(4, 4, 1, 3), warp(6, 6, 1, 3)},
         {{4, 4}, {2, 2}, {2, 2}}},
        {"own tile skipped", {warp(4, 4, 1, 1), warp(6, 6, 1, 1)}, {{6, 6}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchConfig config;
        // Filling with bricks leaves the emptied cells as the only kTileEmpty ones, so each of
        // them shows up.
        config.tiles.fill(sim::kTileBrick);
        const std::uint32_t seed = 1234;
        apply_board_extras(config, c.warps, seed);

        std::array<std::uint8_t, sim::kCells> expected_tiles;
        expected_tiles.fill(sim::kTileBrick);
        // Warps draw straight from the seed, whereas bricks and shuffles XOR it first.
        Lcg random{seed};
        for (std::size_t i = 0; i < c.warps.size(); ++i) {
            const BoardExtra& w = c.warps[i];
            const int index = cell_index(w.x, w.y);
            EXPECT_EQ(config.specials[index], sim::kSpecialWarp);
            EXPECT_EQ(config.warp_cols[index], c.leads_to[i].column);
            EXPECT_EQ(config.warp_rows[index], c.leads_to[i].row);
            expected_tiles[index] = sim::kTileEmpty;
            // Directions 0..3 are up, right, down and left as column and row offsets.
            static constexpr int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
            int k;
            // The low two bits pick a direction, redrawn until the neighbour is on the board, so a
            // warp on an edge or corner can use several draws.
            do {
                k = static_cast<int>(random.next() & 3);
            } while (!sim::in_board(w.x + dx[k], w.y + dy[k]));
            expected_tiles[cell_index(w.x + dx[k], w.y + dy[k])] = sim::kTileEmpty;
        }
        EXPECT_EQ(config.tiles, expected_tiles);
    }
}

// The pairing rule as written: each warp leads to the first warp, in list order, that
// stands on another tile and whose id is its target; to itself when there is none.
std::vector<StartTile> pair_by_rule(const std::vector<BoardExtra>& warps) {
    std::vector<StartTile> leads_to;
    for (const BoardExtra& w : warps) {
        StartTile to{w.x, w.y};
        for (const BoardExtra& other : warps) {
            // The test compares tiles, not list positions, so a duplicate warp standing on the
            // same tile never counts as a partner.
            if ((other.x != w.x || other.y != w.y) && other.id == w.target) {
                to = {other.x, other.y};
                break;
            }
        }
        leads_to.push_back(to);
    }
    return leads_to;
}

// Fixed corner cases plus 200 random layouts of ten warps are each checked against pair_by_rule.
TEST(ApplyBoardExtras, WarpPairsFollowTheRuleForAnyLayout) {
    std::vector<std::vector<BoardExtra>> layouts = {
        {warp(2, 2, 1, 1)},                                      // leads to itself
        {warp(2, 2, 1, 1), warp(2, 2, 1, 1), warp(5, 5, 1, 1)},  // two on one tile
        {warp(2, 2, 7, 1), warp(2, 2, 1, 7), warp(3, 3, 1, 7)},  // first of the id shares the tile
        {warp(4, 4, 1, 2), warp(6, 6, 2, 3), warp(8, 8, 3, 1),
         warp(1, 1, 9, 4)},                    // a ring and a stray
        {warp(1, 1, 0, 0), warp(1, 1, 0, 0)},  // all ids 0, one tile
    };
    // Ten warps on few tiles with few ids: duplicates and strays in every mix.
    Lcg random{99};
    // Columns 0..2 and rows 0..1 give only six tiles, with ids 0..3 and targets 0..4. Target 4
    // never matches an id, so strays and shared tiles turn up in most layouts.
    for (int n = 0; n < 200; ++n) {
        std::vector<BoardExtra> layout;
        for (int i = 0; i < 10; ++i) {
            layout.push_back(
                warp(static_cast<int>(random.next() % 3), static_cast<int>(random.next() % 2),
                     static_cast<int>(random.next() % 4), static_cast<int>(random.next() % 5)));
        }
        layouts.push_back(layout);
    }
    for (const auto& warps : layouts) {
        MatchConfig config;
        apply_board_extras(config, warps, 7);
        const std::vector<StartTile> expected = pair_by_rule(warps);
        // A later warp on the same tile overwrites an earlier one's entry.
        for (std::size_t i = 0; i < warps.size(); ++i) {
            // Only the last warp on each tile can be checked, since the tile holds a single
            // warp_cols and warp_rows entry.
            bool last_on_tile = true;
            for (std::size_t j = i + 1; j < warps.size(); ++j) {
                last_on_tile &= warps[j].x != warps[i].x || warps[j].y != warps[i].y;
            }
            if (!last_on_tile) continue;
            const int index = cell_index(warps[i].x, warps[i].y);
            EXPECT_EQ(config.warp_cols[index], expected[i].column) << "warp " << i;
            EXPECT_EQ(config.warp_rows[index], expected[i].row) << "warp " << i;
        }
    }
}

// A random trampoline keeps trying positions until it finds a free cell where column + row is odd.
TEST(ApplyBoardExtras, RandomTrampolinesLandOnlyOnFreeOddTiles) {
    // A board whose free odd tiles are few: solids, bricks and specials elsewhere.
    MatchConfig base;
    for (int i = 0; i < sim::kCells; ++i)
        base.tiles[i] = i % 3 == 0 ? sim::kTileSolid : sim::kTileBrick;
    base.tiles[cell_index(1, 0)] = sim::kTileEmpty;
    base.tiles[cell_index(2, 3)] = sim::kTileEmpty;
    base.tiles[cell_index(4, 4)] = sim::kTileEmpty;  // even: never chosen
    base.tiles[cell_index(7, 2)] = sim::kTileEmpty;
    base.specials[cell_index(7, 2)] = sim::kSpecialArrow;  // taken: never chosen
    int placed = 0;
    // Each of the 200 seeds places at most one trampoline. placed > 0 shows that the free cells
    // are found, not merely that wrong cells are avoided.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        MatchConfig config = base;
        apply_board_extras(config, {random_trampoline()}, seed);
        for (int i = 0; i < sim::kCells; ++i) {
            if (config.specials[i] != sim::kSpecialTrampoline) continue;
            ++placed;
            EXPECT_TRUE(i == cell_index(1, 0) || i == cell_index(2, 3))
                << "seed " << seed << " cell " << i;
        }
    }
    EXPECT_GT(placed, 0);

    // Nowhere to go: nothing is placed after the tries run out.
    MatchConfig full;
    // On an all-solid board every try fails, and once the tries run out no special is written.
    full.tiles.fill(sim::kTileSolid);
    apply_board_extras(full, {random_trampoline()}, 5);
    EXPECT_EQ(std::count(full.specials.begin(), full.specials.end(), sim::kNoSpecial), sim::kCells);
}

// Warps and random trampolines share one generator, used in list order: first the warp's neighbour
// draws, then each trampoline's column and row draws.
TEST(ApplyBoardExtras, OneGeneratorServesWarpsAndTrampolinesInListOrder) {
    const std::vector<BoardExtra> extras = {warp(0, 0, 1, 1), random_trampoline(),
                                            random_trampoline()};
    MatchConfig config;
    apply_board_extras(config, extras, 0);

    Lcg random{0x01234567u};  // seed 0 stands for this one
    int k;
    do {
        k = static_cast<int>(random.next() & 3);
    } while (k == 0 || k == 3);  // up and left leave the board from the corner
    std::array<std::uint8_t, sim::kCells> specials;
    specials.fill(sim::kNoSpecial);
    specials[cell_index(0, 0)] = sim::kSpecialWarp;
    std::vector<int> trampolines;
    for (int n = 0; n < 2; ++n) {
        // Each trampoline gets up to 100 tries of two draws each, column % 15 and then row % 11.
        // The warp's cell counts as taken, and so does the first trampoline's cell for the second.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int column = static_cast<int>(random.next() % 15);
            const int row = static_cast<int>(random.next() % 11);
            const int index = cell_index(column, row);
            if ((column + row) % 2 == 1 && specials[index] == sim::kNoSpecial) {
                specials[index] = sim::kSpecialTrampoline;
                trampolines.push_back(index);
                break;
            }
        }
    }
    ASSERT_EQ(trampolines.size(), 2u);
    for (int index : trampolines) EXPECT_EQ(config.specials[index], sim::kSpecialTrampoline);
    EXPECT_EQ(std::count(config.specials.begin(), config.specials.end(), sim::kSpecialTrampoline),
              2);

    MatchConfig same_as_zero;
    // Passing that seed directly gives an identical config, so seed 0 behaves exactly like
    // 0x01234567.
    apply_board_extras(same_as_zero, extras, 0x01234567u);
    EXPECT_EQ(same_as_zero, config);
}

}  // namespace
}  // namespace zephon::game
