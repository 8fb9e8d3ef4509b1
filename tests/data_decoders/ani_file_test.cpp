/*
 * Tests the ANI decoder on files built byte by byte with the shared decoder helpers: read_ani on a
 * file in a temporary folder and parse_ani on bytes in memory. The tests check decoded frames,
 * sequences and cbox, and how unknown or short items are passed over. They check how steps naming
 * absent frames become warnings, and the exact error text for each broken container, cut value and
 * oversized picture. The byte offsets patched below follow the helpers' layout: a 16-byte file
 * header with the declared length at offset 10, and items whose 10-byte head carries the length 4
 * bytes in.
 */
#include "data/decoders/ani_file.h"

#include <gtest/gtest.h>

#include "tests/data_decoders/decoder_test_support.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

TEST(AniFile, HandBuiltFileGivesFramesSequencesAndBox) {
    TempFolder folder;
    const auto path = write_bytes(folder, "SMALL.ANI", small_ani());
    const AniFile ani = read_ani(path);

    EXPECT_EQ(ani.cbox[0], 40);
    EXPECT_EQ(ani.cbox[1], 36);
    ASSERT_EQ(ani.frames.size(), 2u);

    const AnimFrame& idx = ani.frames[0];
    EXPECT_EQ(idx.name, "IDX");
    EXPECT_EQ(idx.image_type, 11);
    EXPECT_EQ(idx.colour_key, 3);
    EXPECT_EQ(idx.image.width, 2);
    EXPECT_EQ(idx.image.height, 2);
    // Packets 81 05 and 01 03 07: indices 5 5 3 7; index 3 is the colour key.
    EXPECT_EQ(idx.image.indices, (Bytes{5, 5, 3, 7}));
    // Each pixel takes the palette entry of its index with alpha 255, except index 3, the colour
    // key, whose alpha is 0.
    EXPECT_EQ(idx.image.rgba,
              (Bytes{5, 250, 2, 255, 5, 250, 2, 255, 3, 252, 1, 0, 7, 248, 3, 255}));
    EXPECT_EQ(idx.image.palette, ramp_palette());

    // Type 4 pictures carry their colours directly, so no indices or palette are kept, and the
    // second pixel's zero alpha marks it as transparent.
    const AnimFrame& col = ani.frames[1];
    EXPECT_EQ(col.name, "COL");
    EXPECT_EQ(col.image_type, 4);
    EXPECT_EQ(col.hotspot_x, 1);
    EXPECT_EQ(col.image.rgba, (Bytes{255, 255, 255, 255, 0, 0, 255, 0}));
    EXPECT_TRUE(col.image.indices.empty());
    EXPECT_TRUE(col.image.palette.empty());

    ASSERT_EQ(ani.sequences.size(), 1u);
    EXPECT_EQ(ani.sequences[0].name, "WALK");
    ASSERT_EQ(ani.sequences[0].steps.size(), 2u);
    const AnimStep& s0 = ani.sequences[0].steps[0];
    EXPECT_EQ(s0.frame, 0);
    EXPECT_EQ(s0.dx, 1);
    EXPECT_EQ(s0.dy, -2);
    EXPECT_EQ(s0.extra, 9);
    EXPECT_EQ(ani.sequences[0].steps[1].frame, 1);
    EXPECT_TRUE(ani.warnings.empty());
}

TEST(AniFile, HeaderOnlyFileIsEmpty) {
    // A file with no items still parses: no frames, sequences or warnings, and cbox stays zero.
    const AniFile ani = parse_ani(ani_file({}), "e.ani");
    EXPECT_TRUE(ani.frames.empty());
    EXPECT_TRUE(ani.sequences.empty());
    EXPECT_TRUE(ani.warnings.empty());
    EXPECT_EQ(ani.cbox[0], 0);
}

TEST(AniFile, FrameContentsInAnyOrderAndUnknownItemsSkipped) {
    CimgSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.palette = ramp_palette();
    spec.rle = {0x00, 0x09};
    Bytes fnam;
    put_text(fnam, "ABCD");
    put_u8(fnam, 0);
    put_text(fnam, "EFG");
    // Inside the first FRAM, FNAM comes after CIMG with an unknown XTRA between them, and a JUNK
    // item sits at top level; unknown tags are passed over.
    const Bytes bytes = ani_file(cat({
        item("FRAM",
             cat({item("CIMG", cimg_payload(spec)), item("XTRA", {1, 2, 3}), item("FNAM", fnam)})),
        item("JUNK", {9, 9, 9, 9}),
        item("FRAM", item("FNAM", name_payload("BARE"))),
    }));
    const AniFile ani = parse_ani(bytes, "o.ani");
    ASSERT_EQ(ani.frames.size(), 2u);
    EXPECT_EQ(ani.frames[0].name, "ABCD");  // stops at the zero byte, kept across the CIMG
    // The CIMG's single literal packet 00 09 gives one index, 9.
    EXPECT_EQ(ani.frames[0].image.indices, Bytes{9});
    EXPECT_EQ(ani.frames[1].name, "BARE");
    // A FRAM without a CIMG leaves an empty picture of width 0 and no rgba bytes.
    EXPECT_EQ(ani.frames[1].image.width, 0);
    EXPECT_TRUE(ani.frames[1].image.rgba.empty());
}

