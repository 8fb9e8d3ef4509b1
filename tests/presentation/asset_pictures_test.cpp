// Pictures by name, on files of the generated installation and its HD twin.
#include <gtest/gtest.h>

#include <memory>

#include "data/decoders/pcx.h"
#include "presentation/asset_store.h"
#include "tests/data_decoders/sample_files.h"
#include "tests/presentation/installation_copy.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/presentation_support/texture_probe.h"

namespace zephon::game {
namespace {

// Packs four RGBA bytes into one value, red in the high byte, in the order the expected texel
// values use (opaque black is 0x000000FF).
Uint32 packed(const std::uint8_t* p) {
    return (Uint32{p[0]} << 24) | (Uint32{p[1]} << 16) | (Uint32{p[2]} << 8) | p[3];
}

class AssetPicturesTest : public ::testing::Test {
protected:
    void open(test::InstallationCopy& install) {
        // The log is cleared after opening, so the counts in each test see only the lines from
        // later lookups.
        store->open(target.renderer(), install.root());
        log.clear();
    }
    Uint32 texel(const Picture& picture, int x, int y) {
        return test::texel(target, picture.texture, x, y);
    }

    test::SoftwareTarget target;
    std::unique_ptr<AssetStore> store = std::make_unique<AssetStore>();
    test::LogCapture log;
};

TEST_F(AssetPicturesTest, OnlyTheMainMenuAndTheGlueBackdropsAreSnapped) {
    test::InstallationCopy install(
        {"DATA/RES/WINZ.PCX", "DATA/RES/MAINMENU.PCX", "DATA/RES/GLUE3.PCX"});
    // GLU holds the same pixels as GLUE3 under another name. Its expected "not snapped" result
    // shows that snapping follows the name, not the content.
    install.copy("DATA/RES/GLUE3.PCX", "DATA/RES/GLU.PCX");
    // A palette unlike the one the pictures were drawn in, so that a snap shows.
    store->palette = parse_classic_palette(test::palette_file(), "COLOR.PAL");
    open(install);
    struct Case {
        const char* name;
        bool snapped;
    };
    for (const Case c :
         {Case{"MAINMENU", true}, Case{"GLUE3", true}, Case{"GLU", false}, Case{"WINZ", false}}) {
        const RgbaImage original =
            read_pcx(install.root() / "DATA/RES" / (std::string(c.name) + ".PCX"));
        RgbaImage snapped = original;
        quantise_to_palette(store->palette, snapped);
        // Row-major index y * width + x for pixel (5, 7); multiplied by 4 below for its first
        // byte.
        const std::size_t at = static_cast<std::size_t>(original.width) * 7 + 5;  // pixel (5, 7)
        // The pixel must change under quantising, or the check below could not tell a snapped
        // picture from an unsnapped one.
        ASSERT_NE(packed(&original.rgba[at * 4]), packed(&snapped.rgba[at * 4])) << c.name;
        const Picture& picture = store->picture(c.name);
        EXPECT_EQ(picture.width, original.width) << c.name;
        EXPECT_EQ(picture.height, original.height) << c.name;
        EXPECT_EQ(texel(picture, 5, 7), packed(&(c.snapped ? snapped : original).rgba[at * 4]))
            << c.name;
    }
}

TEST_F(AssetPicturesTest, AFailedPictureIsLoggedOnceAndKeptEmpty) {
    test::InstallationCopy install({"DATA/RES/WINZ.PCX", "DATA/RES/TITLE.PCX"});
    install.truncate("DATA/RES/TITLE.PCX");
    open(install);
    // NOPE has no file and TITLE is truncated. Both give the same empty entry on each lookup, and
    // each logs its failure only once.
    for (const char* name : {"NOPE", "TITLE"}) {
        const Picture& first = store->picture(name);
        const Picture& second = store->picture(name);
        EXPECT_EQ(&first, &second) << name;
        EXPECT_EQ(first.texture, nullptr) << name;
        EXPECT_EQ(first.width, 0) << name;
        EXPECT_EQ(first.height, 0) << name;
        EXPECT_EQ(log.count("front-end PCX '" + std::string(name) + "' load failed: "), 1) << name;
    }
    // One failure line per name, nothing else.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AssetPicturesTest, HdPicturesKeepTheClassicSizeAndFallBackToClassic) {
    test::InstallationCopy install({"DATA/RES/WINZ.PCX", "DATA_HD/RES/WINZ.PCX",
                                    "DATA/RES/TITLE.PCX", "DATA_HD/RES/RESULTS.PCX"});
    open(install);
    const Picture classic_winz = store->picture("WINZ");
    store->hd_mode = true;
    const Picture& hd_winz = store->picture("WINZ");
    EXPECT_NE(hd_winz.texture, classic_winz.texture);
    // The HD texture is twice as wide as the reported size. The picture keeps the classic 96 by 96
    // so that layout does not change with the mode.
    EXPECT_EQ(hd_winz.width, 96);
    EXPECT_EQ(hd_winz.height, 96);
    float w = 0, h = 0;
    SDL_GetTextureSize(hd_winz.texture, &w, &h);
    EXPECT_EQ(w, 192);
    EXPECT_EQ(texture_registry().count(hd_winz.texture), 0u);

    // No HD file: the classic texture, silently, in both modes.
    const Picture& hd_title = store->picture("TITLE");
    // No HD file: the classic texture, silently, in both modes.
    EXPECT_NE(hd_title.texture, nullptr);
    store->hd_mode = false;
    EXPECT_EQ(store->picture("TITLE").texture, hd_title.texture);
    EXPECT_EQ(store->picture("WINZ").texture, classic_winz.texture);
    EXPECT_TRUE(log.lines().empty());

    // An HD file without its classic file: the HD texture at the failed classic size 0.
    store->hd_mode = true;
    const Picture& hd_only = store->picture("RESULTS");
    EXPECT_NE(hd_only.texture, nullptr);
    // The classic decode failed, so the size stays 0 even though the HD texture exists, and that
    // failure is logged once.
    EXPECT_EQ(hd_only.width, 0);
    EXPECT_EQ(hd_only.height, 0);
    EXPECT_EQ(log.count("front-end PCX 'RESULTS' load failed"), 1);
}

TEST_F(AssetPicturesTest, InlinePicturesMakeIndexZeroOrItsHdBlackTransparent) {
    test::InstallationCopy install({"DATA/RES/WINZ.PCX", "DATA/RES/QFLOGO.PCX",
                                    "DATA_HD/RES/QFLOGO.PCX", "DATA/RES/POWBOMB.PCX"});
    // An HD twin of a picture that does not use index 0: black stays opaque there.
    test::PcxSpec black;
    black.planes = 3;
    black.xmax = 1;
    // planes 3 and xmax 1 make a 2-pixel row: 2 bytes for each of three planes, all zero.
    black.data = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00};  // two black pixels, plane by plane
    install.write("DATA_HD/RES/POWBOMB.PCX", test::pcx_file(black));
    open(install);

