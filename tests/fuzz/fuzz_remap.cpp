// libFuzzer target: colour remap files.
#include <stdexcept>

#include "data/decoders/palette.h"
#include "tests/fuzz/fuzz_shape.h"

// Parses the input as a colour remap. out_of_range is the only refusal caught, and every index
// from 1 to 255 must map to a value other than 0; index 0 is not checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    try {
        const game::ColourRemap remap =
            game::parse_remap(std::vector<std::uint8_t>(data, data + size));
        for (std::size_t i = 1; i < 256; ++i) fuzz::require(remap.map[i] != 0, "index sent to 0");
    } catch (const std::out_of_range&) {}
    return 0;
}
