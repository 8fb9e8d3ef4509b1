/*
 * Builds a four-player round from a scheme, a value list and a stage's board extras written into a
 * temporary installation, then runs the simulation for 3000 ticks with computer players only. The
 * test checks that the files shaped the config, and that runs with the same seed give the same
 * config and the same state hashes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/texts/board_extras.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme.h"
#include "data/texts/stage_catalogue.h"
#include "sim/world.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {

// A small installation: one scheme, a value list that allows stage 3 only and shortens
// the round, and stage 3's board extras.
void write_installation(const TempFolder& dir) {
    dir.write("DATA/SCHEMES/DUEL.SCH",
              "; four corners\r\n"
              "-V,2\r\n-N,Duel\r\n-B,80\r\n"
              "-R,0,...:::::::::...\r\n"
              "-R,1,.#:#:#:#:#:#:#.\r\n"
              "-R,2,.:::::::::::::.\r\n"
              "-R,3,:#:#:#:#:#:#:#:\r\n"
              "-R,4,:::::::::::::::\r\n"
              "-R,5,:#:#:#...#:#:#:\r\n"
              "-R,6,:::::::::::::::\r\n"
              "-R,7,:#:#:#:#:#:#:#:\r\n"
              "-R,8,.:::::::::::::.\r\n"
              "-R,9,.#:#:#:#:#:#:#.\r\n"
              "-R,10,...:::::::::...\r\n"
              "-S,0,0,0\r\n-S,1,14,10\r\n-S,2,14,0\r\n-S,3,0,10\r\n"
              "-P,0,2,0,0,0,Bomb\r\n-P,4,0,1,6,0,Skate\r\n-P,11,0,0,0,1,Disease3\r\n");
    // The round time comes from entry 100. Among entries 1150 to 1160 the only 1 is at 1153, and
    // the stage picked comes out as 3.
    dir.write("DATA/RES/VALUELST.RES",
              "; rules\r\n"
              "100,120 ; seconds per round\r\n"
              "1150,0\r\n1151,0\r\n1152,0\r\n1153,1\r\n1154,0\r\n1155,0\r\n"
              "1156,0\r\n1157,0\r\n1158,0\r\n1159,0\r\n1160,0\r\n");
    // There are two trampoline lines, one random and one fixed at 2,7, and the test expects two
    // trampoline cells in the config.
    dir.write("DATA/RES/EXTRA3.RES",
              "-A,E,7,5\r\n-C,S,5,5\r\n-W,0,1,2,2,2\r\n-W,0,2,12,8,1\r\n-T,h,\r\n-T,2,7\r\n");
}

struct RoundRun {
    sim::MatchConfig config;
    std::vector<std::uint64_t> hashes;  // one every 500 ticks
    std::uint64_t ticks = 0;
};

RoundRun play_round_from_files(const std::filesystem::path& install, std::uint32_t seed) {
    // The scheme is named here in lower case but was written in upper case, so reading must find
    // it whatever the case.
    const Scheme scheme = read_scheme(install / "data" / "schemes" / "duel.sch");
    const ValueTable values = read_value_table(install / "DATA" / "RES" / "VALUELST.RES");
    RoundRun run;
    run.config = build_match_config(scheme, 4, seed, &values.values, true, false);
    // Every seat is a computer player, so one idle InputFrame serves as input for every tick.
    for (int seat = 0; seat < 4; ++seat) run.config.computer[seat] = true;
    run.config.tuning.stage = pick_stage(run.config.tuning, seed, make_stage_catalogue());
    apply_board_extras(run.config, read_board_extras(install, run.config.tuning.stage, 15, 11),
                       seed);

    sim::World world;
    world.init(run.config);
    const sim::InputFrame idle{};  // the computer players press their own buttons
    // A hash is taken every 500 ticks, six in all, so two runs are compared at several points in
    // the round, not only at its end.
    for (int tick = 1; tick <= 3000; ++tick) {
        world.fixed_tick(idle);
        if (tick % 500 == 0) run.hashes.push_back(world.hash());
    }
    run.ticks = world.tick_count;
    return run;
}

TEST(HeadlessRound, ARoundBuiltFromFilesPlaysTheSameOnEveryRun) {
    TempFolder dir;
    write_installation(dir);
    const std::uint32_t seed = 0x5EED1234u;
    const RoundRun first = play_round_from_files(dir.path(), seed);

    // The files did shape the round.
    EXPECT_EQ(first.config.tuning.round_seconds, 120);
    EXPECT_EQ(first.config.tuning.stage, 3);
    EXPECT_EQ(first.config.tuning.start_amount[0], 2);
    // From "-P,4,0,1,6": power-up 4 is placed 6 times on the board, while forbidden[11] comes from
    // the last flag of the Disease3 line.
    EXPECT_EQ(first.config.board_powerups[4], 6);
    EXPECT_TRUE(first.config.forbidden[11]);
    EXPECT_EQ(first.config.starts.size(), 4u);
    EXPECT_EQ(first.config.specials[sim::cell_index(7, 5)], sim::kSpecialArrow);
    EXPECT_EQ(first.config.specials[sim::cell_index(2, 2)], sim::kSpecialWarp);
    EXPECT_EQ(first.config.warp_cols[sim::cell_index(2, 2)], 12);
    EXPECT_EQ(first.config.warp_rows[sim::cell_index(2, 2)], 8);
    EXPECT_EQ(std::count(first.config.specials.begin(), first.config.specials.end(),
                         sim::kSpecialTrampoline),
              2);
    EXPECT_GE(first.ticks, 3000u);

    for (int again = 0; again < 2; ++again) {
        const RoundRun next = play_round_from_files(dir.path(), seed);
        EXPECT_EQ(next.config, first.config);
        EXPECT_EQ(next.hashes, first.hashes);
    }
    // Another seed is another round.
    EXPECT_NE(play_round_from_files(dir.path(), seed + 1).config, first.config);
}

}  // namespace
}  // namespace zephon::game
