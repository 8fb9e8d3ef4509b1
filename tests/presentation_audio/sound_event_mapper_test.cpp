/*
 * Checks the mapper that turns each tick's sim events into calls on a sound sink. RecordingSink
 * writes every call down as text and answers chance and random from queues that each test scripts.
 * world_at builds a world at a given tick with every seat on tile (3, 1) and its one bomb out.
 * event builds an event, and run puts the events into a world copy, calls update and takes the
 * recorded calls. The mapper keeps state from one run to the next (pick-up counts, the round's
 * wall sound, waiting voices) until reset, so the order of runs inside a test matters.
 */
#include "presentation/audio/sound_event_mapper.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/presentation_audio/recording_sink.h"

namespace zephon::game {
namespace {

using sim::SimEvent;
using sim::SimEventKind;
using testing::RecordingSink;
using Calls = std::vector<std::string>;

// A world at the given tick whose seat 0 stands on tile (3, 1) with one bomb, all of it out.
sim::World world_at(std::uint64_t tick) {
    sim::World w;
    w.tick_count = tick;
    // Every seat gets the same position and bomb load, so an event of any seat finds its player on
    // (3, 1).
    for (int seat = 0; seat < sim::kSeats; ++seat) {
        w.players[seat].x = sim::centre_x(3);
        w.players[seat].y = sim::centre_y(1);
        w.players[seat].bombs_max = 1;
        w.players[seat].bombs_out = 1;
    }
    return w;
}

// The arguments come in the order player, data, column, row, but SimEvent takes column and row
// before data. Every field is narrowed to a byte, and the tests use player 255 for an event that
// belongs to no seat.
SimEvent event(SimEventKind kind, int player = 0, int data = 0, int col = 3, int row = 1) {
    return SimEvent{kind, static_cast<std::uint8_t>(player), static_cast<std::uint8_t>(col),
                    static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(data)};
}

// The world is taken by value so each call can carry its own events. take() empties the sink, so
// the result holds only the sounds of this one update.
Calls run(SoundEventMapper& mapper, RecordingSink& sink, sim::World w,
          std::vector<SimEvent> events) {
    w.events = std::move(events);
    mapper.update(w);
    return sink.take();
}

TEST(SoundEventMapper, EveryEventKindGivesItsSounds) {
    struct Row {
        int kind;
        int data;
        Calls calls;
    };
    // Tick 30: the death voice is 341 + 30 mod 24 = 347; the wall draw answers 1; the
    // disease chance answers yes for data 2.
    const std::vector<Row> rows{
        {0, 0, {"play 100"}},
        {1, 0, {"play 120"}},
        {2, 0, {"play 200"}},
        {3, 0, {}},
        {4, 0, {}},
        {5, 0, {"play 400"}},
        {6, 0, {}},
        {7, 0, {"play 300", "exact 347 30", "chance 5"}},
        {8, 0, {}},
        {9, 0, {"play 2700"}},
        {10, 0, {"random 3", "exact 141 30"}},
        {11, 1, {"play 150"}},
        {11, 0, {}},  // a punch that met no bomb
        {12, 0, {"play 160"}},
        {13, 0, {"play 170"}},
        {14, 0, {}},
        {15, 0, {}},
        {16, 2, {"chance 3", "play 3100"}},
        {17, 0, {"play 130"}},
        {18, 0, {"throttled 135 30"}},
        {19, 0, {"play 350"}},
        {20, 0, {"play 1330"}},
        {21, 0, {}},
        {22, 0, {}},
        {23, 0, {}},
        {24, 0, {}},
        {25, 40, {}},
        {26, 0, {"play 40"}},
        {27, 0, {}},
        {200, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(row.kind) + " data " + std::to_string(row.data));
        RecordingSink sink;
        // The first wall draw answers 1, so kind 10 gives exact 141, one above the base 140 seen
        // in the wall test.
        sink.randoms = {1};
        // A yes to the first chance lets kind 16 with data 2 play 3100.
        sink.chances = {true};
        // For a death a no is given instead, so no delayed voice is queued and the empty check
        // below holds for every row.
        if (row.kind == 7) sink.chances = {false};
        SoundEventMapper mapper(&sink);
        EXPECT_EQ(run(mapper, sink, world_at(30),
                      {event(static_cast<SimEventKind>(row.kind), 0, row.data)}),
                  row.calls);
        // No kind may leave anything waiting in the delay queue.
        EXPECT_TRUE(mapper.delayed().empty());
    }
}

// Placement rules: a sound plays only for a bomb on its owner's tile. A full load of four bombs
// rolls an extra chance, the auto-drop disease has its own sound, and a bomb with no owner always
// sounds.
TEST(SoundEventMapper, BombPlacedRules) {
    RecordingSink sink;
    SoundEventMapper mapper(&sink);
    sim::World w = world_at(5);

    // A line of three bombs from the player on (3, 1): only the bomb underfoot sounds.
    EXPECT_EQ(run(mapper, sink, w,
                  {event(SimEventKind::BombPlaced, 0, 0, 3, 1),
                   event(SimEventKind::BombPlaced, 0, 0, 4, 1),
                   event(SimEventKind::BombPlaced, 0, 0, 5, 1)}),
              Calls{"play 100"});
    // Seat 3 stands on (3, 1), so its bomb on (7, 7) is not underfoot.
    EXPECT_EQ(run(mapper, sink, w, {event(SimEventKind::BombPlaced, 3, 0, 7, 7)}), Calls{})
        << "a bomb away from its player's tile is silent";

    // The full-load chance: capacity 4 with all four out rolls it, capacity 3 never.
    w.players[0].bombs_max = w.players[0].bombs_out = 4;
    sink.chances = {true};
    // The full-load roll comes first, and its sound plays before the ordinary placement sound.
    EXPECT_EQ(run(mapper, sink, w, {event(SimEventKind::BombPlaced)}),
              (Calls{"chance 4", "play 1200", "play 100"}));
    w.players[0].bombs_out = 3;
    EXPECT_EQ(run(mapper, sink, w, {event(SimEventKind::BombPlaced)}), Calls{"play 100"});
    w.players[0].bombs_max = w.players[0].bombs_out = 3;
    EXPECT_EQ(run(mapper, sink, w, {event(SimEventKind::BombPlaced)}), Calls{"play 100"});

    // Dropped by the auto-drop disease; a bomb of no player.
    EXPECT_EQ(run(mapper, sink, w, {event(SimEventKind::BombPlaced, 0, 1)}), Calls{"play 550"});
    // Player 255 has no tile to compare against, so the bomb on (9, 9) still plays 100.
    EXPECT_EQ(run(mapper, sink, w, {event(SimEventKind::BombPlaced, 255, 0, 9, 9)}),
              Calls{"play 100"});
}

// Seat 2 picks up one power-up per tick. Every fifth pick-up from the 7th on plays 1400 instead of
// 400, and the count wraps after the 50th.
TEST(SoundEventMapper, PickUpsCountPerSeatAndWrapAfterFifty) {
    RecordingSink sink;
    SoundEventMapper mapper(&sink);
    std::set<int> special;
    for (int n = 1; n <= 56; ++n) {
        Calls calls = run(mapper, sink, world_at(n), {event(SimEventKind::PowerupPicked, 2, 1)});
        ASSERT_EQ(calls.size(), 1u);
        if (calls[0] == "play 1400")
            special.insert(n);
        else
            EXPECT_EQ(calls[0], "play 400") << n;
    }
    // 7, 12, ..., 47; the 51st is ordinary and the 52nd counts as the 8th, so the 56th is
    // the 12th again.
    EXPECT_EQ(special, (std::set<int>{7, 12, 17, 22, 27, 32, 37, 42, 47, 56}));

    // Data 10 (jelly) plays 135. Seat 3's own count is untouched by seat 2's fifty-six pick-ups,
    // so this is its first and ordinary.
    EXPECT_EQ(run(mapper, sink, world_at(1), {event(SimEventKind::PowerupPicked, 3, 10)}),
              Calls{"play 135"})
        << "jelly, and another seat's first pick-up";
    // After a reset seat 2 starts from zero, so six picks bring it back to where the 7th is
    // special.
    mapper.reset();
    for (int n = 1; n <= 6; ++n)
        run(mapper, sink, world_at(n), {event(SimEventKind::PowerupPicked, 2)});
    EXPECT_EQ(run(mapper, sink, world_at(7), {event(SimEventKind::PowerupPicked, 2)}),
              Calls{"play 1400"})
        << "reset starts the count again";
}

TEST(SoundEventMapper, DeathsTakeTheirVoiceByTickAndSeat) {
    RecordingSink sink;
    SoundEventMapper mapper(&sink);
    std::set<std::string> voices;
    std::vector<SimEvent> deaths;
    for (int seat = 0; seat < sim::kSeats; ++seat)
        deaths.push_back(event(SimEventKind::PlayerDied, seat));
    // Only the exact voice lines are kept; each seat's death in the same tick must pick a
    // different one.
    for (const std::string& call : run(mapper, sink, world_at(100), deaths)) {
        if (call.rfind("exact ", 0) == 0) voices.insert(call);
    }
    EXPECT_EQ(voices.size(), 10u) << "ten deaths in one tick, ten different lines";
    EXPECT_EQ(voices.count("exact 345 100"), 1u);  // seat 0: 341 + 100 mod 24

    // At tick 48, 48 mod 24 is 0, giving 341, the same line seat 0 would get.
    EXPECT_EQ(run(mapper, sink, world_at(48), {event(SimEventKind::PlayerDied, 255)}),
              (Calls{"play 300", "exact 341 48", "chance 5"}))
        << "a death of no seat counts as seat 0";
}

// With the chance answered yes, seat 1's death at tick 10 queues a voice for tick 35. It stays
// silent at 34, plays 700 once at 38, and is gone at 39.
TEST(SoundEventMapper, DelayedVoicePlaysOnceWhenItsTickHasPassed) {
    RecordingSink sink;
    SoundEventMapper mapper(&sink);
    sim::World w = world_at(10);
    w.tuning.death_sound_chance = 2;
    sink.chances = {true};
    EXPECT_EQ(run(mapper, sink, w, {event(SimEventKind::PlayerDied, 1)}),
              (Calls{"play 300", "exact 358 10", "chance 2"}));
    ASSERT_EQ(mapper.delayed().size(), 1u);
    EXPECT_EQ(mapper.delayed()[0].tick, 35u);

    // 34 is still below the queued tick 35.
    EXPECT_EQ(run(mapper, sink, world_at(34), {}), Calls{});
    EXPECT_EQ(run(mapper, sink, world_at(38), {}), Calls{"play 700"})
        << "several ticks caught up in one frame";
    // The voice was taken from the queue when it played, so it does not repeat.
    EXPECT_EQ(run(mapper, sink, world_at(39), {}), Calls{});

    sink.chances = {true};
    // The death queues a voice again, and the reset on the next line must discard it.
    run(mapper, sink, w, {event(SimEventKind::PlayerDied, 1)});
    mapper.reset();
    EXPECT_EQ(run(mapper, sink, world_at(60), {}), Calls{}) << "reset drops what is waiting";
}

// The first wall event of a round draws random(3) and adds it to 140: draw 2 gives 142. Later
// events reuse that sound without drawing. After a reset the next event draws again: draw 0 gives
// 140.
TEST(SoundEventMapper, WallSoundIsFixedForARound) {
    RecordingSink sink;
    SoundEventMapper mapper(&sink);
    sink.randoms = {2, 0};
    EXPECT_EQ(run(mapper, sink, world_at(900), {event(SimEventKind::WallClosed, 255)}),
              (Calls{"random 3", "exact 142 900"}));
    EXPECT_EQ(run(mapper, sink, world_at(901), {event(SimEventKind::WallClosed, 255)}),
              Calls{"exact 142 901"});
    mapper.reset();
    EXPECT_EQ(run(mapper, sink, world_at(902), {event(SimEventKind::WallClosed, 255)}),
              (Calls{"random 3", "exact 140 902"}));
}

// Three bounces on ticks 40, 41 and 42 all fall inside the three-tick hold, so only the first
// starts a sound.
TEST(SoundEventMapper, JellyBouncesInConsecutiveTicksSoundOnce) {
    RecordingSink sink;
    SoundEventMapper mapper(&sink);
    Calls all;
    for (std::uint64_t t = 40; t <= 42; ++t) {
        for (const std::string& c :
             run(mapper, sink, world_at(t), {event(SimEventKind::JellyBounced)})) {
            all.push_back(c);
        }
    }
    EXPECT_EQ(all, Calls{"throttled 135 40"});
}

}  // namespace
}  // namespace zephon::game
