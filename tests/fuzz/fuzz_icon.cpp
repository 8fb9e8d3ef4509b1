// libFuzzer target: window icon files. The decoder reports by its result and never throws,
// so any exception escaping here is a fault.
#include "data/decoders/icon_file.h"
#include "tests/fuzz/fuzz_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto chosen = game::choose_ico_image(bytes);
    // Every entry, chosen or not, must decode to a sound image or to nothing.
    for (std::size_t k = 0; k < 4; ++k) {
        const auto image = game::decode_ico_image(bytes, k);
        if (image) {
            fuzz::check_image(*image);
            fuzz::require(image->width <= 256 && image->height <= 256, "icon larger than 256");
        }
    }
    if (chosen) fuzz::require(*chosen < 65536, "chosen index");
    return 0;
}
