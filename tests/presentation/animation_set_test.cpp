// Animation sets: sequence lookups, HD frames, moves and player-colour copies.
#include "presentation/animation_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/presentation_support/log_capture.h"
#include "tests/presentation_support/texture_probe.h"

namespace zephon::game {
namespace {

AnimFrame frame_of(int width, int height, int hotspot_x, int hotspot_y, std::uint8_t green = 200) {
    AnimFrame frame;
    frame.hotspot_x = hotspot_x;
    frame.hotspot_y = hotspot_y;
    frame.image = test::solid_image(width, height, 0, green, 0, 255);
    return frame;
}

AnimSequence sequence_of(const std::string& name, std::vector<AnimStep> steps) {
    return {name, std::move(steps)};
}

// Three frames (the last without pixels) and sequences that probe the name rules.
AniFile small_file() {
    AniFile file;
    file.frames = {frame_of(4, 3, 1, 2), frame_of(6, 5, 3, 4), frame_of(0, 0, 0, 0)};
    file.sequences = {
        sequence_of("walk north ", {{0, 9, 9, 0}}),
        sequence_of("Walk north", {{0, 8, 8, 0}}),
        sequence_of("walk north",
                    {{0, 1, 2, 0}, {-1, 5, 5, 0}, {1, -3, 4, 0}, {2, 0, 0, 0}, {-1, 0, 0, 0}}),
        sequence_of("walk north", {{1, 7, 7, 0}}),
        sequence_of("die", {{0, 3, 3, 0}}),
        sequence_of("di", {{0, 0, 0, 0}}),
        sequence_of("xdie", {{0, 0, 0, 0}}),
        sequence_of("die green", {{1, 0, 0, 0}, {0, 0, 0, 0}}),
        sequence_of("dies", {{-1, 0, 0, 0}}),  // empty once the skip is left out
    };
    return file;
}

// The same frame count as small_file, twice the size, other hotspots.
AniFile hd_file(std::size_t frames) {
    AniFile file;
    for (std::size_t i = 0; i < frames; ++i) file.frames.push_back(frame_of(8, 6, 0, 0, 100));
    return file;
}

class AnimationSetTest : public ::testing::Test {
protected:
    test::SoftwareTarget target;
    AnimationSet set;
    void SetUp() override { set.load_from(target.renderer(), small_file(), nullptr); }
};

TEST_F(AnimationSetTest, SequenceMatchesExactNamesTakesTheFirstAndSkipsEmptySteps) {
    const FrameList frames = set.sequence("walk north");
    ASSERT_EQ(frames.size(), 3u);  // five steps, two of them skips
    EXPECT_EQ(frames[0].texture, set.texture(0));
    EXPECT_EQ(frames[0].width, 4);
    EXPECT_EQ(frames[0].height, 3);
    EXPECT_EQ(frames[0].hotspot_x, 1);
    EXPECT_EQ(frames[0].hotspot_y, 2);
    EXPECT_EQ(frames[0].dx, 1);
    EXPECT_EQ(frames[0].dy, 2);
    EXPECT_EQ(frames[1].texture, set.texture(1));
    EXPECT_EQ(frames[1].dx, -3);
    EXPECT_EQ(frames[2].texture, nullptr);  // a frame without pixels has no texture
    EXPECT_EQ(frames[0].hd_texture, nullptr);
    EXPECT_TRUE(set.sequence("walk").empty());
    EXPECT_TRUE(set.sequence("WALK NORTH").empty());
}

TEST_F(AnimationSetTest, DieSequencesTakeTheDiePrefixWithoutOffsets) {
    std::vector<FrameList> deaths(1);  // appended to, not replaced
    set.die_sequences(deaths);
    ASSERT_EQ(deaths.size(), 3u);  // "die" and "die green"; "dies" is empty, "di" and "xdie" no
    ASSERT_EQ(deaths[1].size(), 1u);
    EXPECT_EQ(deaths[1][0].dx, 0);
    EXPECT_EQ(deaths[1][0].dy, 0);
    ASSERT_EQ(deaths[2].size(), 2u);
    EXPECT_EQ(deaths[2][0].texture, set.texture(1));
}

TEST_F(AnimationSetTest, HdFramesNeedTheSameFrameCountAndKeepClassicSizes) {
    test::LogCapture log;
    set.load_hd_from(target.renderer(), hd_file(2));
    EXPECT_EQ(set.hd_texture_count(), 0u);
    EXPECT_TRUE(set.hd_images().empty());
    EXPECT_TRUE(log.lines().empty());

    set.load_hd_from(target.renderer(), hd_file(3));
    ASSERT_EQ(set.hd_texture_count(), 3u);
    EXPECT_EQ(set.hd_images().size(), 3u);
    const FrameList frames = set.sequence("walk north");
    EXPECT_NE(frames[0].hd_texture, nullptr);
    EXPECT_EQ(frames[0].hd_texture, set.hd_texture(0));
    EXPECT_EQ(frames[0].width, 4);
    EXPECT_EQ(frames[0].hotspot_x, 1);
    EXPECT_TRUE(texture_registry().count(set.hd_texture(0)) == 0);

    set.release_hd_images();
    EXPECT_TRUE(set.hd_images().empty());
    EXPECT_EQ(set.hd_texture_count(), 3u);
}

TEST_F(AnimationSetTest, AMovedFromSetOwnsNothingAndClearReleasesEverything) {
    set.load_hd_from(target.renderer(), hd_file(3));
    SDL_Texture* classic = set.texture(0);
    AnimationSet moved(std::move(set));
    EXPECT_EQ(moved.texture(0), classic);
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.texture_count(), 0u);
    EXPECT_EQ(set.hd_texture_count(), 0u);
    EXPECT_TRUE(set.sequence("walk north").empty());

