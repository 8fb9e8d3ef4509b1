#pragma once
// A LobbyClient as the tests drive it: connects, collects what arrives and waits for a
// message of a given kind, or for the link's end.

#include <deque>
#include <string>

#include "net/lobby_client.h"
#include "tests/support/eventually.h"

namespace zephon::net::testing {

inline constexpr std::uint32_t kBuild = 0x00C0FFEE;

using zephon::test::eventually;

struct LobbyPeer {
    explicit LobbyPeer(const std::string& url) {
        client.connect(url);
        // The attempt ends by the connection's own limits.
        eventually(
            [&] { return client.is_connected() || client.failure() != LobbyLinkFailure::kNone; });
        connected = client.is_connected();
    }

    void collect() {
        client.poll_messages([&](const LobbyServerMessage& message) { got.push_back(message); });
    }

    // Removes and returns the first message of the kind, waiting for it while the link is
    // up (kind 0 with refusal "timed out" when the link ends first: a stand-in that hangs
    // is ended by its hard limit).
    LobbyServerMessage expect(std::int32_t kind) {
        LobbyServerMessage found;
        found.refusal = "timed out";
        eventually([&] {
            // Read before collecting, so that what came before the end still counts.
            const bool ended = !client.is_connected();
            collect();
            for (auto it = got.begin(); it != got.end(); ++it) {
                if (it->kind != kind) continue;
                found = *it;
                got.erase(it);
                return true;
            }
            return ended;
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
