#pragma once
// How many WebSocket connections the stand-in keeps open, and which one goes when a new one
// comes past that: the one not heard from for longest. A connection is heard from when it
// is accepted and each time it completes a message; one still in its handshake, or stopped
// inside a message, is silent. A client that talks is served however many connect and stay
// silent, where refusing newcomers would leave a full server to whoever came first and
// never spoke. Single-threaded, like the server that owns it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "tools/standin/lobby_rooms.h"

namespace zephon::standin {

class ConnectionLimit {
public:
    // Each connection may hold its own share of memory (MemoryBudget::kOwnBytes, 32 KiB)
    // and costs some 7 KiB more in the WebSocket stream and its socket: 512 of them and the
    // shared pool keep the program well under 64 MB. Far more than the tests and a few
    // local games open.
    static constexpr std::size_t kMaxOpen = 512;

    explicit ConnectionLimit(std::size_t max_open = kMaxOpen);

    // A new connection counts from now on. When the limit was reached, the one that has
    // been silent longest stops counting, and is returned for the caller to close.
    std::optional<ConnectionId> admit(ConnectionId connection);
    // It completed a message: it is the last to go now.
    void heard(ConnectionId connection);
    // It has closed; nothing when it no longer counted.
    void leave(ConnectionId connection);
    std::size_t open() const { return last_heard_.size(); }

private:
    std::size_t max_open_;
    std::uint64_t clock_ = 0;
    // Each counted connection by the tick it was last heard at, and the reverse.
    std::map<std::uint64_t, ConnectionId> by_silence_;
    std::map<ConnectionId, std::uint64_t> last_heard_;
};

}  // namespace zephon::standin
