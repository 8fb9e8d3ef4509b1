// Button actions: placing (and refusals), lines of bombs, grabbing, holding and throwing,
// punching, kicking, stopping and remote triggers; remote, jelly and dud bombs.

#include <gtest/gtest.h>

#include <string>

#include "sim/directions.h"
#include "sim/rules/bombs.h"
#include "sim/rules/player_actions.h"
#include "tests/sim_movement/scenario.h"

namespace zephon::sim::test {
namespace {

// Seat 0 starts at (3, 5) on an open board, the tile every test below places from.
World lane_world() { return world_from(open_two_seat_config(3, 5)); }

// Sets facing from a direction index. Direction 1 points toward higher columns, the way the lines,
// throws and punches go here.
void face(World& w, int seat, int direction) {
    w.player(seat).facing = facing_of_direction(direction);
}

TEST(PlaceBomb, RefusesOnWarpsFullCapacityAndTakenCells) {
    struct Case {
        const char* name;
        void (*setup)(World& w);
        std::size_t bombs;
        std::size_t refusals;
    };
    // A warp refuses with a DropRefused event, but refuses silently when AutoDrop is active. Full
    // capacity, the NoBombs disease and a bomb already underfoot all fail without any event; in
    // the last case the one bomb counted is seat 1's.
    const Case cases[] = {
        {"Open", [](World&) {}, 1, 0},
        {"Warp", [](World& w) { w.specials[cell_index(3, 5)] = kSpecialWarp; }, 0, 1},
        {"WarpWithAutoDrop",
         [](World& w) {
             w.specials[cell_index(3, 5)] = kSpecialWarp;
             w.players[0].diseases[static_cast<int>(DiseaseKind::AutoDrop)] = 1;
         },
         0, 0},
        {"CapacityReached", [](World& w) { w.players[0].bombs_max = 0; }, 0, 0},
        {"NoBombsDisease",
         [](World& w) { w.players[0].diseases[static_cast<int>(DiseaseKind::NoBombs)] = 1; }, 0, 0},
        {"BombAlreadyThere", [](World& w) { create_bomb(w, 1, 3, 5, 0); }, 1, 0},
    };
    for (const Case& c : cases) {
        World w = lane_world();
        c.setup(w);
        w.players[1].bombs_max = 5;
        const Played p = play(w, InputScript().seat(0, "B"));
        EXPECT_EQ(w.bombs.size(), c.bombs) << c.name;
        EXPECT_EQ(p.all_of(SimEventKind::DropRefused).size(), c.refusals) << c.name;
    }
}

// A line laid with the first button while standing on one's own bomb, toward (4, 5),
// (5, 5), ... until something is in the way or the capacity is used up.
TEST(LineBombs, StopsBeforeObstaclesAndAtCapacity) {
    struct Case {
        const char* name;
        void (*setup)(World& w);
        int placed_in_line;
    };
    // With capacity 5, the bomb underfoot uses one and the line four, on (4, 5) to (7, 5). A brick
    // at (7, 5) leaves three, a bomb at (6, 5) two, an item at (5, 5) one and seat 1 on (4, 5)
    // none; capacity 2 leaves room for one.
    const Case cases[] = {
        {"UpToTheCapacity", [](World&) {}, 4},
        {"Brick", [](World& w) { w.tiles[cell_index(7, 5)] = kTileBrick; }, 3},
        {"Bomb", [](World& w) { create_bomb(w, 1, 6, 5, 0); }, 2},
        {"Item",
         [](World& w) {
             w.items[cell_index(5, 5)] = static_cast<std::uint8_t>(PowerupKind::Flame);
         },
         1},
        {"Player",
         [](World& w) {
             w.players[1].x = centre_x(4);
             w.players[1].y = centre_y(5);
         },
         0},
        {"LowCapacity", [](World& w) { w.players[0].bombs_max = 2; }, 1},
    };
    for (const Case& c : cases) {
        World w = lane_world();
        w.players[0].spooge = 1;
        w.players[0].bombs_max = 5;
        face(w, 0, 1);
        w.players[1].bombs_max = 5;
        c.setup(w);
        // Tick 0 places the bomb underfoot, tick 1 releases the button, and tick 2 presses again
        // on the player's own bomb, which lays the line.
        const Played p = play(w, InputScript().seat(0, "B . B"));
        // Everything tick 2 raised except footsteps counts as a line placement.
        EXPECT_EQ(p.events[2].size() - count_events(p.events[2], SimEventKind::Footstep),
                  static_cast<std::size_t>(c.placed_in_line))
            << c.name;
        EXPECT_LE(w.players[0].bombs_out, w.players[0].bombs_max) << c.name;
    }
}

TEST(LineBombs, LineBombsGoOffOneTickApart) {
    World w = lane_world();
    w.players[0].spooge = 1;
    w.players[0].bombs_max = 4;
    w.players[0].flame = 1;
    face(w, 0, 1);
    play(w, InputScript().seat(0, "B . B"));
    ASSERT_EQ(w.bombs.size(), 4u);
    // The loop starts at 1 because bomb 0 has been counting down since tick 0.
    for (std::size_t i = 1; i < w.bombs.size(); ++i) {
        EXPECT_EQ(column_of(w.bombs[i].x), 3 + static_cast<int>(i));
        EXPECT_EQ(w.bombs[i].countdown, 39 + static_cast<int>(i))
            << "placed with one extra tick per place in the line";
    }
    // The bomb underfoot goes first; each goes one tick after the one before it.
    const Played p = play(w, InputScript().seat(0, "U*8 .*40"));
    const int first = p.first_tick_with(SimEventKind::Explosion);
    ASSERT_GE(first, 0);
    for (int k = 0; k < 4; ++k) {
        // Explosion k is on column 3 + k, in tick first + k.
        EXPECT_THAT(p.events[static_cast<std::size_t>(first + k)],
                    ::testing::Contains(EventExactly(SimEventKind::Explosion, 0, 3 + k, 5, 0)));
    }
}

TEST(FirstButton, OnOwnBombGrabsLaysALineOrDoesNothing) {
    struct Case {
        std::uint8_t grab, spooge;
        SimEventKind expected;
        std::size_t count;
    };
    // With grab the second press picks the bomb up. With spooge it lays a line, which at capacity
    // 2 is one bomb. With neither it places nothing.
    const Case cases[] = {{1, 0, SimEventKind::BombGrabbed, 1},
                          {0, 1, SimEventKind::BombPlaced, 1},
                          {0, 0, SimEventKind::BombPlaced, 0}};
    for (const Case& c : cases) {
        World w = lane_world();
        w.players[0].grab = c.grab;
        w.players[0].spooge = c.spooge;
        w.players[0].bombs_max = 2;
        face(w, 0, 1);
        const Played p = play(w, InputScript().seat(0, "B . B"));
        EXPECT_EQ(count_events(p.events[2], c.expected), c.count) << int(c.grab) << int(c.spooge);
    }
}

TEST(Grab, HoldKeepsTheBombReleaseThrowsItThreeTilesAhead) {
    World w = lane_world();
    w.players[0].grab = 1;
    face(w, 0, 1);
    // Place, release, grab; hold (locked for three ticks, then walking), release.
    const Played p = play(w, InputScript().seat(0, "B . B R+B*4 . .*60"));
    EXPECT_THAT(p.events[2],
                ::testing::Contains(EventExactly(SimEventKind::BombGrabbed, 0, 3, 5, 0)));
    ASSERT_EQ(p.first_tick_with(SimEventKind::BombThrown), 7);
    EXPECT_EQ(p.all_of(SimEventKind::BombThrown).size(), 1u);
    EXPECT_EQ(p.all_of(SimEventKind::BombGrabbed).size(), 1u);
    // The lock holds the player for three ticks after the grab; then it walks while holding.
    World replay = lane_world();
    replay.players[0].grab = 1;
    face(replay, 0, 1);
    const std::vector<InputFrame> frames = InputScript().seat(0, "B . B R+B*4 .").frames();
    // After frames 0 to 5, through the last locked tick, the player is still on the centre of (3,
    // 5) and holding.
    for (int t = 0; t < 6; ++t) step(replay, frames[static_cast<std::size_t>(t)]);
    EXPECT_EQ(replay.players[0].x, centre_x(3));
    EXPECT_TRUE(replay.players[0].holding);
    EXPECT_EQ(replay.players[0].bombs_out, 1) << "a carried bomb still counts";
    // Tick 6 is the first step taken while holding.
    step(replay, frames[6]);
    EXPECT_GT(replay.players[0].x, centre_x(3));
    step(replay, frames[7]);
    ASSERT_EQ(replay.bombs.size(), 1u);
    // The target is three tiles ahead of the player's current x. After tick 6's step that is a
    // little past centre_x(3), which still lands on (6, 5).
    EXPECT_EQ(replay.bombs[0].to_x, replay.players[0].x + 3 * kTileW)
        << "thrown from where the player stands";
    EXPECT_EQ(replay.bombs[0].countdown, 40) << "the full fuse again";

    // Landing 9 ticks after the throw on (6, 5); the fuse counts from the landing tick.
    EXPECT_EQ(p.first_tick_with(SimEventKind::BombBounced), 7 + 8);
    EXPECT_THAT(p.events[15],
                ::testing::Contains(EventExactly(SimEventKind::BombBounced, 255, 6, 5, 0)));
    // The fuse starts again at the landing and runs 39 more ticks.
    EXPECT_EQ(p.first_tick_with(SimEventKind::Explosion), 15 + 39);
    // The hash pins the whole end state of the run, so any change to the sequence above changes
    // it.
    EXPECT_EQ(w.hash(), 0x5a18b1c980e24c5eull) << std::hex << w.hash();
}

TEST(Punch, SendsTheBombInFrontFlyingAndReportsEveryPress) {
    World w = lane_world();
    w.players[0].punch = 1;
    face(w, 0, 1);
    w.players[1].bombs_max = 3;
    // The first press, with no bomb in front, still raises a BombPunched on (4, 5); it differs
    // from a real punch only in its last field.
    Played p = play(w, InputScript().seat(0, "S"));
    EXPECT_THAT(p.all_of(SimEventKind::BombPunched),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombPunched, 0, 4, 5, 0)));

