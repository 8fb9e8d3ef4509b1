/*
 * Encodes and decodes every peer datagram kind against fixed little-endian layouts.
 * decode_peer_message hands the datagram to decode_into, which dispatches on byte 0 to a per-kind
 * checker writing into a scratch PeerMessage; only an accepted kind's group is then copied into
 * the caller's message. Encoders begin with start, which writes the kind byte and reserves the
 * exact size, then append fields in the order the decoders read them.
 */
#include "net/peer_codec.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

namespace zephon::net {

namespace {

// A seat mask must stay below this, that is, name no seat at or beyond sim::kSeats.
constexpr std::uint16_t kSeatMaskLimit = 1u << sim::kSeats;
constexpr std::size_t kMaxBatchFrames = 255;

std::uint16_t read_u16(const std::uint8_t* p) {
    // Low byte first; p[1] is promoted to int before the shift, so the high byte is kept.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t read_u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t read_u64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(read_u32(p)) |
           (static_cast<std::uint64_t>(read_u32(p + 4)) << 32);
}

void append_u16_le(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Reserving the size the caller states means the appends that follow don't reallocate.
std::vector<std::uint8_t> start(PeerMessageKind kind, std::size_t size) {
    std::vector<std::uint8_t> out;
    out.reserve(size);
    out.push_back(static_cast<std::uint8_t>(kind));
    return out;
}

// Fills the masked seats of one frame from consecutive bytes; the other seats stay clear.
const std::uint8_t* read_frame(const std::uint8_t* p, std::uint16_t mask, sim::InputFrame& frame) {
    // Reads exactly popcount(mask) bytes, in ascending seat order as encode_input_batch writes
    // them; the caller must already have checked that many bytes remain.
    for (int seat = 0; seat < sim::kSeats; ++seat) {
        if ((mask >> seat) & 1u) frame[static_cast<std::size_t>(seat)] = unpack_buttons(*p++);
    }
    return p;
}

// The value kinds: a u32 then a flag byte (3, 4, 9) or a byte then a u32 (5, 10, 11), six
// bytes each.
bool six_bytes(std::size_t len) { return len == 6; }

bool decode_batch(const std::uint8_t* data, std::size_t len, InputBatchMessage& out) {
    // Layout: byte 0 kind, bytes 1 to 4 first tick, byte 5 frame count, bytes 6 and 7 seat mask,
    // then count frames of one byte per masked seat.
    if (len < 8) return false;
    const std::uint8_t count = data[5];
    const std::uint16_t mask = read_u16(data + 6);
    if (count == 0) return false;
    if (mask >= kSeatMaskLimit || mask == 0) return false;
    const auto seats = static_cast<std::size_t>(std::popcount(mask));
    // Exact length: a mask naming two seats with count 3 needs 8 + 3 * 2 = 14 bytes; one byte more
    // or less is refused.
    if (len != 8 + std::size_t{count} * seats) return false;
    out.first_tick = read_u32(data + 1);
    out.seat_mask = mask;
    // Frames start clear, so seats outside the mask stay clear after read_frame.
    out.frames.assign(count, sim::InputFrame{});
    const std::uint8_t* p = data + 8;
    for (auto& frame : out.frames) p = read_frame(p, mask, frame);
    return true;
}

bool decode_header(const std::uint8_t* data, std::size_t len, RoundHeader& out) {
    // Layout: kind, generation (bytes 1 to 4), level, wins, name length, the name, ten seat kinds,
    // ten seat teams; hence 28 + name length in all.
    if (len < 8) return false;
    const std::size_t name_len = data[7];
    // A 5-character name needs exactly 33 bytes; this exact length is what makes the kinds and
    // teams read below lie inside the datagram.
    if (name_len > kMaxHeaderName || len != 28 + name_len) return false;
    out.name.clear();
    // The name is written before a bad character can refuse the datagram, so out may be half
    // filled on false.
    for (std::size_t i = 0; i < name_len; ++i) {
        const std::uint8_t c = data[8 + i];
        if (c < 32 || c > 126) return false;
        out.name.push_back(static_cast<char>(c));
    }
    const std::uint8_t* kinds = data + 8 + name_len;
    for (std::size_t seat = 0; seat < out.seat_kind.size(); ++seat) {
        if (kinds[seat] > kLastSeatKind) return false;
        out.seat_kind[seat] = kinds[seat];
    }
    for (std::size_t seat = 0; seat < out.seat_team.size(); ++seat)
        out.seat_team[seat] = kinds[10 + seat];
    out.generation = read_u32(data + 1);
    out.level = data[5];
    out.wins = data[6];
    return true;
}

bool decode_chunk(const std::uint8_t* data, std::size_t len, ConfigChunk& out) {
    // Layout: kind, generation (1 to 4), total size (5 to 8), blob hash (9 to 12), chunk count
    // (13), chunk index (14), then the chunk's bytes.
    if (len < 15) return false;
    const std::uint32_t total = read_u32(data + 5);
    if (total < 1 || total > kMaxConfigBlob) return false;
    const std::uint8_t count = data[13];
    // The count must be the total divided by 1024 rounded up: a 2500-byte blob needs 3 chunks, and
    // the 8192 cap keeps the count at 8 at most.
    if (count != (total + kConfigChunkBytes - 1) / kConfigChunkBytes) return false;
    const std::uint8_t index = data[14];
    if (index >= count) return false;
    const std::size_t chunk_len =
        std::min<std::size_t>(kConfigChunkBytes, total - std::size_t{index} * kConfigChunkBytes);
    if (len != 15 + chunk_len) return false;
    out.bytes.assign(data + 15, data + 15 + chunk_len);
    out.generation = read_u32(data + 1);
    out.total_size = total;
    out.blob_hash = read_u32(data + 9);
    out.chunk_count = count;
    out.chunk_index = index;
    return true;
}

// Seat dropped and hub lost share their layout and checks.
bool decode_seat_tick(const std::uint8_t* data, std::size_t len, SeatTickMessage& out) {
    // Byte 1 is the seat, which must be below sim::kSeats; bytes 2 to 5 are the tick.
    if (!six_bytes(len) || data[1] >= sim::kSeats) return false;
    out = {data[1], read_u32(data + 2)};
    return true;
}

// Decodes into a scratch message so that a refused datagram leaves out as it was.
bool decode_into(const std::uint8_t* data, std::size_t len, PeerMessage& m) {
    // The caller has already refused an empty datagram, so data[0] is readable and len - 1 below
    // doesn't wrap.
    switch (static_cast<PeerMessageKind>(data[0])) {
    case PeerMessageKind::TickInputs: return decode_tick_inputs(data + 1, len - 1, m.tick_inputs);
    case PeerMessageKind::StateHash:
        if (len != 13) return false;
        // The tick at bytes 1 to 4, then the 64-bit hash at bytes 5 to 12.
        m.state_hash = {read_u32(data + 1), read_u64(data + 5)};
        return true;
    case PeerMessageKind::InputBatch: return decode_batch(data, len, m.batch);
    case PeerMessageKind::DirectHello:
        if (!six_bytes(len)) return false;
        // Any non-zero flag byte reads as true.
        m.direct_hello = {read_u32(data + 1), data[5] != 0};
        return true;
    case PeerMessageKind::Probe:
        if (!six_bytes(len)) return false;
        m.probe = {read_u32(data + 1), data[5] != 0};
        return true;
    case PeerMessageKind::SeatDropped: return decode_seat_tick(data, len, m.seat_dropped);
    case PeerMessageKind::RoundHeader: return decode_header(data, len, m.header);
    case PeerMessageKind::ConfigChunk: return decode_chunk(data, len, m.chunk);
    case PeerMessageKind::ConfigAck:
        // Generation, blob hash, then a seat byte that must be below sim::kSeats; 10 bytes in all.
        if (len != 10 || data[9] >= sim::kSeats) return false;
        m.ack = {read_u32(data + 1), read_u32(data + 5), data[9]};
        return true;
    case PeerMessageKind::LinkHello:
        if (!six_bytes(len)) return false;
        m.link_hello = {read_u32(data + 1), data[5] != 0};
        return true;
    case PeerMessageKind::Control:
        // Control puts its code before the tick, the reverse of the value-then-flag kinds.
        if (!six_bytes(len) || data[1] > kLastControlCode) return false;
        m.control = {read_u32(data + 2), data[1]};
        return true;
    case PeerMessageKind::HubLost: return decode_seat_tick(data, len, m.hub_lost);
    }
    return false;
}

}  // namespace

bool decode_tick_inputs(const std::uint8_t* body, std::size_t len, TickInputsMessage& out) {
    // Body layout: tick (bytes 0 to 3), seat mask (4 and 5), one byte per masked seat. Unlike a
    // batch, an empty mask is accepted and gives a 6-byte body.
    if (len < 6) return false;
    const std::uint16_t mask = read_u16(body + 4);
    if (mask >= kSeatMaskLimit) return false;
    if (len != 6 + static_cast<std::size_t>(std::popcount(mask))) return false;
    // Starting from a fresh message clears the seats outside the mask instead of keeping out's old
    // inputs.
    TickInputsMessage decoded;
    decoded.tick = read_u32(body);
    decoded.seat_mask = mask;
    read_frame(body + 6, mask, decoded.inputs);
    out = decoded;
    return true;
}

bool decode_peer_message(const std::uint8_t* data, std::size_t len, PeerMessage& out) {
    // Null, empty and kinds above 11 are refused before any byte past the first is looked at.
    if (data == nullptr || len == 0 || data[0] > kLastPeerMessageKind) return false;
    // A scratch message absorbs the partial writes a checker can make before it refuses, such as
    // the round header's name.
    PeerMessage decoded;
    if (!decode_into(data, len, decoded)) return false;
    decoded.kind = static_cast<PeerMessageKind>(data[0]);
    // Only the decoded kind's group is written; the others keep what out held.
    switch (decoded.kind) {
    case PeerMessageKind::TickInputs: out.tick_inputs = decoded.tick_inputs; break;
    case PeerMessageKind::StateHash: out.state_hash = decoded.state_hash; break;
    // The groups holding vectors or strings are moved rather than copied, since decoded is
    // discarded afterwards.
    case PeerMessageKind::InputBatch: out.batch = std::move(decoded.batch); break;
    case PeerMessageKind::DirectHello: out.direct_hello = decoded.direct_hello; break;
    case PeerMessageKind::Probe: out.probe = decoded.probe; break;
    case PeerMessageKind::SeatDropped: out.seat_dropped = decoded.seat_dropped; break;
    case PeerMessageKind::RoundHeader: out.header = std::move(decoded.header); break;
    case PeerMessageKind::ConfigChunk: out.chunk = std::move(decoded.chunk); break;
    case PeerMessageKind::ConfigAck: out.ack = decoded.ack; break;
    case PeerMessageKind::LinkHello: out.link_hello = decoded.link_hello; break;
    case PeerMessageKind::Control: out.control = decoded.control; break;
    case PeerMessageKind::HubLost: out.hub_lost = decoded.hub_lost; break;
    }
    out.kind = decoded.kind;
    return true;
}

void append_u32_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::vector<std::uint8_t> encode_state_hash(std::uint32_t tick, std::uint64_t hash) {
    auto out = start(PeerMessageKind::StateHash, 13);
    append_u32_le(out, tick);
    // Low word, then high word, the order read_u64 reassembles.
    append_u32_le(out, static_cast<std::uint32_t>(hash));
    append_u32_le(out, static_cast<std::uint32_t>(hash >> 32));
    return out;
}

std::vector<std::uint8_t> encode_input_batch(std::uint32_t first_tick, std::uint16_t seat_mask,
                                             const std::vector<sim::InputFrame>& frames) {
    // The session keeps batches far below this; a longer list would make the count byte
    // disagree with the bytes that follow.
    assert(frames.size() <= kMaxBatchFrames);
    // With asserts compiled out, a longer list is cut to its first 255 frames.
    const std::size_t count = std::min(frames.size(), kMaxBatchFrames);
    auto out = start(PeerMessageKind::InputBatch,
                     8 + count * static_cast<std::size_t>(std::popcount(seat_mask)));
    append_u32_le(out, first_tick);
    out.push_back(static_cast<std::uint8_t>(count));
    append_u16_le(out, seat_mask);
    // Per frame, the masked seats in ascending order, one packed byte each: the order read_frame
    // reads back.
    for (std::size_t t = 0; t < count; ++t) {
        for (int seat = 0; seat < sim::kSeats; ++seat) {
            if ((seat_mask >> seat) & 1u) {
                out.push_back(pack_buttons(frames[t][static_cast<std::size_t>(seat)]));
            }
        }
    }
    return out;
}

namespace {

std::vector<std::uint8_t> value_then_flag(PeerMessageKind kind, std::uint32_t value,
                                          std::uint8_t flag) {
    // Six bytes: kind, the value little-endian, then the flag.
    auto out = start(kind, 6);
    append_u32_le(out, value);
    out.push_back(flag);
    return out;
}

std::vector<std::uint8_t> byte_then_value(PeerMessageKind kind, std::uint8_t byte,
                                          std::uint32_t value) {
    auto out = start(kind, 6);
    out.push_back(byte);
    append_u32_le(out, value);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_direct_hello(std::uint32_t value, std::uint8_t from_guest) {
    return value_then_flag(PeerMessageKind::DirectHello, value, from_guest);
}

std::vector<std::uint8_t> encode_probe(std::uint32_t token, std::uint8_t reply) {
    return value_then_flag(PeerMessageKind::Probe, token, reply);
}

std::vector<std::uint8_t> encode_link_hello(std::uint32_t token, std::uint8_t heard) {
    return value_then_flag(PeerMessageKind::LinkHello, token, heard);
}

std::vector<std::uint8_t> encode_seat_dropped(std::uint8_t seat, std::uint32_t tick) {
    return byte_then_value(PeerMessageKind::SeatDropped, seat, tick);
}

std::vector<std::uint8_t> encode_control(std::uint8_t code, std::uint32_t tick) {
    return byte_then_value(PeerMessageKind::Control, code, tick);
}

std::vector<std::uint8_t> encode_hub_lost(std::uint8_t seat, std::uint32_t tick) {
    return byte_then_value(PeerMessageKind::HubLost, seat, tick);
}

std::vector<std::uint8_t> encode_round_header(const RoundHeader& header) {
    // A name longer than 32 is cut, and the length byte matches the bytes written, so the size is
    // 28 + name_len as decode_header requires.
    const std::size_t name_len = std::min(header.name.size(), kMaxHeaderName);
    auto out = start(PeerMessageKind::RoundHeader, 28 + name_len);
    append_u32_le(out, header.generation);
    out.push_back(header.level);
    out.push_back(header.wins);
    out.push_back(static_cast<std::uint8_t>(name_len));
    out.insert(out.end(), header.name.begin(),
               header.name.begin() + static_cast<std::ptrdiff_t>(name_len));
    // Both arrays are ten bytes by their type, which gives decode_header its twenty trailing
    // bytes.
    out.insert(out.end(), header.seat_kind.begin(), header.seat_kind.end());
    out.insert(out.end(), header.seat_team.begin(), header.seat_team.end());
    return out;
}

std::vector<std::uint8_t> encode_config_chunk(const ConfigChunk& chunk) {
    // Fields go out as given; decode_chunk refuses a chunk whose count, index and byte length
    // don't fit its total size.
    auto out = start(PeerMessageKind::ConfigChunk, 15 + chunk.bytes.size());
    append_u32_le(out, chunk.generation);
    append_u32_le(out, chunk.total_size);
    append_u32_le(out, chunk.blob_hash);
    out.push_back(chunk.chunk_count);
    out.push_back(chunk.chunk_index);
    out.insert(out.end(), chunk.bytes.begin(), chunk.bytes.end());
    return out;
}

std::vector<std::uint8_t> encode_config_ack(std::uint32_t generation, std::uint32_t blob_hash,
                                            std::uint8_t seat) {
    auto out = start(PeerMessageKind::ConfigAck, 10);
    append_u32_le(out, generation);
    append_u32_le(out, blob_hash);
    out.push_back(seat);
    return out;
}

std::uint8_t pack_buttons(const sim::SeatInput& input) {
    // Bits 0 to 5 in field order; unpack_buttons inverts this, so a round trip returns the same
    // six flags.
    return static_cast<std::uint8_t>((input.up ? 0x01 : 0) | (input.down ? 0x02 : 0) |
                                     (input.left ? 0x04 : 0) | (input.right ? 0x08 : 0) |
                                     (input.button1 ? 0x10 : 0) | (input.button2 ? 0x20 : 0));
}

sim::SeatInput unpack_buttons(std::uint8_t byte) {
    sim::SeatInput input;
    input.up = (byte & 0x01) != 0;
    input.down = (byte & 0x02) != 0;
    input.left = (byte & 0x04) != 0;
    input.right = (byte & 0x08) != 0;
    input.button1 = (byte & 0x10) != 0;
    input.button2 = (byte & 0x20) != 0;
    return input;
}

}  // namespace zephon::net
