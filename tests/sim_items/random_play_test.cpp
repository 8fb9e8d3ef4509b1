// Random play: every seat pressing random keys on busy boards (bricks, items, board
// extras, rovers, diseases, closing walls, regrowth) for thousands of ticks, with the
// world's invariants checked after every tick. Run under the sanitizers this is what
// catches an out-of-bounds read or an overflow that no hand-written case thought of.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "sim/rules/phases.h"
#include "tests/sim/harness/random_round.h"
#include "tests/sim_items/items_fixture.h"

namespace zephon::sim::test {
namespace {

// The test's own generator, so that the board and the inputs never touch the world's.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next(std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

// A random round with more of what the item rules deal with: many diseases and random
// items, triggers, short diseases, and no late swap of strong items (which may leave an
// item hidden where a brick burnt away).
MatchConfig item_round(std::uint32_t seed) {
    MatchConfig c = random_round(seed);
    Tuning& t = c.tuning;
    t.board_count[static_cast<int>(PowerupKind::Disease)] = 8;
    t.board_count[static_cast<int>(PowerupKind::Disease3)] = 4;
    t.board_count[static_cast<int>(PowerupKind::Random)] = 6;
    t.board_count[static_cast<int>(PowerupKind::Trigger)] = 3;
    t.late_item_seconds = 0;
    t.disease_ticks.fill(60);
    return c;
}

// Keys held for a few ticks at a time, like a person would, with frequent bombs.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : g_{seed} {}

    InputFrame next() {
        for (int s = 0; s < kSeats; ++s) {
            if (hold_[s] == 0) {
                const std::uint32_t d = g_.next(5);
                held_[s] = SeatInput{d == 0, d == 1, d == 2, d == 3, false, false};
                hold_[s] = 1 + static_cast<int>(g_.next(12));
            }
            --hold_[s];
            held_[s].button1 = g_.next(6) == 0;
            held_[s].button2 = g_.next(10) == 0;
        }
        return held_;
    }

private:
    Lcg g_;
    InputFrame held_{};
    std::array<int, kSeats> hold_{};
};

// What the item rules promise beyond the harness's general checks.
std::vector<std::string> broken_item_rules(const World& w) {
    std::vector<std::string> broken;
    for (int c = 0; c < kCells; ++c) {
        if (w.items[c] != kNoItem && w.tiles[c] == kTileSolid)
            broken.push_back("item inside a wall at cell " + std::to_string(c));
    }
    for (int s = 0; s < kSeats; ++s) {
        const PlayerState& p = w.players[s];
        if (!p.present) continue;
        const std::string seat = "seat " + std::to_string(s) + ": ";
        if (!p.alive) {
            for (int k = 0; k < kPowerupKinds; ++k) {
                if (powerup_amount(p, k) > w.tuning.start_amount[k])
                    broken.push_back(seat + "dead but kept power-up " + std::to_string(k));
            }
        }
        bool sick = false;
        for (std::uint8_t d : p.diseases) sick = sick || d != 0;
        if (p.alive && sick && p.disease_ticks <= 0)
            broken.push_back(seat + "disease flags without a timer");
        if (p.contagion_wait < 0) broken.push_back(seat + "negative contagion wait");
    }
    return broken;
}

TEST(RandomPlay, ManySeedsHoldTheInvariantsAndReplayIdentically) {
    constexpr int kSeeds = 32;
    constexpr int kTicks = 3000;
    int rounds_with_walls = 0, rovers_burned = 0, infections = 0, pickups = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const World start = world_from(item_round(seed));
        World w = start;
        RandomPlayer player(seed ^ 0x9e3779b9u);
        std::vector<InputFrame> frames;
        bool walls = false;
        for (int t = 0; t < kTicks; ++t) {
            frames.push_back(player.next());
            w.fixed_tick(frames.back());
            for (const SimEvent& e : w.events) {
                walls = walls || e.kind == SimEventKind::WallClosed;
                rovers_burned += e.kind == SimEventKind::RoverDied ? 1 : 0;
                infections += e.kind == SimEventKind::Infected ? 1 : 0;
                pickups += e.kind == SimEventKind::PowerupPicked ? 1 : 0;
            }
            const std::vector<std::string> broken = broken_invariants(w);
            const std::vector<std::string> item_rules = broken_item_rules(w);
            ASSERT_THAT(broken, ::testing::IsEmpty()) << "tick " << t;
            ASSERT_THAT(item_rules, ::testing::IsEmpty()) << "tick " << t;
        }
        rounds_with_walls += walls ? 1 : 0;
        EXPECT_EQ(replay_mismatch(start, frames, 0), std::nullopt);
    }
    // The boards must actually have exercised the rules under test.
    EXPECT_GT(rounds_with_walls, 0);
    EXPECT_GT(infections, 0);
    EXPECT_GT(pickups, 0);
    RecordProperty("rovers_burned", rovers_burned);
}

}  // namespace
}  // namespace zephon::sim::test