    // A bomb of seat 1 now stands at (4, 5), in front of seat 0.
    create_bomb(w, 1, 4, 5, 0);
    p = play(w, InputScript().seat(0, ". S .*9"));
    EXPECT_THAT(p.all_of(SimEventKind::BombPunched),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombPunched, 0, 4, 5, 1)));
    // Three tiles across take nine ticks, counting the tick of the punch.
    EXPECT_EQ(p.first_tick_with(SimEventKind::BombBounced), 1 + 8);
    EXPECT_THAT(p.all_of(SimEventKind::BombBounced),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombBounced, 255, 7, 5, 0)));
    // After landing, the bomb rests on (7, 5).
    ASSERT_NE(bomb_at(w, 7, 5), nullptr);
    EXPECT_FALSE(bomb_at(w, 7, 5)->flying);
    EXPECT_EQ(w.hash(), 0xab4a2a40dffd4918ull) << std::hex << w.hash();
}

TEST(Kick, WalkingIntoABombAtTheCentreKicksItUntilTheWall) {
    World w = lane_world();
    w.players[0].kicker = 1;
    // The solid at (9, 5) ends the slide on the tile before it.
    w.tiles[cell_index(9, 5)] = kTileSolid;
    w.players[1].bombs_max = 3;
    create_bomb(w, 1, 5, 5, 0);
    // Walking right from (3, 5), the player meets the bomb at (5, 5).
    const Played p = play(w, InputScript().seat(0, "R*6 .*20"));
    const int kicked = p.first_tick_with(SimEventKind::BombKicked);
    ASSERT_GE(kicked, 0);
    EXPECT_THAT(p.all_of(SimEventKind::BombKicked),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombKicked, 0, 5, 5, 0)));
    // 1000 units a tick from (5, 5) to (8, 5): 12 ticks, stopped in the 13th.
    EXPECT_EQ(p.first_tick_with(SimEventKind::BombStopped), kicked + 12);
    EXPECT_THAT(p.all_of(SimEventKind::BombStopped),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombStopped, 255, 8, 5, 0)));
    ASSERT_NE(bomb_at(w, 8, 5), nullptr);
    // The bomb stops exactly on the centre of (8, 5).
    EXPECT_EQ(bomb_at(w, 8, 5)->x, centre_x(8));
    EXPECT_EQ(w.hash(), 0x2132e298143a6288ull) << std::hex << w.hash();
}

