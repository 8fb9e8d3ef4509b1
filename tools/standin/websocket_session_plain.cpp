/*
 * Builds a plain-stream WebSocket session for the lobby server. It passes no TLS context, so the
 * stream is made without a TLS layer.
 */
#include "tools/standin/websocket_session.h"

namespace zephon::standin {

std::shared_ptr<LobbySession> make_plain_session(LobbyServer& server, ConnectionId id,
                                                 boost::asio::ip::tcp::socket socket) {
    return std::make_shared<websocket_session::Session<false>>(server, id, std::move(socket),
                                                               nullptr);
}

}  // namespace zephon::standin
