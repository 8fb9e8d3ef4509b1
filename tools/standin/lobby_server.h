#pragma once
// The stand-in matchmaker's network side on one EventLoop: the WebSocket server at path
// "/ws" (plain, or TLS with a given certificate) feeding LobbyRooms, and the address-probe
// service on UDP. Everything runs on the loop's one thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tools/standin/event_loop.h"
#include "tools/standin/lobby_rooms.h"

namespace zephon::standin {

class LobbyServer {
public:
    using Log = std::function<void(const std::string&)>;

    LobbyServer(EventLoop& loop, Log log);
    ~LobbyServer();

    // TLS for every connection from now on; false when the files do not load.
    bool use_tls(const std::string& cert_file, const std::string& key_file);
    // Both on 127.0.0.1; port 0 lets the system choose.
    bool open(std::uint16_t ws_port, std::uint16_t probe_port);
    std::uint16_t ws_port() const;
    std::uint16_t probe_port() const;

    // Called by LobbyRooms through its callbacks, and by the sessions.
    void send(ConnectionId connection, const std::string& text);
    void disconnect(ConnectionId connection);
    void on_text(ConnectionId connection, const std::string& text);
    void on_closed(ConnectionId connection);
    // A session's memory goes from `before` to `after` bytes: false when the server's
    // MemoryBudget cannot cover it, and the session must close.
    bool hold(std::size_t before, std::size_t after);
    void log(const std::string& line);

    // The connections open, past ConnectionLimit::kMaxOpen never, and the bytes of messages
    // and answers that they hold.
    std::size_t open_connections() const;
    std::size_t held_bytes() const;

    // Set once, before open.
    LobbyRooms* rooms = nullptr;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace zephon::standin
