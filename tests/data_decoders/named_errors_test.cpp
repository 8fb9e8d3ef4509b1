// Read from a file, every error and warning of a decoder names the file, keeping its own
// text and its kind: the log is the only place a user learns which file is broken.
#include <gtest/gtest.h>

#include <functional>

#include "data/decoders/ani_file.h"
#include "data/decoders/font_file.h"
#include "data/decoders/palette.h"
#include "tests/data_decoders/decoder_test_support.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

TEST(NamedErrors, FileReadersPutThePathBeforeEveryFault) {
    Bytes past_parent =
        ani_file(cat({item("FRAM", item("FNAM", name_payload("X"))), item("FRAM", {})}));
    patch_u32(past_parent, 30, 4);  // FNAM claims 2 more bytes than FRAM holds
    CimgSpec overrun;
    overrun.type = 11;
    overrun.width = 2;
    overrun.height = 1;
    overrun.palette = ramp_palette();
    overrun.rle = {0x82, 0x01};  // a run of 3 where 2 are missing
    Bytes short_remap = remap_file();
    short_remap.resize(258);

    TempFolder folder;
    const auto ani = [](const std::filesystem::path& p) { read_ani(p); };
    const auto fon = [](const std::filesystem::path& p) { read_fon(p); };
    const auto remap = [](const std::filesystem::path& p) { read_remap(p); };
    const struct {
        const char* file;
        Bytes bytes;
        std::function<void(const std::filesystem::path&)> read;
        std::string error;  // after the path
    } cases[] = {
        {"KFONT.ANI", past_parent, ani, "runtime: ANI '@': ANI: item overruns its parent"},
        {"TILES0.ANI", ani_file(frame_item("F", cimg_payload(overrun))), ani,
         "runtime: ANI '@': RLE: packet overruns image"},
        {"SHADOW.ANI", ani_file(item("CBOX", {})), ani,
         "range: ANI '@': BinaryReader: read past end"},
        {"BAD.ANI", Bytes(20, 0), ani, "runtime: ANI '@': bad magic"},  // named once only
        {"FONT6.FON", fon_file(0, 2, 0, {}, {}), fon, "runtime: @: qffont: implausible header"},
        {"CUT.FON", Bytes(19, 0), fon, "range: @: BinaryReader: read past end"},
        {"3.RMP", short_remap, remap, "range: @: BinaryReader: read past end"},
    };
    for (const auto& c : cases) {
        const auto path = write_bytes(folder, c.file, c.bytes);
        std::string expected = c.error;
        expected.replace(expected.find('@'), 1, path.string());
        EXPECT_EQ(error_of([&] { c.read(path); }), expected) << c.file;
    }
}

TEST(NamedErrors, AnimationWarningsNameTheFile) {
    const Bytes bytes = ani_file(cat({item("FRAM", {}), sequence_item("RUN", step_item(3, 0, 0))}));
    TempFolder folder;
    const auto path = write_bytes(folder, "WALK.ANI", bytes);
    EXPECT_EQ(read_ani(path).warnings,
              (std::vector<std::string>{"ANI '" + path.string() +
                                        "': sequence 'RUN' references frame 3 (only 1 exist), "
                                        "dropped"}));
}

}  // namespace
}  // namespace zephon::game
