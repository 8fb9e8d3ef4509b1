/*
 * Draws random round configurations from a seed and checks that replaying from a mid-run copy of a
 * World reproduces the same run. Every draw comes from one mt19937 in a fixed order, so with the
 * same standard library a seed always yields the same MatchConfig.
 */
#include "tests/sim/harness/random_round.h"

#include <random>

namespace zephon::sim::test {

MatchConfig random_round(std::uint32_t seed) {
    std::mt19937 gen(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    MatchConfig c;
    for (int i = 0; i < kCells; ++i) {
        // r is 0..9: values 0-3 (40%) give empty, 4-7 (40%) brick, 8-9 (20%) solid.
        const int r = pick(0, 9);
        c.tiles[i] =
            static_cast<std::uint8_t>(r < 4 ? kTileEmpty : (r < 8 ? kTileBrick : kTileSolid));
        // About one cell in 13 gets a special, with a random direction and a warp target anywhere
        // on the board.
        if (pick(0, 12) == 0) {
            c.specials[i] = static_cast<std::uint8_t>(pick(0, 3));
            c.directions[i] = static_cast<std::uint8_t>(pick(0, 3));
            c.warp_cols[i] = static_cast<std::uint8_t>(pick(0, kColumns - 1));
            c.warp_rows[i] = static_cast<std::uint8_t>(pick(0, kRows - 1));
        }
    }
    c.player_count = pick(2, kSeats);
    for (int s = 0; s < c.player_count; ++s) {
        const auto seat = static_cast<std::size_t>(s);
        // Start tiles are drawn anywhere, independently of each other and of the tile drawn there.
        c.starts.push_back(StartTile{pick(0, kColumns - 1), pick(0, kRows - 1)});
        c.computer[seat] = pick(0, 1) != 0;
        c.team[seat] = static_cast<std::uint8_t>(pick(0, 2));
        c.handicap[seat] = pick(0, 2);
        // Each start power-up flag is set with a 1 in 6 chance.
        for (auto& f : c.start_powerups[seat]) f = pick(0, 5) == 0;
    }
    // The simulation seed is the next draw from the same generator, so it too follows from the
    // round's seed.
    c.seed = gen();
    Tuning& t = c.tuning;
    t.stage = pick(0, kStages - 1);
    t.round_seconds = pick(5, 60);  // short rounds reach Hurry and the walls
    t.hurry_seconds = 50;
    t.late_item_seconds = 60;
    t.enclosement_depth = pick(0, 3);
    t.diseases_destroyable = pick(0, 1) != 0;
    t.contagion_keeps = pick(0, 1) != 0;
    t.stomped_bombs_detonate = pick(0, 1);
    for (int k = 0; k < kPowerupKinds; ++k) {
        t.max_amount[static_cast<std::size_t>(k)] = pick(0, 8);
        // Each power-up kind is forbidden with a 1 in 5 chance.
        c.forbidden[static_cast<std::size_t>(k)] = pick(0, 4) == 0;
    }
    c.rover1_count = pick(0, 3);
    c.rover1_param = pick(0, 300);
    c.rover2_count = pick(0, 2);
    c.rover2_param = pick(0, 300);
    return c;
}

std::optional<std::string> replay_mismatch(const World& start,
                                           const std::vector<InputFrame>& frames,
                                           std::size_t from) {
    World first = start;
    std::vector<std::uint64_t> hashes;
    World snapshot;
    for (std::size_t t = 0; t < frames.size(); ++t) {
        // The snapshot is taken before tick `from` runs, that is, after `from` ticks. With from =
        // 3 it holds the state after frames 0-2; the replay then runs frames 3 onward and compares
        // against hashes[3] onward.
        if (t == from) snapshot = first;
        first.fixed_tick(frames[t]);
        hashes.push_back(first.hash());
    }
    // This is checked after the first run. If from is at or past the end, the snapshot was never
    // taken, so nothing is replayed.
    if (from >= frames.size()) return "nothing to replay after tick " + std::to_string(from);
    for (std::size_t t = from; t < frames.size(); ++t) {
        snapshot.fixed_tick(frames[t]);
        if (snapshot.hash() != hashes[t]) {
            return "the replay from tick " + std::to_string(from) + " differs after tick " +
                   std::to_string(t);
        }
    }
    // Compares whole Worlds, so fields the hash leaves out must also match by the end.
    if (!(snapshot == first)) return "the replay ends in another World";
    return std::nullopt;
}

}  // namespace zephon::sim::test
