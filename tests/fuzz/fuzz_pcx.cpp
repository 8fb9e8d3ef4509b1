// libFuzzer target: PCX pictures from memory.
#include <stdexcept>

#include "data/decoders/pcx.h"
#include "tests/fuzz/fuzz_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    try {
        // Any picture read_pcx_memory returns must pass the shape check; a runtime_error or
        // out_of_range is a refusal and is ignored.
        fuzz::check_image(game::read_pcx_memory(data, size, "f.pcx"));
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {}
    return 0;
}
