// Golden images of a real round on the generated installation, run tick by tick the way the
// fixed-cadence runner runs it. Each capture first checks from the World that it holds what
// its image claims to show.
#include <gtest/gtest.h>

#include "tests/presentation_board/board_round.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/software_target.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

using test::BoardRound;
using test::RoundCounts;

// Sprites with partly transparent pixels (HD artwork is scaled down linearly) go through
// SDL's blending code, whose CPU-specific paths may round differently.
constexpr int kTolerance = 2;

std::string golden(const std::string& name) {
    return "tests/presentation_board/golden/" + name + ".png";
}

int solid_tiles(const sim::World& world) {
    int n = 0;
    for (std::uint8_t tile : world.tiles) n += tile == sim::kTileSolid ? 1 : 0;
    return n;
}

TEST(BoardRoundGolden, MidRoundInClassicAndHdThenADeath) {
    test::SoftwareTarget target;
    BoardRound round(target.renderer(), test::sample_install(true));
    ASSERT_TRUE(round.ready());

    // Mid-round: bombs, flames, power-ups, rovers of both kinds and all ten colours.
    round.run_to(80);
    const RoundCounts mid = test::count(round.world());
    EXPECT_EQ(mid.bombs, 5);
    EXPECT_EQ(mid.flames, 9);
    EXPECT_EQ(mid.items, 6);
    EXPECT_EQ(mid.rovers, 2);
    EXPECT_EQ(mid.players, 10);
    EXPECT_EQ(mid.colours, 10);
    EXPECT_FALSE(round.world().hurry);
    EXPECT_TRUE(test::matches_golden(target.renderer(), golden("round_mid"), kTolerance));

    // The same state in HD: the same tick drawn again changes no state but the artwork.
    round.show_hd(true);
    round.view().draw_frame(round.world(), 1.0f);
    EXPECT_TRUE(test::matches_golden(target.renderer(), golden("round_mid_hd"), kTolerance));
    round.show_hd(false);

    // Three players have died in the last few ticks; two death animations are playing.
    round.run_to(207);
    const RoundCounts later = test::count(round.world());
    EXPECT_EQ(later.players, 7);
    EXPECT_EQ(round.view().death_effects.size(), 2u);
    EXPECT_TRUE(round.view().death_effects_running(round.world()));
    EXPECT_EQ(later.bombs, 11);
    EXPECT_EQ(later.flames, 14);
    EXPECT_TRUE(test::matches_golden(target.renderer(), golden("round_death"), kTolerance));
}

TEST(BoardRoundGolden, HurryWithTheSignShownAndWallsClosing) {
    test::SoftwareTarget target;
    BoardRound round(target.renderer(), test::sample_install(true), BoardRound::kHurryRoundSeconds);
    ASSERT_TRUE(round.ready());
    const int solid_at_start = solid_tiles(round.world());

    round.run_to(72);  // tick & 4 == 0: the blinking sign is on
    EXPECT_TRUE(round.world().hurry);
    EXPECT_EQ(round.view().hurry_until, 81);
    EXPECT_EQ(solid_tiles(round.world()) - solid_at_start, 10);  // walls closed so far
    const RoundCounts c = test::count(round.world());
    EXPECT_EQ(c.players, 9);
    EXPECT_EQ(c.rovers, 3);
    EXPECT_EQ(c.flames, 18);
    EXPECT_EQ(round.view().death_effects.size(), 1u);
    EXPECT_TRUE(test::matches_golden(target.renderer(), golden("round_hurry"), kTolerance));
}

}  // namespace
}  // namespace zephon::game
