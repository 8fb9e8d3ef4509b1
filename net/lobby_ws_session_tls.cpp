/*
 * Builds a lobby session that runs a TLS handshake before the WebSocket one, from the shared
 * client state and the parsed URL.
 */
#include "net/lobby_ws_session.h"

namespace zephon::net::lobby_link {

std::unique_ptr<Session> make_tls_session(LobbyClient::State& state, LobbyUrl url) {
    return std::make_unique<WsSession<true>>(state, std::move(url));
}

}  // namespace zephon::net::lobby_link
