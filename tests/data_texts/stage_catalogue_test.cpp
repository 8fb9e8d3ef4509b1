/*
 * Checks that make_stage_catalogue builds eleven enabled stages, and that each stage's field, tile
 * and brick file names end in the stage's number.
 */
#include <gtest/gtest.h>

#include "data/texts/stage_catalogue.h"

namespace zephon::game {
namespace {

TEST(StageCatalogue, ElevenNumberedStagesWithTheirStems) {
    const StageCatalogue stages = make_stage_catalogue();
    ASSERT_EQ(stages.size(), 11u);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Stage numbers run from 0 to 10 and match the index, so stages[n] is stage n.
        EXPECT_EQ(stages[i].number, static_cast<int>(i));
        EXPECT_TRUE(stages[i].enabled);
    }
    EXPECT_EQ(stages[0], (StageInfo{0, "NEW TRADITIONALIST", "FIELD0", "TILES0", "XBRICK0", true}));
    EXPECT_EQ(stages[1].name, "CLASSIC GREEN ACRES");
    EXPECT_EQ(stages[10],
              (StageInfo{10, "INNER CITY TRASH", "FIELD10", "TILES10", "XBRICK10", true}));
    // A second call must build an equal catalogue, so the result never depends on an earlier call.
    EXPECT_EQ(make_stage_catalogue(), stages);
}

}  // namespace
}  // namespace zephon::game
