/*
 * Accumulates a test datagram in a byte vector through chained appends, splitting multi-byte
 * integers low byte first. The implicit conversion to Bytes lets a chain stand wherever a datagram
 * is expected.
 */
#pragma once
// Building datagrams byte by byte in tests: little-endian integers and repeated bytes.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zephon::net::testing {

using Bytes = std::vector<std::uint8_t>;

class WireBytes {
public:
    WireBytes& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    WireBytes& u8s(std::initializer_list<std::uint8_t> vs) {
        bytes.insert(bytes.end(), vs);
        return *this;
    }
    WireBytes& fill(std::size_t n, std::uint8_t v) {
        bytes.insert(bytes.end(), n, v);
        return *this;
    }
    WireBytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    // The low half goes first, each half low byte first: 0x01020304 becomes 04 03 02 01.
    WireBytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    operator Bytes() const { return bytes; }

    Bytes bytes;
};

inline WireBytes wire() { return {}; }

}  // namespace zephon::net::testing
