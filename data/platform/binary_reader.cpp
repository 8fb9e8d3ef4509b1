/*
 * Reads little-endian integers and byte runs from the borrowed buffer, moving pos past each one.
 * Every read and skip checks the remaining room through require first, so a short buffer throws
 * before pos changes.
 */
#include "data/platform/binary_reader.h"

#include <stdexcept>

namespace zephon::game {

void BinaryReader::require(std::uint64_t n) const {
    // Since pos never exceeds size, size - pos cannot wrap, whereas pos + n could for a huge n.
    if (n > size - pos) throw std::out_of_range("BinaryReader: read past end");
}

std::uint8_t BinaryReader::read_u8() {
    require(1);
    return data[pos++];
}

std::uint16_t BinaryReader::read_u16() {
    require(2);
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    const auto value = static_cast<std::uint16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return value;
}

// Keeps the bits as they are, so 0xFFFF becomes -1.
std::int16_t BinaryReader::read_i16() { return static_cast<std::int16_t>(read_u16()); }

std::uint32_t BinaryReader::read_u32() {
    require(4);
    const std::uint32_t value = static_cast<std::uint32_t>(data[pos]) |
                                (static_cast<std::uint32_t>(data[pos + 1]) << 8) |
                                (static_cast<std::uint32_t>(data[pos + 2]) << 16) |
                                (static_cast<std::uint32_t>(data[pos + 3]) << 24);
    pos += 4;
    return value;
}

std::vector<std::uint8_t> BinaryReader::read_bytes(std::uint64_t n) {
    require(n);
    std::vector<std::uint8_t> bytes(data + pos, data + pos + n);
    pos += n;
    return bytes;
}

void BinaryReader::skip(std::uint64_t n) {
    require(n);
    pos += n;
}

void BinaryReader::seek(std::uint64_t p) {
    if (p > size) throw std::out_of_range("BinaryReader: seek past end");
    pos = p;
}

}  // namespace zephon::game
