#pragma once
// The tagged item that ANI files are made of: four tag bytes, a u32 payload length, an
// unused i16 id, then the payload. Shared by the container reader and the CIMG decoder.
#include <cstdint>
#include <string>

#include "data/platform/binary_reader.h"

namespace zephon::game {

struct AniItem {
    std::uint32_t tag = 0;
    std::uint32_t length = 0;
    std::int16_t id = 0;
    std::uint64_t payload_start = 0;
    std::uint64_t payload_end = 0;
};

// The tag value of four ASCII characters, as read_item_header assembles it.
constexpr std::uint32_t ani_tag(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0])) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24);
}

// Reads the 10-byte head at the cursor and leaves the cursor on the payload. Throws
// std::runtime_error "ANI: item overruns file" when the payload would end beyond the data.
AniItem read_item_header(BinaryReader& cursor);

// Throws std::runtime_error "ANI '<name>': <message>".
[[noreturn]] void throw_ani_error(const std::string& name, const std::string& message);

}  // namespace zephon::game
