// The prize ring: its motion and prize on the ring record, and whole visits driven frame by
// frame with pushed keys on the virtual clock.
#include "app/screens/prize_ring.h"

#include <gtest/gtest.h>

#include "data/texts/res_table.h"
#include "tests/app_screens/screen_fixture.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

using test::key_down;

// Spins a ring from `seed` for ten frames, then stops it; counts the frames the marker moved.
PrizeRing stopped_ring(std::uint32_t seed, SoundSink* sound, int* frames_with_1300 = nullptr) {
    PrizeRing ring;
    // The slot size is 70 here, so a stopped ring should rest on multiples of 70 within a 420-step
    // circle.
    ring.init(seed, 70);
    // Ten free-spinning frames get no sink, so the caller's sink records only the frames spent
    // stopping.
    for (int i = 0; i < 10; ++i) ring.move(nullptr);
    // Setting phase 1 by hand starts the stop. The loop runs until move leaves phase 1, and the
    // 2000-frame cap ends it even if the ring never stops.
    ring.phase = 1;
    for (int i = 0; i < 2000 && ring.phase == 1; ++i) {
        const std::int32_t before = ring.marker_pos;
        ring.move(sound);
        // Counts only frames where the marker actually moved, so the tick count can be bounded by
        // it later.
        if (frames_with_1300 != nullptr && before != ring.marker_pos) ++*frames_with_1300;
    }
    return ring;
}

TEST(PrizeRingMotion, TheSeedFixesTheStartWithinItsRanges) {
    // Covers both ends of the seed range as well as two ordinary values.
    for (std::uint32_t seed : {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        // Two rings built from one seed must agree field by field, so init draws everything from
        // the seed alone.
        PrizeRing a, b;
        a.init(seed, 70);
        b.init(seed, 70);
        EXPECT_EQ(a.step, b.step);
        EXPECT_EQ(a.icons_pos, b.icons_pos);
        EXPECT_EQ(a.marker_pos, b.marker_pos);
        EXPECT_EQ(a.icons_countdown, b.icons_countdown);
        EXPECT_EQ(a.marker_countdown, b.marker_countdown);
        // Positions stay below 420, which is six slots of 70. The marker countdown is never
        // earlier than the icons countdown and at most 19 frames later.
        EXPECT_TRUE(a.step == 1 || a.step == -1);
        EXPECT_LT(a.icons_pos, 420);
        EXPECT_LT(a.marker_pos, 420);
        EXPECT_GE(a.icons_countdown, 20);
        EXPECT_LE(a.icons_countdown, 39);
        EXPECT_GE(a.marker_countdown, a.icons_countdown);
        EXPECT_LE(a.marker_countdown, a.icons_countdown + 19);
    }
    // From seed 0 the first step gives 0x3C6EF35F, whose bit 16 is clear: the marker turns
    // backwards.
    PrizeRing zero;
    zero.init(0, 70);
    EXPECT_EQ(zero.step, -1);
}

TEST(PrizeRingMotion, SlotSizesOutsideTheRangeBecomeSeventy) {
    struct Case {
        std::int64_t value;
        std::int32_t slot;
    };
    // 0 and -5 fall back to 70, while 1 and 90 are kept. The upper edge is where six slots still
    // fit an int32: 6 × 357913941 = 2147483646, but 6 × 357913942 = 2147483652.
    for (const Case c : {Case{0, 70}, Case{-5, 70}, Case{1, 1}, Case{90, 90},
                         Case{357913941, 357913941}, Case{357913942, 70}, Case{1LL << 40, 70}}) {
        ValueTable values;
        // Both forms of entry 1004 hold the case's value.
        values.lists[1004] = {c.value};
        values.values[1004] = c.value;
        EXPECT_EQ(read_prize_ring_slot(values), c.slot) << c.value;
        PrizeRing ring;
        // The cast wraps out-of-range values; for example, 1LL << 40 becomes 0. For that reason,
        // init's fallback is checked only for inputs below 1.
        ring.init(7, static_cast<std::int32_t>(c.value));
        if (c.value < 1) {
            EXPECT_EQ(ring.slot_steps, 70);
        }
        EXPECT_EQ(ring.circle_steps, 6 * ring.slot_steps);
    }
    // An empty table also reads as the default 70.
    EXPECT_EQ(read_prize_ring_slot(ValueTable{}), 70);
}

TEST(PrizeRingMotion, ThePrizeIsTheIconUnderTheMarker) {
    struct Case {
        std::int32_t marker, icons, prize, sound;
    };
    // The slot index is (marker - icons) mod 420 / 70. For marker 70 and icons 140, that is 350 /
    // 70 = 5, giving prize 13. Only prize 13 plays 1320.
    for (const Case c : {Case{140, 0, 3, 1310}, Case{70, 140, 13, 1320}, Case{0, 0, 0, 1310},
                         Case{210, 0, 8, 1310}, Case{280, 0, 4, 1310}}) {
        testing::RecordingSink sink;
        PrizeRing ring;
        // Init's random positions are overwritten, so only the two set below matter.
        ring.init(1, 70);
        ring.marker_pos = c.marker;
        ring.icons_pos = c.icons;
        // Decide alone picks the prize, moves the ring to phase 2 and plays exactly one sound.
        ring.decide(&sink);
        EXPECT_EQ(ring.prize, c.prize);
        EXPECT_EQ(ring.phase, 2);
        EXPECT_EQ(sink.calls, std::vector<std::string>{"play " + std::to_string(c.sound)});
    }
}

TEST(PrizeRingMotion, StoppingHaltsOnSlotBoundariesWithOneTickAFrame) {
    for (std::uint32_t seed : {3u, 99u, 123456u}) {
        testing::RecordingSink sink;
        int moving_frames = 0;
        const PrizeRing ring = stopped_ring(seed, &sink, &moving_frames);
        // Assert rather than expect, because every later check assumes the ring stopped within the
        // 2000-frame cap.
        ASSERT_EQ(ring.phase, 2);
        EXPECT_EQ(ring.marker_pos % 70, 0);
        EXPECT_EQ(ring.icons_pos % 70, 0);
        // Adding 420 before the second modulo keeps d non-negative. For marker 0 and icons 70: -70
        // + 420 = 350, which is slot 5.
        const std::int32_t d = ((ring.marker_pos - ring.icons_pos) % 420 + 420) % 420;
        EXPECT_EQ(ring.prize, kPrizeTable[static_cast<std::size_t>(d / 70)]);
        const auto ticks = std::count(sink.calls.begin(), sink.calls.end(), "play 1300");
        EXPECT_GT(ticks, 0);
        // At most one tick is played per frame the marker moved, even when a frame crosses more
        // than one boundary.
        EXPECT_LE(ticks, moving_frames);
    }
    // With one-step slots every step crosses a boundary, still one tick a frame.
    testing::RecordingSink sink;
    PrizeRing ring;
    ring.init(5, 1);
    ring.move(&sink);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"play 1300"});
}

