/*
 * Parses "key=value" settings into a LinkProfile. For each datagram, seeded generators decide
 * whether it is lost, when each copy leaves, and whether a copy is cut short or followed by random
 * bytes. schedule and one_delay draw from one generator and the damage calls from another, so
 * turning damage on does not change which datagrams are lost or when they leave. stats accumulates
 * over every call.
 */
#include "tools/udpproxy/link_profile.h"

#include <cstdlib>

namespace zephon::udpproxy {
namespace {

// strtod must consume the whole text, so "" and "12ms" both fail.
bool to_number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// The text is split at the first colon: "0.05:3" gives 0.05 and 3, and "0.05" alone fails.
bool to_pair(const std::string& text, double& a, double& b) {
    const auto colon = text.find(':');
    return colon != std::string::npos && to_number(text.substr(0, colon), a) &&
           to_number(text.substr(colon + 1), b);
}

}  // namespace

bool apply_setting(LinkProfile& p, const std::string& setting, std::int64_t now_ms) {
    if (setting == "clear") {
        // Resets every field, removing blackouts and restoring reorder_ms to 30.
        p = LinkProfile{};
        return true;
    }
    const auto eq = setting.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = setting.substr(0, eq);
    const std::string value = setting.substr(eq + 1);
    double a = 0;
    double b = 0;
    if (key == "burst" || key == "blackout") {
        // Negative parts are refused. A fractional burst length is truncated: "0.1:2.9" gives
        // length 2.
        if (!to_pair(value, a, b) || a < 0 || b < 0) return false;
        if (key == "burst") {
            p.burst_start = a;
            p.burst_length = static_cast<std::int32_t>(b);
        } else {
            // Blackouts are relative to now and accumulate: "blackout=1000:500" at 20000 drops
            // from 21000 until 21500.
            const auto from = now_ms + static_cast<std::int64_t>(a);
            p.blackouts.emplace_back(from, from + static_cast<std::int64_t>(b));
        }
        return true;
    }
    // Every other key takes one non-negative number. Chances are not capped, so a chance of 1 or
    // more always fires.
    if (!to_number(value, a) || a < 0) return false;
    if (key == "delay") {
        // Millisecond values are truncated to whole milliseconds by the cast.
        p.delay_ms = static_cast<std::int64_t>(a);
    } else if (key == "jitter") {
        p.jitter_ms = static_cast<std::int64_t>(a);
    } else if (key == "loss") {
        p.loss = a;
    } else if (key == "dup") {
        p.duplicate = a;
    } else if (key == "reorder") {
        p.reorder = a;
    } else if (key == "reorder_ms") {
        p.reorder_ms = static_cast<std::int64_t>(a);
    } else if (key == "truncate") {
        p.truncate = a;
    } else if (key == "junk") {
        p.junk = a;
    } else {
        return false;
    }
    return true;
}

std::int64_t LinkShaper::one_delay(const LinkProfile& p) {
    std::int64_t delay = p.delay_ms;
    if (p.jitter_ms > 0) {
        // The offset is uniform over [-jitter, +jitter] inclusive. With delay 10 and jitter 30 the
        // sum can reach -20, which the clamp below turns into 0.
        delay += std::uniform_int_distribution<std::int64_t>(-p.jitter_ms, p.jitter_ms)(random_);
    }
    // The reorder draw is taken only when reorder is set, and a held-back datagram waits
    // reorder_ms extra.
    if (p.reorder > 0 && chance() < p.reorder) delay += p.reorder_ms;
    return delay < 0 ? 0 : delay;
}

std::vector<std::int64_t> LinkShaper::schedule(const LinkProfile& p, std::int64_t now_ms,
                                               std::size_t bytes) {
    stats.datagrams += 1;
    stats.bytes += bytes;
    // A first_ms of -1 marks that no datagram has arrived yet.
    if (stats.first_ms < 0) stats.first_ms = now_ms;
    stats.last_ms = now_ms;
    // Every draw is taken whatever the outcome, so one setting does not shift the others'
    // sequences.
    const double loss_draw = chance();
    const double burst_draw = chance();
    const double dup_draw = chance();
    bool lost = loss_draw < p.loss;
    // burst_left_ counts the losses still owed after the one that started the burst: length 3
    // drops the starting datagram and the next two, whatever their own draws.
    if (burst_left_ > 0) {
        --burst_left_;
        lost = true;
    } else if (p.burst_length > 0 && burst_draw < p.burst_start) {
        burst_left_ = p.burst_length - 1;
        lost = true;
    }
    // Each blackout is half-open: a datagram arriving exactly at its end passes.
    for (const auto& [from, until] : p.blackouts) {
        if (now_ms >= from && now_ms < until) lost = true;
    }
    if (lost) {
        // A datagram is counted once however many reasons dropped it.
        stats.dropped += 1;
        return {};
    }
    // The duplicate draws its own delay, so it may leave before the original.
    std::vector<std::int64_t> out{now_ms + one_delay(p)};
    if (dup_draw < p.duplicate) {
        out.push_back(now_ms + one_delay(p));
        stats.duplicated += 1;
    }
    // A duplicated datagram adds two to delivered.
    stats.delivered += out.size();
    return out;
}

void LinkShaper::maybe_truncate(const LinkProfile& p, std::vector<std::uint8_t>& datagram) {
    // At least two bytes are required so that the cut keeps between 1 and size - 1 bytes: a
    // 10-byte datagram becomes 1 to 9 bytes.
    if (p.truncate <= 0 || datagram.size() < 2) return;
    if (std::uniform_real_distribution<double>(0.0, 1.0)(damage_random_) >= p.truncate) return;
    datagram.resize(
        std::uniform_int_distribution<std::size_t>(1, datagram.size() - 1)(damage_random_));
    stats.truncated += 1;
}

std::vector<std::uint8_t> LinkShaper::maybe_junk(const LinkProfile& p) {
    if (p.junk <= 0) return {};
    if (std::uniform_real_distribution<double>(0.0, 1.0)(damage_random_) >= p.junk) return {};
    // The length is drawn from 1 to 64 bytes, and each byte from 0 to 255.
    std::vector<std::uint8_t> junk(
        std::uniform_int_distribution<std::size_t>(1, 64)(damage_random_));
    for (std::uint8_t& byte : junk)
        byte =
            static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(damage_random_));
    stats.injected += 1;
    return junk;
}

}  // namespace zephon::udpproxy
