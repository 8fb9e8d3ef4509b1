// libFuzzer target: one CIMG picture. The input is the item's payload; it is wrapped in an
// item head so that the decoder sees the item bounds it sees inside an ANI file.
#include <stdexcept>

#include "data/decoders/cimg.h"
#include "tests/fuzz/fuzz_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    std::vector<std::uint8_t> bytes = {'C', 'I', 'M', 'G'};
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.insert(bytes.end(), data, data + size);
    try {
        game::BinaryReader cursor(bytes);
        const game::AniItem item = game::read_item_header(cursor);
        const game::AnimFrame frame = game::decode_cimg(cursor, item, "f.ani");
        fuzz::check_image(frame.image);
        fuzz::require(cursor.pos == item.payload_end, "cursor not at the item end");
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {}
    return 0;
}
