// libFuzzer target: FON bitmap fonts.
#include <stdexcept>

#include "data/decoders/font_file.h"
#include "tests/fuzz/fuzz_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    try {
        // parse_fon reads straight from the fuzzer's buffer; runtime_error and out_of_range are
        // the refusals swallowed below.
        const game::FontFile font = game::parse_fon(data, size);
        for (const game::FontGlyph& g : font.glyphs) {
            // A glyph of width 0 or less must have no coverage. Otherwise it needs one entry per
            // pixel, computed in 64 bits, so width 5 at font height 12 wants 60.
            const std::uint64_t want = g.width > 0 ? static_cast<std::uint64_t>(g.width) *
                                                         static_cast<std::uint64_t>(font.height)
                                                   : 0;
            fuzz::require(g.coverage.size() == want, "coverage size");
        }
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {}
    return 0;
}
