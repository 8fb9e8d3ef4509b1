#pragma once
// The binary match configuration the host sends its guests: u16 version 2, then every
// field of the MatchConfig in declared order, little-endian, 1749 + 8n bytes for n start
// entries (at most 10 written).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/match_config.h"

namespace zephon::net {

inline constexpr std::uint16_t kMatchConfigVersion = 2;
inline constexpr std::size_t kMatchConfigMaxBytes = 8192;
inline constexpr std::size_t kMatchConfigMaxStarts = 10;

// Checks nothing and cannot fail.
std::vector<std::uint8_t> encode_match_config(const sim::MatchConfig& config);

// True when the blob is accepted; then *out is replaced as a whole. On refusal *out is
// untouched and, when reason is given, it receives why (for instance "version 512,
// expected 2" or "tile layer: byte 3 at cell 17").
bool decode_match_config(const std::uint8_t* data, std::size_t len, sim::MatchConfig* out,
                         std::string* reason = nullptr);

// A non-throwing little-endian cursor: a read past the end, or a failed check, clears ok
// and keeps the first reason; every read after that yields 0.
class ConfigReader {
public:
    ConfigReader(const std::uint8_t* data, std::size_t len) : data_(data), len_(len) {}

    // Names the part being read, for the "ends inside the ..." reason.
    void section(const char* name) { section_ = name; }
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    bool flag() { return u8() != 0; }
    void fail(std::string reason);

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return len_ - pos_; }
    const std::string& reason() const { return reason_; }

private:
    bool take(std::size_t n);

    const std::uint8_t* data_;
    std::size_t len_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    const char* section_ = "data";
    std::string reason_;
};

}  // namespace zephon::net
