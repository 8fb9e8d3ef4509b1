// Computer players inside real ticks: the chain steers a seat through the movement and
// bomb rules well enough to clear bricks and get out of its own blasts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/harness/harness.h"
#include "tests/sim_ai/ai_fixture.h"

namespace zephon::sim::test {
namespace {

// In both boards seat 1 is sealed into the bottom-left corner, so only seat 0 acts.

TEST(AiPlay, WalksOutOfItsOwnBlast) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        AiWorld a({
            "...............",
            "...............",
            "...............",
            "...............",
            "...............",
            ".......0.......",
            "...............",
            "...............",
            "...............",
            "############...",
            "1#.............",
        });
        a.w.rng = seed;
        put_bomb(a.w, {.column = 7, .row = 5, .owner = 0, .flame = 3, .countdown = 40});
        a.player(0).bombs_out = 1;
        const std::vector<SimEvent> events = run_frames(a.w, std::vector<InputFrame>(60));
        EXPECT_EQ(count_events(events, SimEventKind::Explosion), 1u);
        EXPECT_EQ(count_events(events, SimEventKind::PlayerDied), 0u);
        EXPECT_TRUE(a.player(0).alive);
    }
}

TEST(AiPlay, BombsItsWayOutOfABrickPocketAndSurvives) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seat 0 starts in a corridor whose ends are bricks; its start cross is cleared
        // only two tiles each way, so the bricks at (4, 5) and (10, 5) remain.
        AiWorld a({
            "...............",
            "...............",
            "...............",
            "...............",
            "###############",
            "####:..0..:####",
            "###############",
            "...............",
            "...............",
            "############...",
            "1#.............",
        });
        a.w.rng = seed;
        const std::vector<SimEvent> events = run_frames(a.w, std::vector<InputFrame>(400));
        EXPECT_GE(count_events(events, SimEventKind::BrickDestroyed), 1u);
        EXPECT_EQ(count_events(events, SimEventKind::PlayerDied), 0u);
    }
}

}  // namespace
}  // namespace zephon::sim::test
