// Catching, passing on, curing and shedding diseases, and what each one does to a player.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/rules/diseases.h"
#include "sim/rules/phases.h"
#include "tests/sim_items/items_fixture.h"

namespace zephon::sim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Integer indices of three disease kinds, used to index both the per-player disease flags and the
// per-kind durations in the tuning.
constexpr int kSlow = static_cast<int>(DiseaseKind::Slow);
constexpr int kFast = static_cast<int>(DiseaseKind::Fast);
constexpr int kSwap = static_cast<int>(DiseaseKind::Swap);

// Three players in a row in the middle of an open board, two tiles apart.
World three_in_a_row() {
    // Seats 0, 1 and 2 stand on columns 5, 7 and 9 of row 5. The swap test below checks for
    // exactly these columns.
    return world_from(board_config({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".....0.1.2.....",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
    }));
}

// A player counts as healthy only when every disease flag is clear and the shared timer is also
// back at zero.
bool healthy(const PlayerState& p) {
    for (std::uint8_t d : p.diseases) {
        if (d) return false;
    }
    return p.disease_ticks == 0;
}

// Swap is skipped here because it is an instant effect that leaves no flag; it has a test of its
// own below.
TEST(Infection, EachLastingDiseaseSetsItsFlagAndRestartsTheSharedTimer) {
    for (int kind = 0; kind < kDiseaseKinds; ++kind) {
        if (kind == kSwap) continue;
        SCOPED_TRACE(kind);
        World w = three_in_a_row();
        // Each kind gets its own length, 100 plus its index, so the timer value shows which kind
        // last restarted it.
        for (int k = 0; k < kDiseaseKinds; ++k) w.tuning.disease_ticks[k] = 100 + k;
        w.tuning.contagion_cooldown = 7;
        // Called with false, this earlier infection must add no event. Only the call with true
        // below should report Infected.
        infect_one(w, 0, kind == kSlow ? kFast : kSlow, false);
        EXPECT_THAT(w.events, IsEmpty());
        infect_one(w, 0, kind, true);
        const PlayerState& p = w.players[0];
        EXPECT_THAT(w.events,
                    ElementsAre(EventExactly(SimEventKind::Infected, 0, kNoCell, kNoCell, kind)));
        EXPECT_TRUE(p.diseases[kind]);
        EXPECT_TRUE(p.diseases[kind == kSlow ? kFast : kSlow]);  // earlier diseases stay
        // The shared timer is restarted to the newest kind's length and is not added to the time
        // left. For kind 2 it reads 102, whatever the earlier disease had.
        EXPECT_EQ(p.disease_ticks, 100 + kind);
        EXPECT_EQ(p.contagion_wait, 7);
    }
}

TEST(Infection, SwapExchangesPlacesWithARandomOtherLivingPlayer) {
    World w = three_in_a_row();
    // With seat 1 dead, seat 2 is the only possible partner, so the random pick has exactly one
    // outcome.
    w.players[1].alive = 0;  // only seat 2 is a candidate
    infect_one(w, 0, kSwap, true);
    // Seat 0 moves from column 5 to 9 and seat 2 from 9 to 5. The dead seat 1 stays on 7.
    EXPECT_EQ(column_of(w.players[0].x), 9);
    EXPECT_EQ(column_of(w.players[2].x), 5);
    EXPECT_EQ(column_of(w.players[1].x), 7);
    // A swap sets no disease flag, no timer and no contagion wait.
    EXPECT_TRUE(healthy(w.players[0]));
    EXPECT_EQ(w.players[0].contagion_wait, 0);

    // Alone on the board: nothing moves and nothing is drawn.
    w.players[2].alive = 0;
    // The generator state is saved so the test can show that, with no candidate, the swap makes no
    // random draw at all.
    const std::uint32_t rng = w.rng;
    infect_one(w, 0, kSwap, true);
    EXPECT_EQ(column_of(w.players[0].x), 9);
    EXPECT_EQ(w.rng, rng);
}

