/*
 * Turns a MatchConfig into the versioned little-endian blob and back. The encoder appends every
 * field in a fixed order: the version, the five board layers as raw bytes, a start count and its
 * entries, then the seat, rules, power-up, handicap and rover fields. The decoder walks the same
 * order through a ConfigReader. That reader latches the first failure and yields zeros afterwards,
 * so read_body can run to its end without checking each read. decode_match_config checks the
 * pointers, the size cap and the version, decodes into a scratch config, refuses leftover bytes,
 * and only then moves the result out.
 */
#include "net/match_config_codec.h"

#include <algorithm>
#include <utility>

#include "net/peer_codec.h"

namespace zephon::net {

namespace {

// The signed value is written as its two's-complement bit pattern through the unsigned writer, so
// -1 becomes FF FF FF FF and i32() reads it back as -1.
void append_i32(std::vector<std::uint8_t>& out, std::int32_t value) {
    append_u32_le(out, static_cast<std::uint32_t>(value));
}

// Writes exactly 0 or 1; the reader's flag() treats any nonzero byte as true.
void append_flag(std::vector<std::uint8_t>& out, bool value) { out.push_back(value ? 1 : 0); }

template <typename Array>
void append_flags(std::vector<std::uint8_t>& out, const Array& flags) {
    for (bool f : flags) append_flag(out, f);
}

template <typename Array>
void append_i32s(std::vector<std::uint8_t>& out, const Array& values) {
    for (std::int32_t v : values) append_i32(out, v);
}

// Naming the section first means a blob that ends among these flags is reported as "ends inside
// the <section>"; after a failure the remaining flags read as false.
template <typename Array>
void read_flags(ConfigReader& in, const char* section, Array& flags) {
    in.section(section);
    for (bool& f : flags) f = in.flag();
}

template <typename Array>
void read_i32s(ConfigReader& in, const char* section, Array& values) {
    in.section(section);
    for (std::int32_t& v : values) v = in.i32();
}

using Layer = std::array<std::uint8_t, sim::kCells>;

// Reads one board layer; a byte that valid() refuses fails the read and is not stored.
template <typename Valid>
void read_layer(ConfigReader& in, const char* section, Layer& layer, Valid valid) {
    // The loop stops as soon as the reader has failed, so a failed layer leaves later cells
    // unwritten; the scratch config is thrown away in that case anyway.
    in.section(section);
    for (std::size_t cell = 0; cell < layer.size() && in.ok(); ++cell) {
        const std::uint8_t byte = in.u8();
        // Without this early return, the 0 yielded by a failed read would pass the tile check and
        // be stored as a real cell.
        if (!in.ok()) return;
        if (!valid(byte)) {
            in.fail(std::string(section) + ": byte " + std::to_string(byte) + " at cell " +
                    std::to_string(cell));
            return;
        }
        layer[cell] = byte;
    }
}

void read_body(ConfigReader& in, sim::MatchConfig& c) {
    // Tiles accept 0 through kTileSolid. Specials accept 0 through kSpecialTrampoline plus the
    // kNoSpecial marker, so a byte between those two is refused with its cell number.
    read_layer(in, "tile layer", c.tiles, [](std::uint8_t b) { return b <= sim::kTileSolid; });
    read_layer(in, "special layer", c.specials,
               [](std::uint8_t b) { return b <= sim::kSpecialTrampoline || b == sim::kNoSpecial; });
    // The direction and warp layers accept every byte value.
    auto any = [](std::uint8_t) { return true; };
    read_layer(in, "direction layer", c.directions, any);
    read_layer(in, "warp column layer", c.warp_cols, any);
    read_layer(in, "warp row layer", c.warp_rows, any);

    in.section("start count");
    const std::uint8_t starts = in.u8();
    if (!in.ok()) return;
    // The count is a single byte, so at most 255 can arrive; anything above 10 is refused before
    // any entry is read.
    if (starts > kMatchConfigMaxStarts) {
        in.fail("start count " + std::to_string(starts));
        return;
    }
    // Sized only after the count passed its check.
    c.starts.resize(starts);
    in.section("start entries");
    // Each entry is eight bytes, column then row, matching the order the encoder writes.
    for (auto& s : c.starts) {
        s.column = in.i32();
        s.row = in.i32();
    }

    in.section("player count");
    c.player_count = in.i32();
    read_flags(in, "computer flags", c.computer);
    read_flags(in, "enabled flags", c.enabled);
    in.section("team numbers");
    // Team numbers are one unchecked byte per seat.
    for (auto& t : c.team) t = in.u8();
    in.section("seed");
    c.seed = in.u32();
    in.section("rules record");
    // The same visitor walks the tuning fields here and in the encoder, so both sides read and
    // write them in one order, each as an i32 or a flag.
    sim::visit_tuning_fields(
        c.tuning, [&](std::int32_t& v) { v = in.i32(); }, [&](bool& f) { f = in.flag(); });
    read_i32s(in, "board counts", c.board_powerups);
    read_flags(in, "forbidden flags", c.forbidden);
    in.section("start power-ups");
    for (auto& seat : c.start_powerups) {
        for (bool& f : seat) f = in.flag();
    }
    read_i32s(in, "handicaps", c.handicap);
    in.section("rovers");
    c.rover1_count = in.i32();
    c.rover1_param = in.i32();
    c.rover2_count = in.i32();
    c.rover2_param = in.i32();
}

// Lets callers write "return refuse(...)"; the reason is stored only when the caller passed
// somewhere to put it.
bool refuse(std::string* reason, std::string text) {
    if (reason != nullptr) *reason = std::move(text);
    return false;
}

}  // namespace

// Only checks that n bytes remain; the caller advances pos_. pos_ never passes len_, so len_ -
// pos_ cannot wrap. With len 5 and pos 4, take(2) fails with, for example, "ends inside the start
// entries".
bool ConfigReader::take(std::size_t n) {
    if (!ok_) return false;
    if (len_ - pos_ < n) {
        fail(std::string("ends inside the ") + section_);
        return false;
    }
    return true;
}

std::uint8_t ConfigReader::u8() {
    if (!take(1)) return 0;
    return data_[pos_++];
}

std::uint16_t ConfigReader::u16() {
    if (!take(2)) return 0;
    // Low byte first: the bytes 02 00 give 2.
    const auto value = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return value;
}

std::uint32_t ConfigReader::u32() {
    if (!take(4)) return 0;
    std::uint32_t value = 0;
    // Shifts in from the highest byte down, so the bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i) value = (value << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return value;
}

void ConfigReader::fail(std::string reason) {
    // Only the first failure's reason is kept; later reasons are dropped.
    if (!ok_) return;
    ok_ = false;
    reason_ = std::move(reason);
}

std::vector<std::uint8_t> encode_match_config(const sim::MatchConfig& c) {
    // Entries past the tenth are dropped, so the count byte matches the entries written and stays
    // within the decoder's limit.
    const std::size_t starts = std::min(c.starts.size(), kMatchConfigMaxStarts);
    std::vector<std::uint8_t> out;
    // Reserves the fixed part plus eight bytes (two i32) per start entry written.
    out.reserve(1749 + 8 * starts);
    // Version low byte first, as ConfigReader::u16 expects.
    out.push_back(static_cast<std::uint8_t>(kMatchConfigVersion));
    out.push_back(static_cast<std::uint8_t>(kMatchConfigVersion >> 8));
    // Layers go out in the same order read_body reads them.
    for (const auto* layer : {&c.tiles, &c.specials, &c.directions, &c.warp_cols, &c.warp_rows}) {
        out.insert(out.end(), layer->begin(), layer->end());
    }
    // Fits in one byte because starts is at most 10.
    out.push_back(static_cast<std::uint8_t>(starts));
    for (std::size_t i = 0; i < starts; ++i) {
        append_i32(out, c.starts[i].column);
        append_i32(out, c.starts[i].row);
    }
    append_i32(out, c.player_count);
    append_flags(out, c.computer);
    append_flags(out, c.enabled);
    out.insert(out.end(), c.team.begin(), c.team.end());
    append_u32_le(out, c.seed);
    sim::visit_tuning_fields(
        c.tuning, [&](const std::int32_t& v) { append_i32(out, v); },
        [&](const bool& f) { append_flag(out, f); });
    append_i32s(out, c.board_powerups);
    append_flags(out, c.forbidden);
    for (const auto& seat : c.start_powerups) append_flags(out, seat);
    append_i32s(out, c.handicap);
    append_i32(out, c.rover1_count);
    append_i32(out, c.rover1_param);
    append_i32(out, c.rover2_count);
    append_i32(out, c.rover2_param);
    return out;
}

bool decode_match_config(const std::uint8_t* data, std::size_t len, sim::MatchConfig* out,
                         std::string* reason) {
    if (data == nullptr) return refuse(reason, "no data");
    if (out == nullptr) return refuse(reason, "no configuration to fill");
    // Size is checked before any read: a 9000-byte blob is refused as "9000 bytes, more than
    // 8192".
    if (len > kMatchConfigMaxBytes) {
        return refuse(reason, std::to_string(len) + " bytes, more than " +
                                  std::to_string(kMatchConfigMaxBytes));
    }
    ConfigReader in(data, len);
    in.section("version");
    const std::uint16_t version = in.u16();
    if (!in.ok()) return refuse(reason, in.reason());
    if (version != kMatchConfigVersion) {
        return refuse(reason, "version " + std::to_string(version) + ", expected " +
                                  std::to_string(kMatchConfigVersion));
    }
    // Decoding into a local copy is what keeps *out untouched on every refusal below.
    sim::MatchConfig scratch;
    read_body(in, scratch);
    if (!in.ok()) return refuse(reason, in.reason());
    // A blob that decodes but has trailing bytes is refused, for example "1 byte left over".
    if (in.remaining() != 0) {
        const std::size_t left = in.remaining();
        return refuse(reason,
                      std::to_string(left) + (left == 1 ? " byte" : " bytes") + " left over");
    }
    *out = std::move(scratch);
    return true;
}

}  // namespace zephon::net
