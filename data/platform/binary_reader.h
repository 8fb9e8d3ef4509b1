#pragma once
// A bounds-checked little-endian cursor over bytes it does not own. Every failed read or
// seek throws std::out_of_range and leaves the position where it was.
#include <cstdint>
#include <vector>

namespace zephon::game {

struct BinaryReader {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::uint64_t pos = 0;

    BinaryReader(const std::uint8_t* bytes, std::uint64_t count) : data(bytes), size(count) {}
    explicit BinaryReader(const std::vector<std::uint8_t>& bytes)
        : data(bytes.data()), size(bytes.size()) {}

    std::uint8_t read_u8();
    std::uint16_t read_u16();
    std::int16_t read_i16();
    std::uint32_t read_u32();
    std::vector<std::uint8_t> read_bytes(std::uint64_t n);
    void skip(std::uint64_t n);
    void seek(std::uint64_t p);
    std::uint64_t remaining() const { return size - pos; }

private:
    // Throws unless n more bytes remain; written so that no sum can overflow.
    void require(std::uint64_t n) const;
};

}  // namespace zephon::game
