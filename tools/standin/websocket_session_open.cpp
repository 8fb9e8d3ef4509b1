// The stand-in session's way in: the TLS handshake (over TLS), the upgrade request and the
// WebSocket accept. Kept apart from the reads and writes because each of Beast's operations
// over TLS is a large instantiation: one file holding them all took minutes to compile.
#include "tools/standin/websocket_session.h"

namespace zephon::standin::websocket_session {

template <bool Tls>
void Session<Tls>::start() {
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
    if constexpr (Tls) {
        ws_.next_layer().async_handshake(asio::ssl::stream_base::server,
                                         [self = shared(), this](beast::error_code ec) {
                                             if (ec) return end();
                                             read_request();
                                         });
    } else {
        read_request();
    }
}

template <bool Tls>
void Session<Tls>::read_request() {
    http::async_read(
        ws_.next_layer(), buffer_, request_,
        [self = shared(), this](beast::error_code ec, std::size_t) {
            if (ec || request_.target() != "/ws" || !websocket::is_upgrade(request_)) {
                return end();
            }
            beast::get_lowest_layer(ws_).expires_never();
            ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
            ws_.read_message_max(kClientMessageLimit);
            ws_.async_accept(request_, [self, this](beast::error_code ec2) {
                request_ = {};
                if (ec2) return end();
                open_ = true;
                ws_.text(true);
                read_next();
            });
        });
}

template void Session<true>::start();
template void Session<false>::start();
template void Session<true>::read_request();
template void Session<false>::read_request();

}  // namespace zephon::standin::websocket_session
