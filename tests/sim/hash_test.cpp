// The state hash: equal states hash equal on every machine and build, every covered field
// changes it, and the parts that do not steer the future (events, samples, rules copy,
// absent seats, stale flight data) do not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/simulation.h"
#include "tests/sim/harness/harness.h"

namespace zephon::sim {
namespace {

MatchConfig busy_config() {
    test::PictureOptions options;
    options.hidden_powerups = true;
    options.start_freeze = true;
    MatchConfig c = test::board_config(
        {
            "0.:::::::::::.1",
            ".#:#:#:#:#:#:#.",
            ":::::::::::::::",
            ":#:#:#:#:#:#:#:",
            "::::::R::::::::",
            ":#:#:#.#:#:#:#:",
            ":::::::::::::::",
            ":#:#:#:#:#:#:#:",
            ":::::::::::::::",
            ".#:#:#:#:#:#:#.",
            "2.:::::::::::.3",
        },
        options);
    c.computer[2] = true;
    c.computer[3] = true;
    c.rover1_count = 1;
    c.rover1_param = 100;
    return c;
}

// A World with some of everything, so that every record kind is hashed.
World populated_world() {
    World w;
    w.init(busy_config());
    Bomb b;
    b.active = 1;
    b.id = 1;
    b.x = centre_x(1);
    b.y = centre_y(0);
    b.countdown = 30;
    b.fuse = 40;
    b.flame = 2;
    w.bombs.push_back(b);
    Bomb flying = b;
    flying.id = 2;
    flying.flying = 1;
    flying.flight_left = 4;
    flying.flight_total = 9;
    flying.to_x = centre_x(5);
    w.bombs.push_back(flying);
    w.next_bomb_id = 3;
    w.detonations.push_back(DetonationRequest{1, 2});
    w.players[1].holding = 1;
    w.players[1].held_owner = 1;
    if (w.rovers.empty()) w.rovers.push_back(Rover{1, 1, centre_x(7), centre_y(5), 0, 100, 0, 0});
    return w;
}

TEST(WorldHash, EqualForEqualStatesAcrossBuildsCopiesAndRuns) {
    const MatchConfig c = busy_config();
    World a;
    World b;
    a.init(c);
    b.init(c);
    EXPECT_EQ(a.hash(), b.hash());

    World copy;
    copy = a;
    World& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.hash(), a.hash());

