#pragma once
// The stand-in matchmaker's network side on one Boost.Asio io_context: the WebSocket
// server at path "/ws" (plain, or TLS with a given certificate) feeding LobbyRooms, and
// the address-probe service on UDP. Everything runs on the io_context's one thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ssl/context.hpp>

#include "tools/standin/lobby_rooms.h"

namespace zephon::standin {

class LobbySession;

class LobbyServer {
public:
    using Log = std::function<void(const std::string&)>;

    LobbyServer(boost::asio::io_context& io, Log log);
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

    // Set once, before open.
    LobbyRooms* rooms = nullptr;

private:
    void accept_next();
    void probe_next();

    boost::asio::io_context& io_;
    Log log_;
    std::unique_ptr<boost::asio::ssl::context> tls_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::ip::udp::socket probe_socket_;
    boost::asio::ip::udp::endpoint probe_sender_;
    std::array<char, 2048> probe_buffer_{};
    std::map<ConnectionId, std::weak_ptr<LobbySession>> sessions_;
    ConnectionId next_id_ = 1;
};

}  // namespace zephon::standin
