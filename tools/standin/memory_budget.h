#pragma once
// What the stand-in's WebSocket connections may hold in memory: the message on its way in
// and the answers waiting for the client to read them. Each connection holds up to its own
// share, enough for everything a well-behaved client exchanges; beyond that it draws on
// one pool that all connections share, and a connection that needs more than the pool has
// left is closed. With the number of open connections bounded too (ConnectionLimit),
// whatever the clients send or leave unread, the program's memory stays bounded.
// Single-threaded, like the server that owns it.

#include <cstddef>

namespace zephon::standin {

class MemoryBudget {
public:
    // A public list of a few hundred lobbies, or a few dozen answers waiting, fit the own
    // share; the pool lets a few connections take a message up to the client's limit.
    static constexpr std::size_t kOwnBytes = 32 * 1024;
    static constexpr std::size_t kPoolBytes = 16 * 1024 * 1024;

    explicit MemoryBudget(std::size_t own_bytes = kOwnBytes, std::size_t pool_bytes = kPoolBytes);

    // A connection's holding goes from `before` to `after` bytes. False, and nothing
    // changes, when the part beyond its own share does not fit what the pool has left.
    bool change(std::size_t before, std::size_t after);
    std::size_t pool_in_use() const { return used_; }
    // What all connections hold, their own shares and the pool together.
    std::size_t held() const { return held_; }

private:
    std::size_t beyond_own(std::size_t held) const;

    std::size_t own_;
    std::size_t pool_;
    std::size_t used_ = 0;
    std::size_t held_ = 0;
};

}  // namespace zephon::standin
