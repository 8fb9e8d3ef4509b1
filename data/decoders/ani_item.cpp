#include "data/decoders/ani_item.h"

#include <stdexcept>

namespace zephon::game {

AniItem read_item_header(BinaryReader& cursor) {
    AniItem item;
    item.tag = cursor.read_u32();
    item.length = cursor.read_u32();
    item.id = cursor.read_i16();
    item.payload_start = cursor.pos;
    // Compared against what remains so that a huge length cannot wrap the sum.
    if (item.length > cursor.remaining()) throw std::runtime_error("ANI: item overruns file");
    item.payload_end = item.payload_start + item.length;
    return item;
}

void throw_ani_error(const std::string& name, const std::string& message) {
    throw std::runtime_error("ANI '" + name + "': " + message);
}

}  // namespace zephon::game
