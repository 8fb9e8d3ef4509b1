/*
 * Builds a lobby session over plain TCP, with no TLS layer, from the shared client state and the
 * parsed URL.
 */
#include "net/lobby_ws_session.h"

namespace zephon::net::lobby_link {

std::unique_ptr<Session> make_plain_session(LobbyClient::State& state, LobbyUrl url) {
    return std::make_unique<WsSession<false>>(state, std::move(url));
}

}  // namespace zephon::net::lobby_link