    const RgbaImage logo = read_pcx(install.root() / "DATA/RES/QFLOGO.PCX");
    std::size_t keyed = 0;
    while (keyed < logo.indices.size() && logo.indices[keyed] != 0) ++keyed;
    ASSERT_LT(keyed, logo.indices.size());
    const int kx = static_cast<int>(keyed % logo.width), ky = static_cast<int>(keyed / logo.width);
    const Picture& classic = store->inline_picture("QFLOGO");
    // The low byte is alpha: index 0 is drawn fully transparent.
    EXPECT_EQ(texel(classic, kx, ky) & 0xFF, 0u);
    EXPECT_TRUE(store->inline_keys_black.at("QFLOGO"));

    const RgbaImage logo_hd = read_pcx(install.root() / "DATA_HD/RES/QFLOGO.PCX");
    std::size_t black_at = 0;
    // Steps through the HD image 4 bytes at a time to the first pixel whose red, green and blue
    // are all zero.
    while (black_at < logo_hd.rgba.size() && (logo_hd.rgba[black_at] | logo_hd.rgba[black_at + 1] |
                                              logo_hd.rgba[black_at + 2]) != 0) {
        black_at += 4;
    }
    ASSERT_LT(black_at, logo_hd.rgba.size());
    // black_at / 4 is the pixel index; modulo and division by the width give its x and y.
    const int bx = static_cast<int>(black_at / 4 % logo_hd.width);
    const int by = static_cast<int>(black_at / 4 / logo_hd.width);
    store->hd_mode = true;
    const Picture& hd = store->inline_picture("QFLOGO");
    EXPECT_NE(hd.texture, classic.texture);
    EXPECT_EQ(hd.width, classic.width);
    EXPECT_EQ(texel(hd, bx, by) & 0xFF, 0u);

    store->hd_mode = false;
    // This classic-mode load is what puts POWBOMB into inline_keys_black; at() throws on a missing
    // key.
    store->inline_picture("POWBOMB");
    EXPECT_FALSE(store->inline_keys_black.at("POWBOMB"));
    store->hd_mode = true;
    // The classic does not key index 0, so black pixel (1, 0) of the HD twin stays opaque.
    EXPECT_EQ(texel(store->inline_picture("POWBOMB"), 1, 0), 0x000000FFu);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AssetPicturesTest, TheStoredPictureIsDecodedOnceAndOpenGivesTheWinzEntry) {
    test::InstallationCopy install({"DATA/RES/WINZ.PCX"});
    const Picture& opened = store->open(target.renderer(), install.root());
    // open hands back the WINZ entry itself, the same object that picture("WINZ") returns.
    EXPECT_EQ(&opened, &store->picture("WINZ"));
    EXPECT_NE(opened.texture, nullptr);
    EXPECT_EQ(store->renderer, target.renderer());
    EXPECT_EQ(store->game_dir, install.root());

    const Picture& photo = store->author_photo();
    SDL_Texture* texture = store->photo_texture.get();
    EXPECT_TRUE(store->photo_tried);
    EXPECT_NE(photo.texture, nullptr);
    EXPECT_EQ(photo.texture, texture);
    EXPECT_EQ(photo.width, 100);
    EXPECT_EQ(photo.height, 100);
    EXPECT_EQ(&store->author_photo(), &photo);
    // A second author_photo call keeps the same texture pointer: the photo is decoded once and
    // then cached.
    EXPECT_EQ(store->photo_texture.get(), texture);  // not decoded again
    SDL_ScaleMode mode = SDL_SCALEMODE_NEAREST;
    SDL_GetTextureScaleMode(texture, &mode);
    // The photo is drawn with linear scaling, not the nearest-pixel default set just above.
    EXPECT_EQ(mode, SDL_SCALEMODE_LINEAR);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace zephon::game