TEST(Kick, NeedsAnOpenTileBehindTheBomb) {
    struct Case {
        const char* name;
        void (*setup)(World& w);
    };
    // Each case blocks (6, 5), the tile behind the bomb, or takes the kicker away. At the edge the
    // player stands on (12, 5) and the bomb on (14, 5), the last column.
    const Case cases[] = {
        {"Brick", [](World& w) { w.tiles[cell_index(6, 5)] = kTileBrick; }},
        {"BurningTile", [](World& w) { w.burn_timer[cell_index(6, 5)] = 200; }},
        {"Bomb", [](World& w) { create_bomb(w, 1, 6, 5, 0); }},
        {"BoardEdge",
         [](World& w) {
             // The lane bomb at (5, 5) is removed and seat 1's count reset, so the edge case has
             // only the bomb at (14, 5).
             w.bombs.clear();
             w.players[1].bombs_out = 0;
             w.players[0].x = centre_x(12);
             create_bomb(w, 1, 14, 5, 0);
         }},
        {"NoKicker", [](World& w) { w.players[0].kicker = 0; }},
    };
    for (const Case& c : cases) {
        World w = lane_world();
        w.players[0].kicker = 1;
        w.players[1].bombs_max = 3;
        create_bomb(w, 1, 5, 5, 0);
        c.setup(w);
        const Played p = play(w, InputScript().seat(0, "R*8"));
        EXPECT_TRUE(p.all_of(SimEventKind::BombKicked).empty()) << c.name;
    }
}

