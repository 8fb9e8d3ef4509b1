/*
 * Drives PictureScreen through start, tick and key, and records the sounds it sends to a recording
 * sink. Each page is started with a name, overlays, a time-out in milliseconds, whether keys may
 * skip it, and a sound mode. The tests check which sounds play and when the page counts as
 * finished. They also check that a frame counter, reset by start and raised by each tick, picks
 * the overlay frame that draw shows.
 */
#include "presentation/pictures/picture_screen.h"

#include <gtest/gtest.h>

#include "presentation/animation_set.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/presentation_support/texture_probe.h"

namespace zephon::game {
namespace {

using Calls = std::vector<std::string>;
constexpr SDL_Keycode kOtherKey = SDLK_A;
// Zero is not used as a key here, so it marks the rows that wait for the time-out instead of
// pressing a key.
constexpr SDL_Keycode kTimeOut = 0;  // stands for "no key: the time runs out"

TEST(PictureScreen, SoundsAndEndingsByModeAndInput) {
    struct Row {
        int mode;
        SDL_Keycode input;
        Calls calls;
        bool finished;
    };
    // Mode 0 always plays 20, and every ending adds 10. Mode 1 plays 20 on any key and 10 only
    // when Space or the time-out ends it, so Escape ends after 20 alone. Mode 2 plays nothing.
    // Keys not taken leave the page running.
    const std::vector<Row> rows{
        {0, SDLK_RETURN, {"play 20", "play 10"}, true},
        {0, kOtherKey, {"play 20"}, false},
        {0, SDLK_ESCAPE, {"play 20", "play 10"}, true},
        {0, kTimeOut, {"play 20", "play 10"}, true},
        {1, SDLK_SPACE, {"play 20", "play 10"}, true},
        {1, kOtherKey, {"play 20"}, false},
        {1, SDLK_ESCAPE, {"play 20"}, true},
        {1, kTimeOut, {"play 10"}, true},
        {2, SDLK_KP_ENTER, {}, true},
        {2, kOtherKey, {}, false},
        {2, SDLK_ESCAPE, {}, true},
        {2, kTimeOut, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + " input " + std::to_string(row.input));
        testing::RecordingSink sink;
        PictureScreen screen(nullptr, &sink);
        // Started at 500 with a 6000 ms time-out, the page ends at tick 6500 and not at 6499.
        screen.start({"DRAW", {}, 6000, true, static_cast<std::uint8_t>(row.mode)}, 500);
        screen.tick(600);
        if (row.input == kTimeOut) {
            screen.tick(6499);
            EXPECT_FALSE(screen.finished());
            screen.tick(6500);
        } else {
            // key reports whether it took the key; only the unlisted letter is refused.
            EXPECT_EQ(screen.key(row.input), row.input != kOtherKey);
        }
        EXPECT_EQ(sink.take(), row.calls);
        EXPECT_EQ(screen.finished(), row.finished);

        // Ticks after the end play nothing and change nothing; the frames go on counting.
        if (!row.finished) continue;
        const std::uint64_t frames = screen.frame_counter();
        screen.tick(90000);
        EXPECT_EQ(sink.take(), Calls{});
        EXPECT_TRUE(screen.finished());
        EXPECT_EQ(screen.frame_counter(), frames + 1);
    }
}

TEST(PictureScreen, PagesThatWaitForTheirRunner) {
    testing::RecordingSink sink;
    PictureScreen screen(nullptr, &sink);
    screen.start({"VICTORY", {}, 0, false, 2}, 0);
    // The key is reported as taken even though a page that cannot be skipped stays open.
    EXPECT_TRUE(screen.key(SDLK_RETURN));
    for (std::uint64_t t = 0; t < 100000; t += 5000) screen.tick(t);
    EXPECT_FALSE(screen.finished()) << "neither skippable nor timed";

    // A 1 ms time-out from 1000 is not reached at 1000 and is reached at 1001. The two ticks leave
    // the frame counter at 2.
    screen.start({"TITLE", {}, 1, true, 0}, 1000);
    screen.tick(1000);
    EXPECT_FALSE(screen.finished());
    screen.tick(1001);
    EXPECT_TRUE(screen.finished()) << "a time-out of 1 ms";
    EXPECT_EQ(screen.frame_counter(), 2u);
    // start clears both the finished flag and the frame counter.
    screen.start({"TITLE", {}, 1, true, 0}, 2000);
    EXPECT_FALSE(screen.finished()) << "a new page starts afresh";
    EXPECT_EQ(screen.frame_counter(), 0u);
}

// Three one-pixel frames of different colours in one sequence.
AniFile three_frames() {
    // Each frame is a solid 4 x 4 image, red, green, then blue, with its hotspot at (1, 2). The
    // "spin" sequence steps through frames 0, 1 and 2.
    AniFile file;
    const std::uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 3; ++i) {
        AnimFrame frame;
        frame.name = std::string("f").append(std::to_string(i));
        frame.hotspot_x = 1;
        frame.hotspot_y = 2;
        frame.image = test::solid_image(4, 4, colours[i][0], colours[i][1], colours[i][2], 255);
        file.frames.push_back(frame);
    }
    file.sequences.push_back({"spin", {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}});
    return file;
}

TEST(PictureScreen, AnOverlayShowsTheFrameOfTheFrameCounter) {
    test::SoftwareTarget target;
    AnimationSet set;
    set.load_from(target.renderer(), three_frames(), nullptr);
    PictureScreen screen(nullptr, nullptr);
    // One overlay plays "spin" at (100, 50). The other names a sequence that does not exist and is
    // expected to draw nothing.
    screen.start({"NONE", {{&set, "spin", 100, 50}, {&set, "missing", 10, 10}}, 0, false, 2}, 0);
    const Uint32 expected[3] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};
    for (int n = 0; n < 7; ++n) {
        target.clear();
        screen.draw(target.renderer());
        // The hotspot at (1, 2) is placed on (100, 50), so the image's top-left pixel lands at
        // (99, 48). The colour cycles with the frame counter modulo 3. The column at x 98 stays
        // background black.
        EXPECT_EQ(target.pixel(99, 48), expected[n % 3]) << "frame counter " << n;
        EXPECT_EQ(target.pixel(98, 48), 0x000000FFu);
        // The tick's time value does not matter here; each call only moves the frame counter on by
        // one.
        screen.tick(static_cast<std::uint64_t>(n));
    }
}

}  // namespace
}  // namespace zephon::game
