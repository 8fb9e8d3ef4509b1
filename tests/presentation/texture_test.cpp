// Textures: filtering, the registry of classic textures and source rectangles.
#include "presentation/texture.h"

#include <gtest/gtest.h>

#include "tests/presentation_support/texture_probe.h"

namespace zephon::game {
namespace {

// Starts from nearest so that a failed query, which EXPECT_TRUE records, still returns a defined
// mode.
SDL_ScaleMode scale_mode(SDL_Texture* texture) {
    SDL_ScaleMode mode = SDL_SCALEMODE_NEAREST;
    EXPECT_TRUE(SDL_GetTextureScaleMode(texture, &mode));
    return mode;
}

class TextureTest : public ::testing::Test {
protected:
    // The smoothing setting is stored outside any texture and outlives the test, so it is reset to
    // 0 here to keep it from reaching later tests.
    void TearDown() override { set_texture_smoothing(0); }
    test::SoftwareTarget target;
    RgbaImage image = test::solid_image(4, 2, 10, 20, 30, 255);
};

// The steps show that only the low byte of the setting counts: 257 has low byte 1 and gives linear
// like 1, while 2 gives nearest like 0. HD textures stay linear whatever the setting.
TEST_F(TextureTest, ClassicTexturesFollowTheSmoothingLowByteAndHdStaysLinear) {
    set_texture_smoothing(0);
    OwnedTexture classic(make_texture(target.renderer(), image, false, nullptr));
    OwnedTexture hd(make_texture(target.renderer(), image, true, nullptr));
    ASSERT_TRUE(classic && hd);
    EXPECT_EQ(scale_mode(classic.get()), SDL_SCALEMODE_NEAREST);
    EXPECT_EQ(scale_mode(hd.get()), SDL_SCALEMODE_LINEAR);

    struct Step {
        int mode;
        SDL_ScaleMode classic;
    };
    for (const Step s : {Step{1, SDL_SCALEMODE_LINEAR}, Step{0, SDL_SCALEMODE_NEAREST},
                         Step{257, SDL_SCALEMODE_LINEAR}, Step{2, SDL_SCALEMODE_NEAREST}}) {
        // Changing the setting must also re-filter the classic texture made before the loop, not
        // only textures made afterwards.
        set_texture_smoothing(s.mode);
        EXPECT_EQ(scale_mode(classic.get()), s.classic) << "mode " << s.mode;
        EXPECT_EQ(scale_mode(hd.get()), SDL_SCALEMODE_LINEAR) << "mode " << s.mode;
        // Textures made later follow the stored setting.
        OwnedTexture later(make_texture(target.renderer(), image, false, nullptr));
        EXPECT_EQ(scale_mode(later.get()), s.classic) << "mode " << s.mode;
    }
}

// The registry is shared, so the test compares its size with the count taken at the start rather
// than with zero.
TEST_F(TextureTest, OnlyLiveClassicTexturesAreRegistered) {
    const std::size_t before = texture_registry().size();
    SDL_Texture* classic = make_texture(target.renderer(), image, false, nullptr);
    SDL_Texture* hd = make_texture(target.renderer(), image, true, nullptr);
    EXPECT_EQ(texture_registry().count(classic), 1u);
    EXPECT_EQ(texture_registry().count(hd), 0u);
    destroy_texture(classic);
    destroy_texture(hd);
    // Destroying a null texture is accepted and leaves the registry unchanged.
    destroy_texture(nullptr);
    EXPECT_EQ(texture_registry().size(), before);
    // An empty image yields no texture, and nothing is registered for it.
    EXPECT_EQ(make_texture(target.renderer(), RgbaImage{}, false, nullptr), nullptr);
    EXPECT_EQ(texture_registry().size(), before);
}

// The left pixel is transparent. Its texel reads back as 0xC8643200, which is the opaque
// neighbour's 200, 100, 50 with alpha still 0. The caller's own buffer keeps the zeros.
TEST_F(TextureTest, UploadKeepsTheCallersImageAndBleedsTransparentPixels) {
    RgbaImage two = test::solid_image(2, 1, 0, 0, 0, 0);
    two.rgba = {0, 0, 0, 0, 200, 100, 50, 255};
    const RgbaImage before = two;
    OwnedTexture texture(make_texture(target.renderer(), two, false, nullptr));
    EXPECT_EQ(two.rgba, before.rgba);
    EXPECT_EQ(test::texel(target, texture.get(), 0, 0), 0xC8643200u);
    EXPECT_EQ(test::texel(target, texture.get(), 1, 0), 0xC86432FFu);
}

// Only a texture whose real size differs from the nominal size rescales the rectangle. For
// example, 1280x960 against 640x480 doubles each field, so {10, 20, 30, 40} becomes {20, 40, 60,
// 80}. A null texture or a zero nominal side returns the rectangle unchanged.
TEST_F(TextureTest, SourceRectanglesScaleOnlyForTexturesOfAnotherSize) {
    OwnedTexture hd(
        make_texture(target.renderer(), test::solid_image(1280, 960, 1, 2, 3, 255), true, nullptr));
    OwnedTexture exact(
        make_texture(target.renderer(), test::solid_image(640, 480, 1, 2, 3, 255), false, nullptr));
    const SDL_FRect rect{10, 20, 30, 40};
    struct Case {
        const char* what;
        SDL_Texture* texture;
        int w, h;
        SDL_FRect out;
    };
    for (const Case& c : {Case{"HD doubles", hd.get(), 640, 480, {20, 40, 60, 80}},
                          Case{"exact size", exact.get(), 640, 480, rect},
                          Case{"null texture", nullptr, 640, 480, rect},
                          Case{"nominal width 0", hd.get(), 0, 480, rect},
                          Case{"nominal height 0", hd.get(), 640, 0, rect}}) {
        const SDL_FRect r = scale_source_rect(c.texture, c.w, c.h, rect);
        EXPECT_EQ(r.x, c.out.x) << c.what;
        EXPECT_EQ(r.y, c.out.y) << c.what;
        EXPECT_EQ(r.w, c.out.w) << c.what;
        EXPECT_EQ(r.h, c.out.h) << c.what;
    }
}

}  // namespace
}  // namespace zephon::game
