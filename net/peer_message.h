#pragma once
// One decoded peer datagram: the kind and one member group per kind. Only the group of the
// decoded kind means anything; receivers decode every datagram into a fresh PeerMessage.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/input.h"

namespace zephon::net {

// Byte 0 of every peer datagram.
enum class PeerMessageKind : std::uint8_t {
    TickInputs = 0,
    StateHash = 1,
    InputBatch = 2,
    DirectHello = 3,
    Probe = 4,
    SeatDropped = 5,
    RoundHeader = 6,
    ConfigChunk = 7,
    ConfigAck = 8,
    LinkHello = 9,
    Control = 10,
    HubLost = 11,
};

inline constexpr std::uint8_t kLastPeerMessageKind = 11;

// Codes of a Control message (1 has no meaning and is never sent).
inline constexpr std::uint8_t kControlEndTick = 0;
inline constexpr std::uint8_t kControlRematchPresent = 2;  // still here, no host vote
inline constexpr std::uint8_t kControlRematchVoted = 3;    // the host voted for a rematch
inline constexpr std::uint8_t kLastControlCode = 3;

// The setup record the host sends while it is still choosing.
struct RoundHeader {
    std::string name;  // at most 32 printable characters; empty until a level is chosen
    std::uint32_t generation = 0;
    std::array<std::uint8_t, 10> seat_kind{};  // 0 off, 1 host human, 2 computer, 3 remote
    std::array<std::uint8_t, 10> seat_team{};
    std::uint8_t level = 0;  // 255 = none
    std::uint8_t wins = 1;

    bool operator==(const RoundHeader&) const = default;
};

inline constexpr std::size_t kMaxHeaderName = 32;
inline constexpr std::uint8_t kLastSeatKind = 3;

// One piece of an encoded match configuration.
struct ConfigChunk {
    std::vector<std::uint8_t> bytes;
    std::uint32_t generation = 0;
    std::uint32_t total_size = 0;
    std::uint32_t blob_hash = 0;
    std::uint8_t chunk_count = 0;
    std::uint8_t chunk_index = 0;

    bool operator==(const ConfigChunk&) const = default;
};

inline constexpr std::size_t kConfigChunkBytes = 1024;
inline constexpr std::uint32_t kMaxConfigBlob = 8192;

struct TickInputsMessage {
    std::uint32_t tick = 0;
    std::uint16_t seat_mask = 0;
    sim::InputFrame inputs{};  // seats outside the mask all clear
    bool operator==(const TickInputsMessage&) const = default;
};

struct InputBatchMessage {
    std::uint32_t first_tick = 0;
    std::uint16_t seat_mask = 0;
    std::vector<sim::InputFrame> frames;  // one per tick; seats outside the mask all clear
    bool operator==(const InputBatchMessage&) const = default;
};

struct StateHashMessage {
    std::uint32_t tick = 0;
    std::uint64_t hash = 0;
    bool operator==(const StateHashMessage&) const = default;
};

struct DirectHelloMessage {
    std::uint32_t value = 0;
    bool from_guest = false;
    bool operator==(const DirectHelloMessage&) const = default;
};

struct ProbeMessage {
    std::uint32_t token = 0;
    bool reply = false;
    bool operator==(const ProbeMessage&) const = default;
};

struct LinkHelloMessage {
    std::uint32_t token = 0;
    bool heard = false;
    bool operator==(const LinkHelloMessage&) const = default;
};

// Seat dropped and hub lost: a seat and the first tick it counts as gone.
struct SeatTickMessage {
    std::uint8_t seat = 0;
    std::uint32_t tick = 0;
    bool operator==(const SeatTickMessage&) const = default;
};

struct ConfigAckMessage {
    std::uint32_t generation = 0;
    std::uint32_t blob_hash = 0;
    std::uint8_t seat = 0;
    bool operator==(const ConfigAckMessage&) const = default;
};

struct ControlMessage {
    std::uint32_t tick = 0;
    std::uint8_t code = 0;
    bool operator==(const ControlMessage&) const = default;
};

struct PeerMessage {
    PeerMessageKind kind = PeerMessageKind::TickInputs;
    TickInputsMessage tick_inputs;
    InputBatchMessage batch;
    StateHashMessage state_hash;
    DirectHelloMessage direct_hello;
    ProbeMessage probe;
    LinkHelloMessage link_hello;
    SeatTickMessage seat_dropped;
    RoundHeader header;
    ConfigChunk chunk;
    ConfigAckMessage ack;
    ControlMessage control;
    SeatTickMessage hub_lost;

    bool operator==(const PeerMessage&) const = default;
};

}  // namespace zephon::net
