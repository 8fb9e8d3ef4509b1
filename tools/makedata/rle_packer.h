#pragma once
// The run-length packets of the animation images: a control byte whose low seven bits
// give the count minus one; with bit 7 set one value follows and repeats, otherwise that
// many values follow one by one. Values are one byte (palette images) or two bytes
// little-endian (16-bit colour images).
#include <cstdint>
#include <vector>

namespace zephon::tools {

std::vector<std::uint8_t> pack_runs(const std::vector<std::uint16_t>& values, int value_bytes);

}  // namespace zephon::tools