    test::InputScript script;
    script.seat(0, "R*8 B D*6 . S L*3 U+B*4 R*40").seat(1, "L*6 B D*10 S*3 R*20");
    const std::vector<InputFrame> frames = script.frames();
    for (int t = 0; t < 400; ++t) {
        const InputFrame& f = frames[static_cast<std::size_t>(t) % frames.size()];
        a.fixed_tick(f);
        b.fixed_tick(f);
        ASSERT_EQ(a.hash(), b.hash()) << "tick " << t;
        ASSERT_EQ(a, b) << "tick " << t;
    }
    copy = a;
    a.fixed_tick(frames[0]);
    copy.fixed_tick(frames[0]);
    EXPECT_EQ(copy.hash(), a.hash());
}

TEST(WorldHash, IgnoresWhatDoesNotSteerTheFuture) {
    const World base = populated_world();
    const std::uint64_t h = base.hash();
    const std::vector<std::pair<std::string, std::function<void(World&)>>> ignored{
        {"events",
         [](World& w) {
             w.events.push_back(SimEvent{SimEventKind::Hurry, kNone, kNone, kNone, 0});
         }},
        {"sample", [](World& w) { w.samples[0][3].x += 100; }},
        {"rules copy", [](World& w) { w.tuning.fuse_ticks += 1; }},
        {"forbidden", [](World& w) { w.forbidden[4] = true; }},
        {"absent seat position", [](World& w) { w.players[7].x = 1234; }},
        {"absent seat powers", [](World& w) { w.players[7].bombs_max = 9; }},
        {"held bomb while not holding", [](World& w) { w.players[0].held_fuse = 77; }},
        {"stale flight of a grounded bomb",
         [](World& w) {
             w.bombs[0].flight_left = 5;
             w.bombs[0].to_x = 99;
             w.bombs[0].arc = 3;
         }},
        {"freeze above 16 bits", [](World& w) { w.freeze += 0x10000; }},
    };
    for (const auto& [name, change] : ignored) {
        World w = base;
        change(w);
        EXPECT_EQ(w.hash(), h) << name;
    }
    Simulation sim;
    sim.world = base;
    sim.accumulator_ms = 37;
    EXPECT_EQ(sim.world.hash(), h) << "the backlog is not part of the World";
}

TEST(WorldHash, ChangesWithEveryCoveredField) {
    const World base = populated_world();
    ASSERT_TRUE(base.players[0].present);
    ASSERT_FALSE(base.rovers.empty());
    const int cell = cell_index(4, 6);
    using Change = std::function<void(World&)>;
    const std::vector<std::pair<std::string, Change>> changes{
        {"tick", [](World& w) { ++w.tick_count; }},
        {"rng", [](World& w) { w.rng ^= 1; }},
        {"clock", [](World& w) { --w.clock; }},
        {"hurry", [](World& w) { w.hurry = !w.hurry; }},
        {"wall_index", [](World& w) { ++w.wall_index; }},
        {"wall_countdown", [](World& w) { ++w.wall_countdown; }},
        {"wall_interval", [](World& w) { ++w.wall_interval; }},
        {"next_dud_tick", [](World& w) { ++w.next_dud_tick; }},
        {"next_bomb_id", [](World& w) { ++w.next_bomb_id; }},
        {"regrow_countdown", [](World& w) { ++w.regrow_countdown; }},
        {"tiles", [&](World& w) { w.tiles[cell] ^= 1; }},
        {"hidden_items", [&](World& w) { w.hidden_items[cell] = 3; }},
        {"items", [&](World& w) { w.items[cell] = 3; }},
        {"flame_timer", [&](World& w) { ++w.flame_timer[cell]; }},
        {"burn_timer", [&](World& w) { ++w.burn_timer[cell]; }},
        {"flame_owner", [&](World& w) { ++w.flame_owner[cell]; }},
        {"flame_shape", [&](World& w) { ++w.flame_shape[cell]; }},
        {"flame_colour", [&](World& w) { ++w.flame_colour[cell]; }},
        {"specials", [&](World& w) { w.specials[cell] = 2; }},
        {"directions", [&](World& w) { ++w.directions[cell]; }},
        {"warp_cols", [&](World& w) { ++w.warp_cols[cell]; }},
        {"warp_rows", [&](World& w) { ++w.warp_rows[cell]; }},
        {"seat joins", [](World& w) { w.players[8].present = 1; }},
        {"x", [](World& w) { w.players[0].x += 100; }},
        {"y", [](World& w) { w.players[0].y += 100; }},
        {"alive", [](World& w) { w.players[0].alive = 0; }},
        {"computer", [](World& w) { w.players[0].computer = 1; }},
        {"team", [](World& w) { w.players[0].team = 4; }},
        {"bombs_max", [](World& w) { ++w.players[0].bombs_max; }},
        {"bombs_out", [](World& w) { ++w.players[0].bombs_out; }},
        {"flame", [](World& w) { ++w.players[0].flame; }},
        {"goldflame", [](World& w) { w.players[0].goldflame = 1; }},
        {"skates", [](World& w) { ++w.players[0].skates; }},
        {"kicker", [](World& w) { w.players[0].kicker = 1; }},
        {"punch", [](World& w) { w.players[0].punch = 1; }},
        {"grab", [](World& w) { w.players[0].grab = 1; }},
        {"spooge", [](World& w) { w.players[0].spooge = 1; }},
        {"trigger", [](World& w) { w.players[0].trigger = 1; }},
        {"jelly", [](World& w) { w.players[0].jelly = 1; }},
        {"remote_used", [](World& w) { ++w.players[0].remote_used; }},
        {"handicap", [](World& w) { ++w.players[0].handicap; }},
        {"stun", [](World& w) { ++w.players[0].stun; }},
        {"lock", [](World& w) { ++w.players[0].lock; }},
        {"trampoline", [](World& w) { ++w.players[0].trampoline; }},
        {"warp", [](World& w) { ++w.players[0].warp; }},
        {"warp_col", [](World& w) { ++w.players[0].warp_col; }},
        {"warp_row", [](World& w) { ++w.players[0].warp_row; }},
        {"holding", [](World& w) { w.players[0].holding = 1; }},
        {"held_fuse", [](World& w) { ++w.players[1].held_fuse; }},
        {"held_flame", [](World& w) { ++w.players[1].held_flame; }},
        {"held_jelly", [](World& w) { w.players[1].held_jelly = 1; }},
        {"held_remote", [](World& w) { w.players[1].held_remote = 1; }},
        {"held_owner", [](World& w) { w.players[1].held_owner = 0; }},
        {"held_colour", [](World& w) { ++w.players[1].held_colour; }},
        {"facing", [](World& w) { w.players[0].facing = 3; }},
        {"speed", [](World& w) { ++w.players[0].speed; }},
        {"move_budget", [](World& w) { --w.players[0].move_budget; }},
        {"button1_was", [](World& w) { w.players[0].button1_was = 1; }},
        {"button2_was", [](World& w) { w.players[0].button2_was = 1; }},
        {"diseases", [](World& w) { w.players[0].diseases[8] = 1; }},
        {"disease_ticks", [](World& w) { ++w.players[0].disease_ticks; }},
        {"contagion_wait", [](World& w) { ++w.players[0].contagion_wait; }},
        {"dir_history", [](World& w) { w.players[0].dir_history[29] = 2; }},
        {"ai reserved", [](World& w) { w.ai[9].reserved = 1; }},
        {"ai brick_bomb_mark", [](World& w) { w.ai[2].brick_bomb_mark = 9; }},
        {"ai escape_active", [](World& w) { w.ai[2].escape_active = true; }},
        {"ai escape_col", [](World& w) { w.ai[2].escape_col = 3; }},
        {"ai escape_row", [](World& w) { w.ai[2].escape_row = 3; }},
        {"ai escape_danger", [](World& w) { w.ai[2].escape_danger = 100; }},
        {"ai wander_dir", [](World& w) { w.ai[2].wander_dir = 2; }},
        {"ai item_active", [](World& w) { w.ai[2].item_active = true; }},
        {"ai item_timer_ms", [](World& w) { w.ai[2].item_timer_ms = 6; }},
        {"ai item_col", [](World& w) { w.ai[2].item_col = 1; }},
        {"ai item_row", [](World& w) { w.ai[2].item_row = 1; }},
        {"ai item_dir", [](World& w) { w.ai[2].item_dir = 1; }},
        {"ai chase_active", [](World& w) { w.ai[2].chase_active = true; }},
        {"ai chase_timer_ms", [](World& w) { w.ai[2].chase_timer_ms = 5; }},
        {"ai chase_target", [](World& w) { w.ai[2].chase_target = 3; }},
        {"ai chase_dir", [](World& w) { w.ai[2].chase_dir = 3; }},
        {"bomb id", [](World& w) { w.bombs[0].id = 7; }},
        {"bomb x", [](World& w) { w.bombs[0].x += 10; }},
        {"bomb y", [](World& w) { w.bombs[0].y += 10; }},
        {"bomb flame", [](World& w) { ++w.bombs[0].flame; }},
        {"bomb countdown", [](World& w) { --w.bombs[0].countdown; }},
        {"bomb active", [](World& w) { w.bombs[0].active = 0; }},
        {"bomb direction", [](World& w) { w.bombs[0].direction = 2; }},
        {"bomb remote", [](World& w) { w.bombs[0].remote = 1; }},
        {"bomb owner", [](World& w) { w.bombs[0].owner = 3; }},
        {"bomb colour", [](World& w) { w.bombs[0].colour = 3; }},
        {"bomb stop_requested", [](World& w) { w.bombs[0].stop_requested = 1; }},
        {"bomb jelly", [](World& w) { w.bombs[0].jelly = 1; }},
        {"bomb flying", [](World& w) { w.bombs[0].flying = 1; }},
        {"bomb sliding", [](World& w) { w.bombs[0].sliding = 1; }},
        {"bomb fuse", [](World& w) { ++w.bombs[0].fuse; }},
        {"bomb dud_delay", [](World& w) { w.bombs[0].dud_delay = 120; }},
        {"bomb placed_tick", [](World& w) { ++w.bombs[0].placed_tick; }},
        {"flight_left", [](World& w) { --w.bombs[1].flight_left; }},
        {"flight_total", [](World& w) { ++w.bombs[1].flight_total; }},
        {"from_x", [](World& w) { ++w.bombs[1].from_x; }},
        {"from_y", [](World& w) { ++w.bombs[1].from_y; }},
        {"to_x", [](World& w) { ++w.bombs[1].to_x; }},
        {"to_y", [](World& w) { ++w.bombs[1].to_y; }},
        {"arc", [](World& w) { ++w.bombs[1].arc; }},
        {"bomb added", [](World& w) { w.bombs.push_back(w.bombs[0]); }},
        {"detonation bomb id", [](World& w) { ++w.detonations[0].bomb_id; }},
        {"detonation skip", [](World& w) { w.detonations[0].skip = kNone; }},
        {"detonation added", [](World& w) { w.detonations.push_back(DetonationRequest{}); }},
        {"rover x", [](World& w) { w.rovers[0].x += 100; }},
        {"rover y", [](World& w) { w.rovers[0].y += 100; }},
        {"rover alive", [](World& w) { w.rovers[0].alive = 0; }},
        {"rover kind", [](World& w) { w.rovers[0].kind = 2; }},
        {"rover direction", [](World& w) { w.rovers[0].direction = 1; }},
        {"rover steps", [](World& w) { ++w.rovers[0].steps; }},
        {"rover speed", [](World& w) { ++w.rovers[0].speed; }},
        {"rover move_budget", [](World& w) { ++w.rovers[0].move_budget; }},
        {"rover removed", [](World& w) { w.rovers.clear(); }},
        {"has_rovers", [](World& w) { w.has_rovers = !w.has_rovers; }},
        {"rover_free_ticks", [](World& w) { ++w.rover_free_ticks; }},
        {"freeze", [](World& w) { --w.freeze; }},
    };
    const std::uint64_t h = base.hash();
    for (const auto& [name, change] : changes) {
        World w = base;
        change(w);
        ASSERT_NE(w, base) << name << " changed nothing: the case is wrong";
        EXPECT_NE(w.hash(), h) << name;
    }
}

// The hash is compared between machines and between builds (the build fingerprint mixes
// it in), so its start value and byte layout must never change by accident. A change
// here means every build that plays with older builds has to be replaced together.
TEST(WorldHash, LayoutIsFixed) {
    World w;
    EXPECT_EQ(w.hash(), 0x72662cb852f86e7cull);

    PlayerState& p = w.players[3];
    p.present = p.alive = 1;
    p.x = 6000;
    p.y = 5400;
    p.holding = 1;
    p.held_fuse = 40;
    p.dir_history.fill(-1);
    Bomb b;
    b.active = b.flying = 1;
    b.id = 5;
    b.to_x = -4000;
    w.bombs.push_back(b);
    w.detonations.push_back(DetonationRequest{5, 1});
    w.rovers.push_back(Rover{1, 2, 30000, 19800, 3, 150, -50, 65535});
    w.ai[4].chase_target = 7;
    EXPECT_EQ(w.hash(), 0x15dcc3bb68402a7aull);
}

}  // namespace
}  // namespace zephon::sim