    AnimationSet assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.texture(0), classic);
    EXPECT_EQ(moved.texture_count(), 0u);

    assigned.clear();
    EXPECT_EQ(texture_registry().count(classic), 0u);
    EXPECT_TRUE(assigned.empty());
    EXPECT_EQ(assigned.file().sequences.size(), 0u);
}

TEST_F(AnimationSetTest, ColourCopiesRecolourClassicFramesAndTintHdFrames) {
    set.load_hd_from(target.renderer(), hd_file(3));
    ColourRemap remap;
    for (int i = 0; i < 256; ++i) remap.map[i] = static_cast<std::uint8_t>(i);
    remap.tint = {0, 0, 100};  // green becomes blue in HD

    // Without a remap and without a palette, classic frames are tinted too.
    AnimationSet by_tint = set.recoloured_by_tint(target.renderer(), {100, 0, 0}, nullptr, true);
    ASSERT_EQ(by_tint.texture_count(), 3u);
    EXPECT_EQ(test::texel(target, by_tint.texture(0), 0, 0), 0xC80000FFu);
    EXPECT_EQ(test::texel(target, by_tint.hd_texture(0), 0, 0), 0x640000FFu);
    EXPECT_TRUE(by_tint.file().frames[0].image.rgba.empty());  // the copy keeps no pixels
    EXPECT_EQ(by_tint.sequence("walk north").size(), 3u);

    // A remap with HD textures tints the HD frames with the remap's tint bytes.
    AnimationSet output;
    output.load_from(target.renderer(), small_file(), nullptr);
    make_colour_copy(target.renderer(), set, {&remap, {100, 0, 0}}, nullptr, true, output);
    EXPECT_EQ(test::texel(target, output.hd_texture(0), 0, 0), 0x000064FFu);

    // Without with_hd the copy has no HD textures until retint_hd_from makes them.
    AnimationSet later = set.recoloured_by_tint(target.renderer(), {0, 100, 0}, nullptr, false);
    EXPECT_EQ(later.hd_texture_count(), 0u);
    later.retint_hd_from(target.renderer(), set, {0, 0, 100});
    ASSERT_EQ(later.hd_texture_count(), 3u);
    EXPECT_EQ(test::texel(target, later.hd_texture(1), 0, 0), 0x000064FFu);
    EXPECT_NE(later.hd_texture(2), nullptr);  // the HD image has pixels where the classic has none
}

TEST_F(AnimationSetTest, ReleasedPixelsKeepSizesHotspotsAndSequences) {
    set.release_pixels();
    EXPECT_TRUE(set.file().frames[0].image.rgba.empty());
    const FrameList frames = set.sequence("walk north");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].width, 6);
    EXPECT_EQ(frames[1].hotspot_y, 4);
    EXPECT_EQ(frames[1].texture, set.texture(1));
}

}  // namespace
}  // namespace zephon::game
