#pragma once
// The run-length packets of CIMG pictures. A control byte c gives a count of (c & 0x7F) + 1;
// with bit 7 set one value follows and is repeated, otherwise that many values follow.
#include <cstdint>
#include <vector>

#include "data/platform/binary_reader.h"

namespace zephon::game {

// Exactly `count` values, read from the cursor. Only control bytes are held against
// `data_end` ("RLE: data ended early"); the values themselves are bounded by the end of
// the cursor's data. A packet that would produce more than the missing values fails with
// "RLE: packet overruns image". Callers bound `count` by what the data can fill.
std::vector<std::uint8_t> rle_decode_u8(BinaryReader& cursor, std::uint64_t data_end,
                                        std::uint64_t count);
std::vector<std::uint16_t> rle_decode_u16(BinaryReader& cursor, std::uint64_t data_end,
                                          std::uint64_t count);

}  // namespace zephon::game
