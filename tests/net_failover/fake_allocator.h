#pragma once
// A relay source the test steers: ready after a delay with a given link, refused, or
// never answering; and whether the peer is still known.

#include <cstdint>

#include "net/relay_allocator.h"

namespace zephon::net::testing {

struct FakeAllocator final : RelayAllocator {
    void tick(std::int64_t now_ms) override {
        now = now_ms;
        ++ticks;
    }
    void request() override {
        ++requests;
        requested_at = now;
    }
    std::uint8_t status() override {
        if (requests == 0) return 0;
        if (refuse) return 2;
        if (ready_after_ms < 0 || now - requested_at < ready_after_ms) return 0;
        return 1;
    }
    Transport* transport() override { return status() == 1 ? relay : nullptr; }
    bool peer_present() override { return peer_known; }

    // Steering.
    Transport* relay = nullptr;
    std::int64_t ready_after_ms = 0;  // -1: never
    bool refuse = false;
    bool peer_known = true;
    // Observed.
    int requests = 0;
    int ticks = 0;
    std::int64_t now = 0;
    std::int64_t requested_at = -1;
};

}  // namespace zephon::net::testing