class PrizeRingScreen : public testing::ScreenTest {
protected:
    ScreenOutcome visit(const testing::FrameEvents& events) {
        // The screen gets pointers to the fixture's seed, last_winner and prize, so its results
        // are read back from those fields.
        PrizeRingArgs a{context(), &seed, &last_winner, &prize};
        return run(events, [&a] { return run_prize_ring(a); });
    }
    // Enter at frame 2, then every 40 frames until the page ends.
    static testing::FrameEvents enter_until_done(std::uint64_t last) {
        testing::FrameEvents events;
        // With last = 4000, Enter lands on frames 2, 42, …, 3962, which is 100 presses. Presses
        // after the screen returns never fire, because run removes the frame hook.
        for (std::uint64_t f = 2; f <= last; f += 40) events.push_back({f, key_down(SDLK_RETURN)});
        return events;
    }
    std::uint32_t seed = 4242;
    // A start of 2 shows whether a visit overwrote last_winner, and a prize of -1 shows whether
    // one was stored.
    std::int32_t last_winner = 2;
    std::int32_t prize = -1;
};

TEST_F(PrizeRingScreen, EnterStopsTheRingsAndTakesThePrize) {
    EXPECT_EQ(visit(enter_until_done(4000)), 0);
    EXPECT_NE(seed, 4242u);  // the seed moved on
    EXPECT_NE(std::find(kPrizeTable.begin(), kPrizeTable.end(), prize), kPrizeTable.end());
    // Exactly one prize sound plays, and it matches the prize as in the decide cases.
    EXPECT_EQ(count(prize == 13 ? "play 1320" : "play 1310"), 1);
    EXPECT_EQ(last_winner, 2);

    // The same seed and key timing give the same prize.
    const std::int32_t first = prize;
    // Resetting both fields repeats the visit from the same starting state.
    seed = 4242;
    prize = -1;
    EXPECT_EQ(visit(enter_until_done(4000)), 0);
    EXPECT_EQ(prize, first);
}

TEST_F(PrizeRingScreen, EscapeDeclinesEvenAfterThePrizeAndACloseStoresNothing) {
    testing::FrameEvents events{{2, key_down(SDLK_SPACE)}};
    // Wait long enough for the rings to stop, then decline.
    events.push_back({1500, key_down(SDLK_ESCAPE)});
    EXPECT_EQ(visit(events), 1);
    // One prize sound shows the ring did stop before Escape, yet no prize is stored and
    // last_winner becomes -1.
    EXPECT_EQ(count("play 1310") + count("play 1320"), 1);
    EXPECT_EQ(prize, -1);
    EXPECT_EQ(last_winner, -1);

    // Restored so the window close can be seen to leave it alone.
    last_winner = 2;
    // A window close ends the screen with outcome 12.
    EXPECT_EQ(visit({{3, test::quit_event()}}), 12);
    EXPECT_EQ(prize, -1);
    EXPECT_EQ(last_winner, 2);
}

TEST_F(PrizeRingScreen, StoppedRingGolden) {
    PrizeRing ring;
    // Draw needs the assets, sprites and font set by hand, because no run_prize_ring call fills
    // them.
    ring.assets = &app->assets;
    ring.sprites = context().sprites;
    ring.font = context().font;
    ring.init(777, 70);
    ring.phase = 1;
    while (ring.phase == 1) ring.move(nullptr);
    SDL_Renderer* renderer = app->renderer.get();
    // Clearing to black first means the golden compares only what the ring draws.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ring.draw(renderer, read_prize_ring_layout(*context().values));
    EXPECT_TRUE(
        test::matches_golden(renderer, "tests/app_screens/golden/prize_ring_stopped.png", 2));
}

}  // namespace
}  // namespace zephon::game
