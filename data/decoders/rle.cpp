#include "data/decoders/rle.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zephon::game {

namespace {

// One shared walk for both value widths. Values are assembled little-endian straight from
// the cursor's bytes after a single bounds check per packet, which keeps large frames fast.
template <typename Value>
std::vector<Value> rle_decode(BinaryReader& cursor, std::uint64_t data_end, std::uint64_t count) {
    constexpr std::uint64_t kWidth = sizeof(Value);
    std::vector<Value> out(count);
    std::uint64_t produced = 0;
    const auto value_at = [&](std::uint64_t at) {
        if constexpr (kWidth == 1) {
            return static_cast<Value>(cursor.data[at]);
        } else {
            return static_cast<Value>(cursor.data[at] | (cursor.data[at + 1] << 8));
        }
    };
    while (produced < count) {
        if (cursor.pos >= data_end) throw std::runtime_error("RLE: data ended early");
        const std::uint8_t control = cursor.read_u8();
        const std::uint64_t n = (control & 0x7Fu) + 1u;
        if (n > count - produced) throw std::runtime_error("RLE: packet overruns image");
        if (control & 0x80u) {
            // skip() only checks; the value is read afterwards from where it was.
            const std::uint64_t at = cursor.pos;
            cursor.skip(kWidth);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(produced), n, value_at(at));
        } else {
            const std::uint64_t at = cursor.pos;
            cursor.skip(n * kWidth);
            if constexpr (kWidth == 1) {
                std::memcpy(out.data() + produced, cursor.data + at, n);
            } else {
                for (std::uint64_t i = 0; i < n; ++i) out[produced + i] = value_at(at + i * kWidth);
            }
        }
        produced += n;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> rle_decode_u8(BinaryReader& cursor, std::uint64_t data_end,
                                        std::uint64_t count) {
    return rle_decode<std::uint8_t>(cursor, data_end, count);
}

std::vector<std::uint16_t> rle_decode_u16(BinaryReader& cursor, std::uint64_t data_end,
                                          std::uint64_t count) {
    return rle_decode<std::uint16_t>(cursor, data_end, count);
}

}  // namespace zephon::game
