// libFuzzer target: whole ANI files (container, frames, sequences, CIMG pictures).
#include <stdexcept>

#include "data/decoders/ani_file.h"
#include "tests/fuzz/fuzz_shape.h"

// Decodes the input as a whole ANI file, then checks the shape of every frame's image and that
// every sequence step points at a real frame.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    // Only runtime_error and out_of_range count as a refusal; any other exception, or an abort
    // from require, makes libFuzzer keep the input.
    try {
        const game::AniFile ani =
            game::parse_ani(std::vector<std::uint8_t>(data, data + size), "f.ani");
        for (const game::AnimFrame& f : ani.frames) fuzz::check_image(f.image);
        for (const game::AnimSequence& s : ani.sequences) {
            for (const game::AnimStep& step : s.steps) {
                // A step frame of -1 is accepted, as is 0 to frames.size() - 1; the size is cast
                // to a signed 64-bit value so the comparison with -1 stays signed.
                fuzz::require(
                    step.frame >= -1 && step.frame < static_cast<std::int64_t>(ani.frames.size()),
                    "step frame");
            }
        }
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {}
    return 0;
}