TEST(AniFile, StepsNamingMissingFramesAreNeutralisedWithWarnings) {
    Bytes frames;
    for (int i = 0; i < 5; ++i) append(frames, item("FRAM", {}));
    Bytes short_head = item("HEAD", {7});                 // 1 byte: ignored
    Bytes short_fram = item("FRAM", {0, 0, 3, 0, 0, 0});  // 6 bytes: ignored
    // The steps name frames 7, 5 and 4 against five frames numbered 0 to 4. The last step is a
    // STAT item whose HEAD and FRAM are too short to read.
    const Bytes bytes = ani_file(cat({
        frames,
        sequence_item("RUN", cat({step_item(7, 3, -4), step_item(5, 1, 1), step_item(4, 2, 2),
                                  item("STAT", cat({short_head, short_fram}))})),
    }));
    const AniFile ani = parse_ani(bytes, "w.ani");
    ASSERT_EQ(ani.sequences.size(), 1u);
    const auto& steps = ani.sequences[0].steps;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].frame, -1);
    EXPECT_EQ(steps[0].dx, 3);  // offsets survive the neutralised reference
    EXPECT_EQ(steps[0].dy, -4);
    EXPECT_EQ(steps[1].frame, -1);
    EXPECT_EQ(steps[2].frame, 4);
    // Frame 4 is the last valid index and is kept. The STAT step ends at -1 with zero fields but
    // adds no warning.
    EXPECT_EQ(steps[3].frame, -1);
    EXPECT_EQ(steps[3].extra, 0);
    EXPECT_EQ(steps[3].dx, 0);
    // The warnings follow the order of the steps and state how many frames exist.
    EXPECT_EQ(ani.warnings, (std::vector<std::string>{
                                "sequence 'RUN' references frame 7 (only 5 exist), dropped",
                                "sequence 'RUN' references frame 5 (only 5 exist), dropped"}));
}

TEST(AniFile, LastItemMayRunPastDeclaredRegionInsideTheFile) {
    Bytes items = cat({item("FRAM", item("FNAM", name_payload("A"))),
                       item("FRAM", item("FNAM", name_payload("B")))});
    // Declared region covers the first item and the head of the second only.
    const Bytes bytes = ani_file(items, 10 + 12 + 10 + 10);
    // The second FRAM starts inside the declared region and ends past it, but still within the
    // file, and its name is still read.
    const AniFile ani = parse_ani(bytes, "d.ani");
    ASSERT_EQ(ani.frames.size(), 2u);
    EXPECT_EQ(ani.frames[1].name, "B");
}

