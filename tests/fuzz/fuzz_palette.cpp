// libFuzzer target: "COLOR.PAL" and the snap to it. The bytes after the palette's 33536
// serve as an RGBA picture to snap (any trailing partial pixel included).
#include <stdexcept>

#include "data/decoders/palette.h"
#include "tests/fuzz/fuzz_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const game::ClassicPalette palette = game::parse_classic_palette(bytes, "COLOR.PAL");
        fuzz::require(palette.valid, "palette not valid");
        game::RgbaImage image;
        image.rgba.assign(bytes.begin() + 33536, bytes.end());
        const std::vector<std::uint8_t> before = image.rgba;
        game::quantise_to_palette(palette, image);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const bool alpha_or_tail = i % 4 == 3 || i >= before.size() / 4 * 4;
            if (alpha_or_tail || before[i - i % 4 + 3] == 0) {
                fuzz::require(image.rgba[i] == before[i], "byte that must stay changed");
            }
        }
    } catch (const std::runtime_error&) {}
    return 0;
}
