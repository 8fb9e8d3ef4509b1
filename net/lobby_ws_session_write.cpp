// The lobby session's writes, one message at a time, and its close handshake (see
// lobby_ws_session_open.cpp for why the operations live in files of their own).
#include "net/lobby_ws_session.h"

namespace zephon::net::lobby_link {

template <bool Tls>
void WsSession<Tls>::write_next() {
    writing_ = true;
    ws_.async_write(asio::buffer(outbox_.front()), [this](beast::error_code ec, std::size_t) {
        writing_ = false;
        if (ec) return fail("sending to the matchmaker failed", ec, LobbyLinkFailure::kLost);
        outbox_.pop_front();
        // Whatever was handed over before a close still goes out ahead of it, within the
        // close's limit: a line typed just before leaving is not lost.
        if (!outbox_.empty()) return write_next();
        if (closing_) start_close();
    });
}

template <bool Tls>
void WsSession<Tls>::start_close() {
    ws_.async_close(websocket::close_reason(websocket::close_code::normal, "Normal closure"),
                    [this](beast::error_code) {
                        mark_closed();
                        close_socket();
                    });
}

template void WsSession<true>::write_next();
template void WsSession<false>::write_next();
template void WsSession<true>::start_close();
template void WsSession<false>::start_close();

}  // namespace zephon::net::lobby_link
