/*
 * Builds a TLS WebSocket session for the lobby server, passing the address of the caller's TLS
 * context from which the session's stream is made.
 */
#include "tools/standin/websocket_session.h"

namespace zephon::standin {

std::shared_ptr<LobbySession> make_tls_session(LobbyServer& server, ConnectionId id,
                                               boost::asio::ip::tcp::socket socket,
                                               boost::asio::ssl::context& tls) {
    return std::make_shared<websocket_session::Session<true>>(server, id, std::move(socket), &tls);
}

}  // namespace zephon::standin
