/*
 * Tests ICO decoding: choosing one image from the directory, decoding a paletted image stored
 * bottom-up together with its AND mask into RGBA, and returning an empty optional rather than
 * throwing for unusable files, bad image indices, missing paths and folders.
 */
#include "data/decoders/icon_file.h"

#include <gtest/gtest.h>

#include "tests/data_decoders/decoder_test_support.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

TEST(IconFile, PaletteImageIsFlippedAndMasked) {
    TempFolder folder;
    const auto image = read_icon_image(write_bytes(folder, "QF95.ICO", small_ico()));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Palette entry p is red 255 - p, green 2p, blue p. The top row comes last in the file;
    // its mask row 80 00 00 00 clears pixel 0 only.
    EXPECT_EQ(image->rgba, (Bytes{248, 14, 7, 0,   247, 16, 8, 255, 246, 18, 9, 255,  //
                                  251, 8,  4, 255, 250, 10, 5, 255, 249, 12, 6, 255}));
    // The result carries RGBA only; indices stay empty.
    EXPECT_TRUE(image->indices.empty());
}

TEST(IconFile, ChoosesThirtyTwoPixelsElseTheWidestFirst) {
    const struct {
        const char* label;
        std::vector<IcoImage> images;
        std::optional<std::size_t> chosen;
    } cases[] = {
        {"48 and 32", {{48, 4, 4}, {32, 4, 4}}, 1},
        {"16 and 48", {{16, 4, 4}, {48, 4, 4}}, 1},
        {"two 48", {{48, 4, 4}, {48, 4, 4}}, 0},
        {"0 counts 256", {{0, 4, 4}, {255, 4, 4}}, 0},
        {"only 32-bit", {{32, 4, 4, 32}}, std::nullopt},
        {"32-bit 32 skipped", {{32, 4, 4, 32}, {16, 4, 4}}, 1},
    };
    // The first field is the directory width, with 0 read as 256: width 32 wins, else the widest
    // with the earlier entry winning ties, and 32-bit images are passed over, giving nullopt when
    // nothing else is left.
    for (const auto& c : cases) {
        EXPECT_EQ(choose_ico_image(ico_file(c.images)), c.chosen) << c.label;
    }
}

TEST(IconFile, UnusableFilesGiveNoIcon) {
    Bytes wrong_type = small_ico();
    // Byte 2 holds the file type, here changed to 2.
    wrong_type[2] = 2;
    Bytes cut_mask = small_ico();
    // Dropping the last byte cuts the AND mask short.
    cut_mask.pop_back();
    Bytes offset_wraps = small_ico();  // image offset 0xFFFFFFF0: + 40 wraps in 32 bits
    patch_u32(offset_wraps, 18, 0xFFFFFFF0);
    Bytes dir_cut = small_ico();
    // Byte 4 is the image count.
    dir_cut[4] = 2;  // entry 1 overlaps the first image and points past the file
    const struct {
        const char* label;
        Bytes bytes;
    } cases[] = {
        {"five bytes", Bytes{0, 0, 1, 0, 1}},
        {"type 2", wrong_type},
        {"mask cut", cut_mask},
        {"offset wraps", offset_wraps},
        {"width 0", ico_file({{32, 0, 4}})},
        {"width -3", ico_file({{32, -3, 4}})},
        {"width 257", ico_file({{0, 257, 1}})},
        {"height 0", ico_file({{32, 4, 0}})},
        {"height -1", ico_file({{32, 4, -1}})},
        {"only 32-bit", ico_file({{32, 4, 4, 32}})},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        EXPECT_FALSE(read_icon_image(write_bytes(folder, "I.ICO", c.bytes)).has_value()) << c.label;
    }
    EXPECT_FALSE(read_icon_image(folder.path() / "NONE.ICO").has_value());
    // A missing path or a folder also ends in nullopt instead of an exception.
    EXPECT_FALSE(read_icon_image(folder.path()).has_value());  // a folder, not a file
    // small_ico holds one image, so index 1 is past the directory.
    EXPECT_FALSE(decode_ico_image(small_ico(), 1).has_value());
    EXPECT_TRUE(decode_ico_image(dir_cut, 0).has_value());
    // Entry 0 still decodes; only the entry that reads past the file is refused.
    EXPECT_FALSE(decode_ico_image(dir_cut, 1).has_value());
}

TEST(IconFile, LargestImageDecodes) {
    const auto image = decode_ico_image(ico_file({{0, 256, 256}}), 0);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rgba.size(), 256u * 256 * 4);
    // The last four bytes are the bottom-right pixel, so the whole 256 x 256 x 4 = 262144-byte
    // buffer is filled, and that pixel comes out opaque.
    EXPECT_EQ(Bytes(image->rgba.end() - 4, image->rgba.end()), (Bytes{254, 2, 1, 255}));
}

}  // namespace
}  // namespace zephon::game
