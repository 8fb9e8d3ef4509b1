#include "tools/makedata/rle_packer.h"

#include <algorithm>

namespace zephon::tools {
namespace {

void put_value(std::vector<std::uint8_t>& out, std::uint16_t v, int value_bytes) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    if (value_bytes == 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::size_t run_length(const std::vector<std::uint16_t>& v, std::size_t i) {
    std::size_t n = 1;
    while (i + n < v.size() && n < 128 && v[i + n] == v[i]) ++n;
    return n;
}

}  // namespace

std::vector<std::uint8_t> pack_runs(const std::vector<std::uint16_t>& values, int value_bytes) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < values.size()) {
        std::size_t run = run_length(values, i);
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            put_value(out, values[i], value_bytes);
            i += run;
            continue;
        }
        // Literals until a run of three or more starts (a run of two is cheaper as literals
        // when it interrupts a literal stretch) or the packet is full.
        std::size_t start = i, n = 0;
        while (i < values.size() && n < 128) {
            if (n > 0 && run_length(values, i) >= 3) break;
            ++i, ++n;
        }
        out.push_back(static_cast<std::uint8_t>(n - 1));
        for (std::size_t k = start; k < start + n; ++k) put_value(out, values[k], value_bytes);
    }
    return out;
}

}  // namespace zephon::tools
