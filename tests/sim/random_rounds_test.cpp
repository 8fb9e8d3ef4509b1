// Whole rounds on random but valid boards, with computer players, rovers, specials,
// diseases and closing walls, driven by random input: every rule runs against every other,
// the per-tick invariants must hold throughout, and a snapshot taken mid-round must replay
// to the same states (what rollback relies on).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "sim/simulation.h"
#include "tests/sim/harness/harness.h"

namespace zephon::sim {
namespace {

MatchConfig random_round(std::mt19937& gen) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    MatchConfig c;
    for (int i = 0; i < kCells; ++i) {
        const int r = pick(0, 9);
        c.tiles[i] =
            static_cast<std::uint8_t>(r < 4 ? kTileEmpty : (r < 8 ? kTileBrick : kTileSolid));
        if (pick(0, 12) == 0) {
            c.specials[i] = static_cast<std::uint8_t>(pick(0, 3));
            c.directions[i] = static_cast<std::uint8_t>(pick(0, 3));
            c.warp_cols[i] = static_cast<std::uint8_t>(pick(0, kColumns - 1));
            c.warp_rows[i] = static_cast<std::uint8_t>(pick(0, kRows - 1));
        }
    }
    c.player_count = pick(2, kSeats);
    for (int s = 0; s < c.player_count; ++s) {
        c.starts.push_back(StartTile{pick(0, kColumns - 1), pick(0, kRows - 1)});
        c.computer[static_cast<std::size_t>(s)] = pick(0, 1) != 0;
        c.team[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(pick(0, 2));
        c.handicap[static_cast<std::size_t>(s)] = pick(0, 2);
        for (auto& f : c.start_powerups[static_cast<std::size_t>(s)]) f = pick(0, 5) == 0;
    }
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
        c.forbidden[static_cast<std::size_t>(k)] = pick(0, 4) == 0;
    }
    c.rover1_count = pick(0, 3);
    c.rover1_param = pick(0, 300);
    c.rover2_count = pick(0, 2);
    c.rover2_param = pick(0, 300);
    return c;
}

std::vector<std::string> checked_invariants(const World& w) {
    std::vector<std::string> broken = test::broken_invariants(w);
    // An early strong item may be swapped into a brick that is already burning; it then
    // stays hidden in the cell once the brick is gone. The rules allow that.
    std::erase_if(broken, [](const std::string& m) {
        return m.find("hidden item outside a brick") != std::string::npos;
    });
    return broken;
}

TEST(RandomRounds, KeepTheInvariantsAndReplayFromASnapshot) {
    std::mt19937 gen(7031);
    std::array<int, 27> seen{};  // per event kind
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        World w;
        w.init(random_round(gen));
        ASSERT_THAT(checked_invariants(w), ::testing::IsEmpty());
        std::vector<InputFrame> frames(800);
        InputFrame frame{};
        for (std::size_t t = 0; t < frames.size(); ++t) {
            if (t % 4 == 0) {
                for (SeatInput& in : frame) {
                    const std::uint32_t r = gen();
                    in = SeatInput{(r & 1) != 0, (r & 2) != 0,   (r & 4) != 0,
                                   (r & 8) != 0, (r & 48) == 48, (r & 192) == 192};
                }
            }
            frames[t] = frame;
        }
        World snapshot;
        for (std::size_t t = 0; t < frames.size(); ++t) {
            if (t == 300) snapshot = w;
            w.fixed_tick(frames[t]);
            for (const SimEvent& e : w.events) ++seen[static_cast<std::size_t>(e.kind)];
            ASSERT_THAT(checked_invariants(w), ::testing::IsEmpty()) << "tick " << t;
        }
        for (std::size_t t = 300; t < frames.size(); ++t) snapshot.fixed_tick(frames[t]);
        EXPECT_EQ(snapshot.hash(), w.hash());
        EXPECT_EQ(snapshot, w);
    }
    // The rounds must actually reach the rules, or the checks above prove little.
    for (SimEventKind k :
         {SimEventKind::BombPlaced, SimEventKind::BombKicked, SimEventKind::Explosion,
          SimEventKind::PowerupPicked, SimEventKind::PlayerDied, SimEventKind::TimeUp,
          SimEventKind::Hurry, SimEventKind::WallClosed, SimEventKind::BombThrown,
          SimEventKind::HeadHit, SimEventKind::Infected, SimEventKind::WarpUsed,
          SimEventKind::RoverDied, SimEventKind::RoverKilledPlayer, SimEventKind::TileRegrew}) {
        EXPECT_GT(seen[static_cast<std::size_t>(k)], 0)
            << "event kind " << static_cast<int>(k) << " never happened";
    }
}

}  // namespace
}  // namespace zephon::sim
