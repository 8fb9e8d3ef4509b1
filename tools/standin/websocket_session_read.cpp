// The stand-in session's reads, a piece of a message at a time (see
// websocket_session_open.cpp for why the operations live in files of their own).
#include "tools/standin/websocket_session.h"

namespace zephon::standin::websocket_session {

template <bool Tls>
void Session<Tls>::read_next() {
    ws_.async_read_some(
        buffer_, kReadPiece,
        [self = shared(), this](beast::error_code ec, std::size_t) { on_read(ec); });
}

template void Session<true>::read_next();
template void Session<false>::read_next();

}  // namespace zephon::standin::websocket_session