TEST(SecondButton, StopsPunchesAndTriggersInOnePress) {
    World w = lane_world();
    PlayerState& p0 = w.players[0];
    p0.kicker = 1;
    p0.punch = 1;
    p0.trigger = 1;
    p0.bombs_max = 3;
    face(w, 0, 1);
    w.players[1].bombs_max = 3;
    // Seat 0 has a trigger, so this bomb is created remote, with countdown -1.
    create_bomb(w, 0, 10, 8, 0);  // remote
    ASSERT_EQ(w.bombs[0].countdown, -1);
    create_bomb(w, 1, 4, 5, 0);  // in front of the player
    // One idle tick lets the remote bomb's creation tick pass, since a trigger ignores a bomb
    // placed in the same tick.
    play(w, InputScript().seat(0, "."));
    create_bomb(w, 0, 8, 2, 0);  // kicked a moment ago, still sliding right
    Bomb& sliding = w.bombs.back();
    sliding.sliding = 1;
    sliding.facing = facing_of_direction(1);

    // A single press in tick 0 punches the bomb at (4, 5), sets off the remote bomb at (10, 8) and
    // stops the slide at (8, 2).
    const Played p = play(w, InputScript().seat(0, "S"));
    EXPECT_THAT(p.events[0],
                ::testing::IsSupersetOf({EventExactly(SimEventKind::BombPunched, 0, 4, 5, 1),
                                         EventExactly(SimEventKind::Explosion, 0, 10, 8, 0),
                                         EventExactly(SimEventKind::BombStopped, 255, 8, 2, 0)}));
    EXPECT_EQ(count_events(p.events[0], SimEventKind::Explosion), 1u)
        << "one remote bomb per press";
}

TEST(SecondButton, HoldingTheFirstButtonPreventsThePunch) {
    World w = lane_world();
    w.players[0].punch = 1;
    face(w, 0, 1);
    w.players[1].bombs_max = 3;
    create_bomb(w, 1, 4, 5, 0);
    // With both buttons pressed in the same tick, the punch does not happen.
    const Played p = play(w, InputScript().seat(0, "B+S"));
    EXPECT_TRUE(p.all_of(SimEventKind::BombPunched).empty());
}

TEST(Trigger, IgnoresARemoteBombPlacedInTheSameTick) {
    World w = lane_world();
    w.players[0].trigger = 1;
    w.tick_count = 5;
    create_bomb(w, 0, 3, 5, 0);
    // The bomb was created at tick 5, so triggering at tick 5 queues nothing. At tick 6 the
    // trigger queues one request carrying the bomb's id and no direction.
    trigger_bomb(w, 0);
    EXPECT_TRUE(w.detonations.empty());
    w.tick_count = 6;
    trigger_bomb(w, 0);
    EXPECT_EQ(w.detonations, (std::vector<DetonationRequest>{{w.bombs[0].id, kNoDirection}}));
}

TEST(RemoteBombs, OnlyAsManyAsTheCapacityAfterATriggerPickUp) {
    World w = lane_world();
    w.players[0].trigger = 1;
    w.players[0].bombs_max = 3;
    // Four bombs are made against a capacity of 3: the first three become remote with countdown
    // -1, and the fourth is an ordinary bomb with the full countdown of 40.
    for (int c = 4; c < 8; ++c) create_bomb(w, 0, c, 5, 0);
    ASSERT_EQ(w.bombs.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.bombs[static_cast<std::size_t>(i)].remote);
        EXPECT_EQ(w.bombs[static_cast<std::size_t>(i)].countdown, -1);
    }
    EXPECT_FALSE(w.bombs[3].remote);
    EXPECT_EQ(w.bombs[3].countdown, 40);
}

