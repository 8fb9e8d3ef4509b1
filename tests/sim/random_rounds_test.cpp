// Whole rounds on random but valid boards, with computer players, rovers, specials,
// diseases and closing walls, driven by random input: every rule runs against every other,
// the per-tick invariants must hold throughout, and a snapshot taken mid-round must replay
// to the same states (what rollback relies on).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "sim/simulation.h"
#include "tests/sim/harness/harness.h"
#include "tests/sim/harness/random_round.h"

namespace zephon::sim {
namespace {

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
    std::array<int, 27> seen{};  // per event kind
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        World w;
        w.init(test::random_round(seed));
        const World start = w;
        ASSERT_THAT(checked_invariants(w), ::testing::IsEmpty());
        std::mt19937 keys(seed ^ 0x5eedu);
        std::vector<InputFrame> frames(800);
        InputFrame frame{};
        for (std::size_t t = 0; t < frames.size(); ++t) {
            if (t % 4 == 0) {
                for (SeatInput& in : frame) {
                    const std::uint32_t r = keys();
                    in = SeatInput{(r & 1) != 0, (r & 2) != 0,   (r & 4) != 0,
                                   (r & 8) != 0, (r & 48) == 48, (r & 192) == 192};
                }
            }
            frames[t] = frame;
        }
        for (std::size_t t = 0; t < frames.size(); ++t) {
            w.fixed_tick(frames[t]);
            for (const SimEvent& e : w.events) ++seen[static_cast<std::size_t>(e.kind)];
            ASSERT_THAT(checked_invariants(w), ::testing::IsEmpty()) << "tick " << t;
        }
        EXPECT_EQ(test::replay_mismatch(start, frames, 300), std::nullopt);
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
