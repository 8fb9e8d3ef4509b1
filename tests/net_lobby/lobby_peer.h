#pragma once
// A LobbyClient as the tests drive it: connects, collects what arrives and waits, bounded,
// for a message of a given kind.

#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "net/lobby_client.h"

namespace zephon::net::testing {

inline constexpr std::uint32_t kBuild = 0x00C0FFEE;

// Waits for a condition that another thread or program makes true; the limit only guards
// against one that never does.
template <typename Condition>
bool eventually(Condition condition, int limit_ms = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct LobbyPeer {
    explicit LobbyPeer(const std::string& url) {
        client.connect(url);
        connected = eventually([&] { return client.is_connected(); });
    }

    void collect() {
        client.poll_messages([&](const LobbyServerMessage& message) { got.push_back(message); });
    }

    // Removes and returns the first message of the kind, waiting for it up to 5 s (kind 0
    // with refusal "timed out" when none comes).
    LobbyServerMessage expect(std::int32_t kind) {
        LobbyServerMessage found;
        found.refusal = "timed out";
        eventually([&] {
            collect();
            for (auto it = got.begin(); it != got.end(); ++it) {
                if (it->kind != kind) continue;
                found = *it;
                got.erase(it);
                return true;
            }
            return false;
        });
        return found;
    }

    // The error code of the next "Error".
    std::string error() { return expect(kLobbyError).error_code; }

    LobbyClient client;
    std::deque<LobbyServerMessage> got;
    bool connected = false;
};

}  // namespace zephon::net::testing
