// The lobby session's reads: each message handed on, the next one asked for (see
// lobby_ws_session_open.cpp for why the operations live in files of their own).
#include "net/lobby_ws_session.h"

namespace zephon::net::lobby_link {

template <bool Tls>
void WsSession<Tls>::read_next() {
    ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
        if (ec == websocket::error::message_too_big) {
            return fail("a matchmaker message over the size limit, closing", ec,
                        LobbyLinkFailure::kBadData);
        }
        if (ec == websocket::error::closed) {
            return fail("the matchmaker closed the connection", ec, LobbyLinkFailure::kLost);
        }
        if (ec &&
            ec.category() == websocket::make_error_code(websocket::error::closed).category()) {
            return fail("the matchmaker broke the WebSocket protocol", ec,
                        LobbyLinkFailure::kBadData);
        }
        if (ec) return fail("the matchmaker connection ended", ec, LobbyLinkFailure::kLost);
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        if (!state_.deliver(std::move(text))) {
            return fail("too many unread matchmaker messages, closing", {},
                        LobbyLinkFailure::kBadData);
        }
        read_next();
    });
}

template void WsSession<true>::read_next();
template void WsSession<false>::read_next();

}  // namespace zephon::net::lobby_link
