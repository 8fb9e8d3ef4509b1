#pragma once
// The relay's rules without sockets or clocks, so that they can be checked with virtual
// time. A frame is the 16-byte allocation token, one byte naming the receiving seat and
// the payload; the sender counts as the allocation's other seat. The frame goes on
// unchanged to the receiving seat's address once that seat has been heard from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zephon::standin {

using RelayToken = std::array<std::uint8_t, 16>;

inline constexpr std::size_t kRelayFramePrefix = 17;
inline constexpr std::int64_t kRelayRebindMs = 5000;  // silence before a seat may move
inline constexpr std::int64_t kRelayIdleMs = 120000;  // an allocation unused this long ends

struct RelayEndpoint {
    std::string host;  // dotted quad
    std::uint16_t port = 0;
    bool operator==(const RelayEndpoint&) const = default;
};

// Frames and bytes passed on toward each of the allocation's two seats.
struct RelayCounters {
    std::array<std::uint64_t, 2> frames{};
    std::array<std::uint64_t, 2> bytes{};
};

// The 32 lower-case hexadecimal digits of a token ("alloc_id").
std::string token_text(const RelayToken& token);
// Its inverse (either case); false, with token untouched, unless exactly 32 digits.
bool parse_token_text(const std::string& text, RelayToken& token);
// What the logs may show of a token: its first four hexadecimal digits.
std::string token_prefix(const RelayToken& token);

class RelayTable {
public:
    // Fails (false) only when the token is already in use.
    bool add(const RelayToken& token, int seat_a, int seat_b, std::int64_t now_ms);
    // Where the frame goes, or nothing when it is dropped.
    std::optional<RelayEndpoint> route(const std::uint8_t* frame, std::size_t len,
                                       const RelayEndpoint& from, std::int64_t now_ms);
    // Ends the allocations idle for kRelayIdleMs; returns their tokens' log prefixes.
    std::size_t expire(std::int64_t now_ms, std::string* ended = nullptr);

    bool contains(const RelayToken& token) const { return allocations_.count(token) != 0; }
    std::optional<RelayCounters> counters(const RelayToken& token) const;
    std::size_t size() const { return allocations_.size(); }

private:
    struct Seat {
        int number = 0;
        std::optional<RelayEndpoint> address;
        std::int64_t last_heard = 0;
    };
    struct Allocation {
        std::array<Seat, 2> seats;
        std::int64_t last_active = 0;
        RelayCounters counters;
    };

    std::map<RelayToken, Allocation> allocations_;
};

}  // namespace zephon::standin
