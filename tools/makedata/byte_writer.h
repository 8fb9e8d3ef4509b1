/*
 * Accumulates a byte buffer for the binary file encoders: integers are appended least-significant
 * byte first, signed values as their two's-complement bit pattern, and a u32 can be written as a
 * placeholder and patched once a length is known.
 */
#pragma once
// Little-endian byte output for the file encoders.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zephon::tools {

struct ByteWriter {
    std::vector<std::uint8_t> bytes;

    void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    // Negative values keep their low 16 bits, e.g. -2 is written as the bytes FE FF.
    void i16(std::int32_t v) { u16(static_cast<std::uint32_t>(v) & 0xFFFF); }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void text(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void append(const std::vector<std::uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    // Overwrites a u32 written earlier (lengths known only after the payload).
    void patch_u32(std::size_t at, std::uint32_t v) {
        // at must point to four bytes already written; bytes[] is indexed with no bounds check.
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::size_t size() const { return bytes.size(); }
};

}  // namespace zephon::tools
