/*
 * Keeps allocations in an ordered map keyed by their 16-byte token, each holding two seat numbers,
 * the address each seat was last accepted from and per-seat forwarding counters. add registers a
 * pair of seats, route reads a frame's token and seat byte, binds or checks the sender's address
 * and returns where to forward, and expire removes allocations that no routed frame has touched
 * for long enough. The token helpers turn tokens into hexadecimal text and back for ids and log
 * prefixes.
 */
#include "tools/standin/relay_table.h"

#include <algorithm>

namespace zephon::standin {

// Each byte gives two digits, high half first: the byte 0x3c gives "3c", so 16 bytes give 32
// characters.
std::string token_text(const RelayToken& token) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : token) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

bool parse_token_text(const std::string& text, RelayToken& token) {
    if (text.size() != 2 * token.size()) return false;
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Digits are decoded into a copy, so a bad digit partway through leaves the caller's token as
    // it was.
    RelayToken parsed;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const int high = digit(text[2 * i]);
        const int low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // "A7" gives 10 * 16 + 7 = 167.
        parsed[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    token = parsed;
    return true;
}

// The first four digits are the token's first two bytes.
std::string token_prefix(const RelayToken& token) { return token_text(token).substr(0, 4); }

bool RelayTable::add(const RelayToken& token, int seat_a, int seat_b, std::int64_t now_ms) {
    Allocation allocation;
    allocation.seats[0].number = seat_a;
    allocation.seats[1].number = seat_b;
    allocation.last_active = now_ms;
    // emplace leaves an existing entry untouched, so a repeated token returns false and keeps the
    // first allocation.
    return allocations_.emplace(token, allocation).second;
}

std::optional<RelayEndpoint> RelayTable::route(const std::uint8_t* frame, std::size_t len,
                                               const RelayEndpoint& from, std::int64_t now_ms) {
    // Token, seat byte and at least one payload byte are required, so a bare 17-byte frame is
    // dropped.
    if (len < kRelayFramePrefix + 1) return std::nullopt;
    RelayToken token;
    std::copy(frame, frame + token.size(), token.begin());
    const auto found = allocations_.find(token);
    if (found == allocations_.end()) return std::nullopt;
    Allocation& allocation = found->second;

    // The byte reads as 0 to 255, so a seat numbered outside that range can never receive.
    const int receiving = frame[16];
    int to = -1;
    // If both seats share one number, the second seat is chosen.
    for (int i = 0; i < 2; ++i) {
        if (allocation.seats[static_cast<std::size_t>(i)].number == receiving) to = i;
    }
    if (to < 0) return std::nullopt;
    Seat& sender = allocation.seats[static_cast<std::size_t>(1 - to)];

    // The first address heard for a seat is its address; another one takes over only
    // after the seat has been silent long enough that its old address is gone.
    if (!sender.address || now_ms - sender.last_heard >= kRelayRebindMs) {
        sender.address = from;
    } else if (!(*sender.address == from)) {
        return std::nullopt;
    }
    // This is set before checking the receiver, so frames sent before the other seat is heard
    // still bind the sender and keep the allocation alive, though nothing is forwarded.
    sender.last_heard = now_ms;
    allocation.last_active = now_ms;

    const Seat& receiver = allocation.seats[static_cast<std::size_t>(to)];
    if (!receiver.address) return std::nullopt;
    // Counters grow only for frames actually handed back for forwarding, indexed by the receiving
    // seat.
    allocation.counters.frames[static_cast<std::size_t>(to)] += 1;
    allocation.counters.bytes[static_cast<std::size_t>(to)] += len;
    return receiver.address;
}

std::size_t RelayTable::expire(std::int64_t now_ms, std::string* ended) {
    std::size_t count = 0;
    for (auto it = allocations_.begin(); it != allocations_.end();) {
        // Idle time runs from add or from the last accepted frame. At exactly 120000 ms the
        // allocation ends.
        if (now_ms - it->second.last_active >= kRelayIdleMs) {
            if (ended != nullptr) {
                if (!ended->empty()) ended->push_back(' ');
                ended->append(token_prefix(it->first));
            }
            // erase returns the next entry, so the walk goes on past the removed one.
            it = allocations_.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

std::optional<RelayCounters> RelayTable::counters(const RelayToken& token) const {
    const auto found = allocations_.find(token);
    if (found == allocations_.end()) return std::nullopt;
    return found->second.counters;
}

}  // namespace zephon::standin
