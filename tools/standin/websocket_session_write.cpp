// The stand-in session's writes, one answer at a time, and its close handshake (see
// websocket_session_open.cpp for why the operations live in files of their own).
#include "tools/standin/websocket_session.h"

namespace zephon::standin::websocket_session {

template <bool Tls>
void Session<Tls>::write_next() {
    writing_ = true;
    ws_.async_write(asio::buffer(outbox_.front()),
                    [self = shared(), this](beast::error_code ec, std::size_t) {
                        writing_ = false;
                        if (ec) return end();
                        outbox_bytes_ -= outbox_.front().size();
                        outbox_.pop_front();
                        count_held();
                        if (closing_) return close_now();
                        if (!outbox_.empty()) write_next();
                    });
}

template <bool Tls>
void Session<Tls>::close_now() {
    ws_.async_close(websocket::close_code::going_away,
                    [self = shared(), this](beast::error_code) { end(); });
}

template void Session<true>::write_next();
template void Session<false>::write_next();
template void Session<true>::close_now();
template void Session<false>::close_now();

}  // namespace zephon::standin::websocket_session