// A cure draw happens only when the player is sick, cures are switched on and the chance is above
// zero. With a chance of 1 the cure is certain.
TEST(Infection, CureOnPickupDrawsOnlyWhenACureIsPossible) {
    struct Case {
        std::string name;
        bool sick;
        bool cures;
        std::int32_t chance;
        bool draws;
        bool cured;
    };
    const Case cases[] = {
        {"certain cure", true, true, 1, true, true},
        {"healthy player", false, true, 1, false, false},
        {"cures switched off", true, false, 1, false, false},
        {"no chance", true, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = three_in_a_row();
        w.tuning.cure_on_pickup = c.cures;
        w.tuning.cure_chance = c.chance;
        if (c.sick) infect_one(w, 0, kSlow, false);
        const std::uint32_t rng = w.rng;
        cure_on_pickup(w, 0);
        // A change in the generator state is the only sign of whether a draw was made.
        EXPECT_EQ(w.rng != rng, c.draws);
        EXPECT_EQ(healthy(w.players[0]), !c.sick || c.cured);
    }
}

// Offsets are in hundredths of a pixel, so 3000 is 30 pixels. The reach is 30 across and 26 down,
// in either direction.
TEST(Contagion, CatchesWithinThirtyPixelsAcrossAndTwentySixDown) {
    struct Case {
        std::int32_t dx, dy;
        bool caught;
    };
    // Whole pixels of the difference count, so 30.99 pixels is still 30.
    const Case cases[] = {{3000, 2600, true}, {3099, 2699, true}, {-3000, -2600, true},
                          {3100, 0, false},   {0, 2700, false},   {-3100, 100, false},
                          {0, 0, true}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        World w = three_in_a_row();
        // Seat 2 is taken off the board so that seat 1 is the only possible catcher.
        w.players[2].present = 0;
        infect_one(w, 0, kFast, false);
        // Any wait left by the infection is cleared, so seat 0 may pass the disease on in this
        // very tick.
        w.players[0].contagion_wait = 0;
        w.players[1].x = w.players[0].x + c.dx;
        w.players[1].y = w.players[0].y + c.dy;
        diseases_tick(w);
        EXPECT_EQ(!healthy(w.players[1]), c.caught);
        if (!c.caught) continue;
        // The catcher copies the giver's flags and the time left on the giver's timer, and starts
        // its own contagion cooldown.
        EXPECT_EQ(w.players[1].diseases, w.players[0].diseases);
        EXPECT_EQ(w.players[1].disease_ticks, w.players[0].disease_ticks);
        EXPECT_EQ(w.players[1].contagion_wait, w.tuning.contagion_cooldown);
    }
}

// All three share one tile. Seats 0 and 2 are both sick and keep only their own disease. Healthy
// seat 1 catches from seat 0, the lower seat, and not from seat 2.
TEST(Contagion, SickPlayersKeepTheirOwnAndAHealthyOneCatchesTheLowerSeats) {
    World w = three_in_a_row();
    for (PlayerState& p : w.players) p.x = w.players[1].x;  // all on one tile
    infect_one(w, 0, kSlow, false);
    infect_one(w, 2, kFast, false);
    w.players[0].contagion_wait = w.players[2].contagion_wait = 0;
    diseases_tick(w);
    EXPECT_TRUE(w.players[0].diseases[kSlow] && !w.players[0].diseases[kFast]);
    EXPECT_TRUE(w.players[2].diseases[kFast] && !w.players[2].diseases[kSlow]);
    EXPECT_TRUE(w.players[1].diseases[kSlow] && !w.players[1].diseases[kFast]);
}

// Seat 0 is sick; seat 1 stands next to it and seat 2 next to seat 1 but out of seat 0's reach.
TEST(Contagion, CooldownDelaysPassingOnByOneTickAfterContagionAndNotAfterAPickup) {
    World w = three_in_a_row();
    // The seats are 25 pixels apart, inside the 30-pixel reach. Seat 2 is 50 pixels from seat 0,
    // which is out of its reach.
    w.players[1].x = w.players[0].x + 2500;
    w.players[2].x = w.players[1].x + 2500;
    infect_one(w, 0, kSlow, false);  // as a pick-up during the tick
    diseases_tick(w);
    EXPECT_TRUE(healthy(w.players[1]));  // 10 drops to 1: not yet

    // The wait reaches zero on this tick, so seat 0 passes the disease to seat 1. Seat 1 then
    // starts a fresh wait of its own.
    diseases_tick(w);  // the following tick
    EXPECT_FALSE(healthy(w.players[1]));
    // Seat 1 caught the disease only this tick, so its new wait keeps seat 2 healthy for now.
    EXPECT_TRUE(healthy(w.players[2]));

    diseases_tick(w);  // 10 drops to 1: seat 1 cannot pass it on yet
    EXPECT_TRUE(healthy(w.players[2]));
    // Each hop through contagion therefore costs two ticks, while a pick-up costs one.
    diseases_tick(w);
    EXPECT_FALSE(healthy(w.players[2]));
}

// With contagion_keeps off, the giver is cured after its first taker. Seat 0, the lower seat, is
// served before seat 2, so seat 2 never catches it.
TEST(Contagion, AGiverThatDoesNotKeepItIsCuredAfterOneTaker) {
    World w = three_in_a_row();
    w.tuning.contagion_keeps = false;
    for (PlayerState& p : w.players) p.x = w.players[1].x;
    infect_one(w, 1, kSlow, false);
    w.players[1].contagion_wait = 0;
    diseases_tick(w);
    EXPECT_TRUE(healthy(w.players[1]));
    EXPECT_FALSE(healthy(w.players[0]));
    EXPECT_TRUE(healthy(w.players[2]));
}

TEST(Contagion, DiseasesWearOffWhenTheTimerRunsOut) {
    World w = three_in_a_row();
    // A three-tick timer keeps the flag through two ticks and clears everything on the third.
    w.tuning.disease_ticks[kSlow] = 3;
    infect_one(w, 0, kSlow, false);
    diseases_tick(w);
    diseases_tick(w);
    EXPECT_TRUE(w.players[0].diseases[kSlow]);
    diseases_tick(w);
    EXPECT_TRUE(healthy(w.players[0]));
}

// How far seat 0 walks right in a few ticks, and the bombs the ticks leave.
struct Outcome {
    // The change in seat 0's x position over the run, in the world's position units.
    std::int32_t moved = 0;
    // Bombs as they stand after the first tick only, so bombs dropped on later ticks are not
    // counted.
    std::vector<Bomb> bombs;
    // Events from all ticks, joined in order.
    std::vector<SimEvent> events;
};

// A disease of -1 means a healthy player. Seat 0 starts mid-board on column 7, row 5, with seat 1
// far off in a corner so it cannot interfere.
Outcome play(int disease, SeatInput input, int ticks) {
    MatchConfig config = board_config({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".......0.......",
        "...............",
        "...............",
        "...............",
        "..............1",
        "...............",
    });
    World w = world_from(config);
    // The infection adds no event, so the outcome's events come only from the ticks.
    if (disease >= 0) infect_one(w, 0, disease, false);
    // Every seat other than seat 0 gets an all-default input and so presses nothing.
    InputFrame frame{};
    frame[0] = input;
    Outcome out;
    const std::int32_t x0 = w.players[0].x;
    for (int t = 0; t < ticks; ++t) {
        w.fixed_tick(frame);
        // Each tick's events are copied out as the tick ends, so none are lost to the next tick.
        out.events.insert(out.events.end(), w.events.begin(), w.events.end());
        if (t == 0) out.bombs = w.bombs;
    }
    out.moved = w.players[0].x - x0;
    return out;
}

TEST(DiseaseEffects, EachDiseaseChangesWhatItShould) {
    const SeatInput right = parse_keys("R");
    const SeatInput bomb = parse_keys("B");
    const SeatInput nothing{};
    const Outcome walk = play(-1, right, 3);
    const Outcome drop = play(-1, bomb, 1);
    // These baselines pin the healthy behaviour that the cases below compare against: a plain bomb
    // has flame 2 and fuse 40.
    ASSERT_GT(walk.moved, 0);
    ASSERT_EQ(drop.bombs.size(), 1u);
    ASSERT_EQ(drop.bombs[0].flame, 2);
    ASSERT_EQ(drop.bombs[0].fuse, 40);

    struct Case {
        std::string name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"slow walks a third",
         [&] { EXPECT_NEAR(play(kSlow, right, 3).moved * 3, walk.moved, 300); }},
        {"fast walks half again",
         [&] { EXPECT_NEAR(play(kFast, right, 3).moved * 2, walk.moved * 3, 300); }},
        {"no bombs",
         [&] {
             EXPECT_THAT(play(static_cast<int>(DiseaseKind::NoBombs), bomb, 1).bombs, IsEmpty());
         }},
        {"auto drop needs no button",
         [&] {
             const Outcome o = play(static_cast<int>(DiseaseKind::AutoDrop), nothing, 1);
             ASSERT_EQ(o.bombs.size(), 1u);
             // The auto-dropped bomb is reported at seat 0's own cell, column 7, row 5.
             EXPECT_THAT(o.events,
                         ::testing::Contains(EventExactly(SimEventKind::BombPlaced, 0, 7, 5, 1)));
         }},
        {"fast auto drop walks fast and drops",
         [&] {
             const Outcome o = play(static_cast<int>(DiseaseKind::FastAutoDrop), right, 3);
             EXPECT_NEAR(o.moved * 2, walk.moved * 3, 300);
             // Only the first tick's bomb is counted, so exactly one is expected even though the
             // player walks on.
             EXPECT_EQ(o.bombs.size(), 1u);
         }},
        {"short flame",
         [&] {
             const Outcome o = play(static_cast<int>(DiseaseKind::ShortFlame), bomb, 1);
             ASSERT_EQ(o.bombs.size(), 1u);
             // The flame drops from the normal 2 to 1.
             EXPECT_EQ(o.bombs[0].flame, 1);
         }},
        {"short fuse",
         [&] {
             const Outcome o = play(static_cast<int>(DiseaseKind::ShortFuse), bomb, 1);
             ASSERT_EQ(o.bombs.size(), 1u);
             // The fuse drops from the normal 40 to 13.
             EXPECT_EQ(o.bombs[0].fuse, 13);
         }},
        {"reverse turns a human around",
         [&] {
             // With reverse, holding right moves the player left by exactly the normal distance.
             EXPECT_EQ(play(static_cast<int>(DiseaseKind::Reverse), right, 3).moved, -walk.moved);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
}  // namespace zephon::sim::test
