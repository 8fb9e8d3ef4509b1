#pragma once
// The peer datagram wire format: byte 0 the kind, then a fixed little-endian layout per
// kind with every length checked exactly. Pure: no state, no I/O, never throws.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/peer_message.h"
#include "sim/input.h"

namespace zephon::net {

// True when the datagram passes every check of its kind; then out's kind and that kind's
// group are written. On false out is left exactly as it was.
bool decode_peer_message(const std::uint8_t* data, std::size_t len, PeerMessage& out);
// The body of a kind 0 datagram (bytes 1 onward); same contract.
bool decode_tick_inputs(const std::uint8_t* body, std::size_t len, TickInputsMessage& out);

// One datagram each. There is no writer for kind 0.
std::vector<std::uint8_t> encode_state_hash(std::uint32_t tick, std::uint64_t hash);
// At most 255 frames are written, so the count byte always matches the bytes that follow.
std::vector<std::uint8_t> encode_input_batch(std::uint32_t first_tick, std::uint16_t seat_mask,
                                             const std::vector<sim::InputFrame>& frames);
std::vector<std::uint8_t> encode_direct_hello(std::uint32_t value, std::uint8_t from_guest);
std::vector<std::uint8_t> encode_probe(std::uint32_t token, std::uint8_t reply);
std::vector<std::uint8_t> encode_seat_dropped(std::uint8_t seat, std::uint32_t tick);
// Writes min(name length, 32) name bytes unchecked: a name with an unprintable byte gives
// a datagram every reader refuses.
std::vector<std::uint8_t> encode_round_header(const RoundHeader& header);
std::vector<std::uint8_t> encode_config_chunk(const ConfigChunk& chunk);
std::vector<std::uint8_t> encode_config_ack(std::uint32_t generation, std::uint32_t blob_hash,
                                            std::uint8_t seat);
std::vector<std::uint8_t> encode_link_hello(std::uint32_t token, std::uint8_t heard);
std::vector<std::uint8_t> encode_control(std::uint8_t code, std::uint32_t tick);
std::vector<std::uint8_t> encode_hub_lost(std::uint8_t seat, std::uint32_t tick);

void append_u32_le(std::vector<std::uint8_t>& out, std::uint32_t value);

// One seat's input in one byte: bits 0 to 5 up, down, left, right, bomb, special; bits 6
// and 7 are written 0 and ignored on reading.
std::uint8_t pack_buttons(const sim::SeatInput& input);
sim::SeatInput unpack_buttons(std::uint8_t byte);

}  // namespace zephon::net
