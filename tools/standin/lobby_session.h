#pragma once
// One WebSocket connection of the stand-in matchmaker, as LobbyServer sees it. Private to
// the server's implementation files: it names Asio's socket and TLS context types. The
// plain and the TLS sessions are compiled in files of their own (websocket_session_*.cpp).

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <cstddef>
#include <memory>
#include <string>

#include "tools/standin/lobby_server.h"

namespace zephon::standin {

// Answers waiting for one client: the largest message the server sends fits, and more than
// that waiting means that the client does not read what it asks for.
inline constexpr std::size_t kOutboxLimit = kClientMessageLimit;

class LobbySession : public std::enable_shared_from_this<LobbySession> {
public:
    virtual ~LobbySession() = default;
    virtual void start() = 0;
    virtual void send(const std::string& text) = 0;
    virtual void close() = 0;
    // Closes at once, without a goodbye, whatever it is doing (its handshake too), and logs
    // why ("connection N <why>: closing it").
    virtual void drop(const char* why) = 0;
};

std::shared_ptr<LobbySession> make_plain_session(LobbyServer& server, ConnectionId id,
                                                 boost::asio::ip::tcp::socket socket);
std::shared_ptr<LobbySession> make_tls_session(LobbyServer& server, ConnectionId id,
                                               boost::asio::ip::tcp::socket socket,
                                               boost::asio::ssl::context& tls);

}  // namespace zephon::standin