TEST(CreateBomb, DiseasesAndGoldflameShapeTheBomb) {
    World w = lane_world();
    PlayerState& p0 = w.players[0];
    p0.bombs_max = 9;
    p0.diseases[static_cast<int>(DiseaseKind::ShortFuse)] = 1;
    p0.diseases[static_cast<int>(DiseaseKind::ShortFlame)] = 1;
    create_bomb(w, 0, 4, 5, 0);
    // At the default fuse ShortFuse gives 13, and ShortFlame gives a flame of 1.
    EXPECT_EQ(w.bombs[0].fuse, 13);
    EXPECT_EQ(w.bombs[0].flame, 1);
    p0.goldflame = 1;
    w.tuning.fuse_ticks = 2;
    create_bomb(w, 0, 5, 5, 0);
    // With fuse_ticks at 2 the shortened fuse is held at 1.
    EXPECT_EQ(w.bombs[1].fuse, 1) << "never below one tick";
    EXPECT_EQ(w.bombs[1].flame, 15) << "goldflame beats the short flame";
}

TEST(Duds, OnlyFromTheDudTickAndNeverForJelly) {
    World w = lane_world();
    // next_dud_tick starts between 3600 and 7180.
    const std::uint64_t window = w.next_dud_tick;
    EXPECT_GE(window, 3600u);
    EXPECT_LE(window, 7180u);
    w.tuning.dud_chance = 1;

    w.tick_count = window - 1;
    std::uint32_t rng = w.rng;
    create_bomb(w, 0, 4, 5, 0);
    EXPECT_EQ(w.bombs.back().dud_delay, 0);
    // One tick before the window there is no dud and no draw at all.
    EXPECT_EQ(w.rng, rng) << "no draw before the window";

    w.players[0].jelly = 1;
    w.tick_count = window;
    create_bomb(w, 0, 5, 5, 0);
    EXPECT_EQ(w.bombs.back().dud_delay, 0);
    EXPECT_TRUE(w.bombs.back().jelly);
    // At the window, a jelly bomb still takes no draw.
    EXPECT_EQ(w.rng, rng) << "jelly bombs roll no dud";

    w.players[0].jelly = 0;
    create_bomb(w, 0, 6, 5, 0);
    // At the window an ordinary bomb gets the default dud delay of 120, and the window moves on by
    // 3600 to 7180 ticks.
    EXPECT_EQ(w.bombs.back().dud_delay, 120);
    EXPECT_GE(w.next_dud_tick, window + 3600);
    EXPECT_LE(w.next_dud_tick, window + 7180);
}

TEST(Duds, ADudWaitsItsDelayBeforeTheFuseCounts) {
    World w = world_from(open_two_seat_config(3, 5), [](MatchConfig& c) {
        c.tuning.dud_min_seconds = 1;  // the window opens at tick 20
        c.tuning.dud_range_seconds = 1;
        c.tuning.dud_chance = 1;
        c.tuning.dud_delay_ticks = 10;
    });
    ASSERT_EQ(w.next_dud_tick, 20u);
    w.players[0].bombs_max = 2;
    // A bomb at tick 0, another at tick 20 three tiles below, out of the first one's reach.
    const Played p = play(w, InputScript().seat(0, "B D*13 .*6 B .*60"));
    const std::vector<SimEvent> explosions = p.all_of(SimEventKind::Explosion);
    ASSERT_EQ(explosions.size(), 2u);
    // The first bomb is not a dud and explodes in tick 39.
    EXPECT_EQ(p.first_tick_with(SimEventKind::Explosion), 39);
    int second = -1;
    for (std::size_t t = 40; t < p.events.size(); ++t) {
        if (count_events(p.events[t], SimEventKind::Explosion) > 0) second = static_cast<int>(t);
    }
    // The second bomb waits out the 10-tick dud delay and then its 39 ticks: 20 + 10 + 39 = 69.
    EXPECT_EQ(second, 20 + 10 + 39);
    // Once the dud was rolled, the window moved from 20 to 40.
    EXPECT_EQ(w.next_dud_tick, 40u);
    EXPECT_EQ(w.hash(), 0x60f1a64ec648396full) << std::hex << w.hash();
}

}  // namespace
}  // namespace zephon::sim::test
