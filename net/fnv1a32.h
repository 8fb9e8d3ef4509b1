#pragma once
// FNV-1a, 32 bits: the check a guest runs over a reassembled configuration blob before it
// decodes it, so a blob mixed from two generations or cut short is never taken.

#include <cstddef>
#include <cstdint>

namespace zephon::net {

inline constexpr std::uint32_t kFnv1a32Offset = 0x811C9DC5u;
inline constexpr std::uint32_t kFnv1a32Prime = 0x01000193u;

constexpr std::uint32_t fnv1a32(const std::uint8_t* data, std::size_t len) {
    std::uint32_t hash = kFnv1a32Offset;
    for (std::size_t i = 0; i < len; ++i) {
        hash ^= data[i];
        hash *= kFnv1a32Prime;
    }
    return hash;
}

}  // namespace zephon::net
