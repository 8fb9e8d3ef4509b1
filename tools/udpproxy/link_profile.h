#pragma once
// What one direction of the proxy does to the datagrams it carries, and the seeded
// decisions it takes for each. Clock-free: times come from the caller.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zephon::udpproxy {

struct LinkProfile {
    std::int64_t delay_ms = 0;
    std::int64_t jitter_ms = 0;  // each datagram gets delay +- up to this much
    double loss = 0;             // Bernoulli
    double burst_start = 0;      // chance per datagram that a loss burst starts
    std::int32_t burst_length = 0;
    double duplicate = 0;
    double reorder = 0;  // chance that a datagram is held back
    std::int64_t reorder_ms = 30;
    double truncate = 0;  // chance that a delivered datagram is cut short
    double junk = 0;      // chance that a datagram of random bytes follows a datagram
    // Everything is dropped from start until end (times of the proxy's clock).
    std::vector<std::pair<std::int64_t, std::int64_t>> blackouts;
};

// Applies "key=value" settings (delay, jitter, loss, burst=chance:length, dup, reorder,
// reorder_ms, truncate, junk, blackout=from_now_ms:length_ms, clear) to a profile; false on
// anything unknown, leaving what was applied before it.
bool apply_setting(LinkProfile& profile, const std::string& setting, std::int64_t now_ms);

struct DirectionStats {
    std::uint64_t datagrams = 0;
    std::uint64_t bytes = 0;
    std::uint64_t delivered = 0;
    std::uint64_t dropped = 0;
    std::uint64_t duplicated = 0;
    std::uint64_t truncated = 0;
    std::uint64_t injected = 0;
    std::int64_t first_ms = -1;  // arrival of the first and the last datagram
    std::int64_t last_ms = -1;
};

// The fate of one datagram: when each copy leaves (empty: dropped).
class LinkShaper {
public:
    explicit LinkShaper(std::uint64_t seed) : random_(seed), damage_random_(~seed) {}
    std::vector<std::int64_t> schedule(const LinkProfile& profile, std::int64_t now_ms,
                                       std::size_t bytes);
    // Damage on the path, drawn from a sequence of its own so that it never shifts the
    // delivery decisions: a copy about to leave may be cut short, and a datagram of random
    // bytes may be returned to travel with it (empty: none).
    void maybe_truncate(const LinkProfile& profile, std::vector<std::uint8_t>& datagram);
    std::vector<std::uint8_t> maybe_junk(const LinkProfile& profile);
    DirectionStats stats;

private:
    double chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    std::int64_t one_delay(const LinkProfile& profile);

    std::mt19937_64 random_;
    std::mt19937_64 damage_random_;
    std::int32_t burst_left_ = 0;
};

}  // namespace zephon::udpproxy