TEST(AniFile, ContainerFaultsRejectTheFile) {
    const Bytes good = small_ani();
    Bytes wrong_magic = good;
    // Byte 9 lies inside the magic at the start of the header, so changing it alone gives "bad
    // magic".
    wrong_magic[9] = '_';
    Bytes declared_long = good;
    // The length at offset 10 counts the bytes after the 16-byte header, so one more than that
    // runs one byte past the end.
    patch_u32(declared_long, 10, static_cast<std::uint32_t>(good.size() - 16 + 1));
    Bytes declared_wraps = good;  // 0xFFFFFFF0 + 16 wraps to 0 in 32 bits
    patch_u32(declared_wraps, 10, 0xFFFFFFF0);
    Bytes item_long = ani_file(item("CBOX", {1, 0, 2, 0}));
    // The first item's length sits at offset 20, after the 16-byte header and the 4-byte tag; 5
    // claims one byte more than the CBOX payload holds.
    patch_u32(item_long, 20, 5);
    Bytes item_wraps = ani_file(item("CBOX", {1, 0, 2, 0}));
    patch_u32(item_wraps, 20, 0xFFFFFFFF);
    Bytes nested_long = ani_file(item("FRAM", item("FNAM", name_payload("X"))));
    // Offset 30 is the length of the FNAM nested inside the FRAM that starts at offset 16.
    patch_u32(nested_long, 30, 100);  // beyond the file
    Bytes nested_past_parent =
        ani_file(cat({item("FRAM", item("FNAM", name_payload("X"))), item("FRAM", {})}));
    patch_u32(nested_past_parent, 30, 4);  // FNAM claims 2 more bytes than FRAM holds
    Bytes cut_header = ani_file({});
    // The 26 bytes hold the header and one 10-byte item head, and the declared length of 10 covers
    // just that head.
    cut_header.resize(26, 'X');  // one item head whose length reads 0x58585858
    patch_u32(cut_header, 10, 10);

    const struct {
        const char* label;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {"empty", {}, "runtime: ANI 'x.ani': bad magic"},
        {"15 bytes", Bytes(good.begin(), good.begin() + 15), "runtime: ANI 'x.ani': bad magic"},
        {"wrong magic", wrong_magic, "runtime: ANI 'x.ani': bad magic"},
        {"declared length", declared_long, "runtime: ANI 'x.ani': declared length overruns file"},
        {"declared length wraps", declared_wraps,
         "runtime: ANI 'x.ani': declared length overruns file"},
        {"top item", item_long, "runtime: ANI: item overruns file"},
        {"item length wraps", item_wraps, "runtime: ANI: item overruns file"},
        {"nested item", nested_long, "runtime: ANI: item overruns file"},
        {"nested past parent", nested_past_parent, "runtime: ANI: item overruns its parent"},
        {"huge item length", cut_header, "runtime: ANI: item overruns file"},
    };
    // Errors about the whole file name it; item errors do not. Each expected string starts with
    // the error kind, runtime or range.
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { parse_ani(c.bytes, "x.ani"); }), c.error) << c.label;
    }
}

TEST(AniFile, ValuesCutByTheEndOfFileAreAReadPastEnd) {
    // Payloads are bounded by the file, not by their length: a CBOX with an empty payload
    // reads its values from what follows, and here nothing follows.
    EXPECT_EQ(error_of([] { parse_ani(ani_file(item("CBOX", {})), "c.ani"); }),
              "range: BinaryReader: read past end");
    CimgSpec spec;
    Bytes cut = cimg_payload(spec);
    // Cut to 10 bytes, the CIMG header ends partway through its fields. The read hits the end of
    // the file and fails as a range error, not a runtime one.
    cut.resize(10);
    EXPECT_EQ(error_of([&] { parse_ani(ani_file(item("FRAM", item("CIMG", cut))), "c.ani"); }),
              "range: BinaryReader: read past end");
}

TEST(AniFile, DecodedPicturesOfAFileStayWithinTheMemoryLimit) {
    // One picture of 8192 x 8192 palette indices would take 320 MiB decoded; a megabyte of
    // data could fill it. It is refused before anything is decoded.
    CimgSpec huge;
    // 8192 × 8192 = 67,108,864 pixels, at one index byte plus four rgba bytes each, gives the 320
    // MiB.
    huge.width = 8192;
    huge.height = 8192;
    huge.palette = ramp_palette();
    huge.rle = Bytes(1 << 20, 0xFF);
    EXPECT_EQ(
        error_of([&] { parse_ani(ani_file(frame_item("BIG", cimg_payload(huge))), "x.ani"); }),
        "runtime: ANI 'x.ani': decoded images exceed the memory limit of one file");

    // The limit holds for the file's pictures together: with room for two 2 x 2 palette
    // pictures (20 bytes each), the third fails the file.
    CimgSpec small;
    small.width = 2;
    small.height = 2;
    small.palette = ramp_palette();
    // 83 01 is a run of four index-1 pixels, which fills the 2 × 2 picture.
    small.rle = {0x83, 0x01};
    const Bytes frame = frame_item("F", cimg_payload(small));
    // The third argument is the limit in bytes: two pictures use exactly 40 and pass, while a
    // third brings the total to 60.
    EXPECT_EQ(parse_ani(ani_file(cat({frame, frame})), "x.ani", 40).frames.size(), 2u);
    EXPECT_EQ(error_of([&] {
                  parse_ani(ani_file(cat({frame, frame, frame})), "x.ani", 40);
              }),
              "runtime: ANI 'x.ani': decoded images exceed the memory limit of one file");
}

TEST(AniFile, ErrorsNameThePathAndMissingFilesFail) {
    TempFolder folder;
    // Twenty zero bytes are long enough for a header but carry no magic.
    const auto path = write_bytes(folder, "BAD.ANI", Bytes(20, 0));
    EXPECT_EQ(error_of([&] { read_ani(path); }), "runtime: ANI '" + path.string() + "': bad magic");
    const auto missing = folder.path() / "NONE.ANI";
    EXPECT_EQ(error_of([&] { read_ani(missing); }),
              "runtime: cannot open file: " + missing.string());
    // Confirms the failed read did not create the file.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace zephon::game
